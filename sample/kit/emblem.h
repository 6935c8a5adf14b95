#pragma once

#include "sample/kit/picture.h"

namespace sample {

// The game's emblem: two peaks over a chevron, in a ring.
void drawEmblem(Picture& picture, Point centre, float radius, Color color);

} // namespace sample
