#pragma once

// Lines and marks that the HUD draws at places in the world.

#include "core/base/fixed.h"

#include <cstdint>

// A range of 0 draws plain lines. The circle is level, and gives the number of its segments that were drawn.
bool hud_DrawWorldLine(const FixedVec3& from, const FixedVec3& to, std::uint32_t colour, int range);
bool hud_DrawWorldArrow(const FixedVec3& from, const FixedVec3& to, std::uint32_t colour, int range);
int hud_DrawWorldCircle(const FixedVec3& centre, Fixed radius, std::uint32_t colour, int range);
