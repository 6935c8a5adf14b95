#pragma once

// Fills the local player's options for one game from the current profile and the configuration.

#include "frontend/profiles.h"
#include "world/player_options.h"

// Which devices and axes are in use; the part of the options that is needed before the game is set up.
void profile_TakeControlSwitches(const ControlOptions& controls);
