#pragma once

// SDL's virtual joysticks have no motors. The tests' all have two, which remember what they were asked to play.

#include <SDL.h>
#include <vector>

// The effects started since the last call.
std::vector<SDL_HapticEffect> takePlayedForces();
