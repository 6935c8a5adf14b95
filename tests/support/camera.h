#pragma once

// Pictures of a mission in play from anywhere.

#include "core/base/fixed.h"
#include "tests/support/frame.h"
#include "world/geometry.h"

// Leaves the camera standing there. No time passes, so two pictures differ only by what was changed between them.
Frame photographFrom(const FixedVec3& eye, const FixedVec3& target, const std::string& name);

// Takes the device away, and draws until the game has it back.
void loseDevice();
