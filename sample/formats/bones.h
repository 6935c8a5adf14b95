#pragma once

#include "core/base/bytes.h"
#include "models/anim_id.h"
#include "models/bonefile.h"

#include <string>

namespace sample {

// A bones file (".bad"), with an empty event table.
Bytes writeBones(const BonesFile& file);

// One line of an animation map (".adm"), ended by LF. Several files are separated by blanks.
std::string animationMapLine(AnimId id, std::string_view files);

} // namespace sample
