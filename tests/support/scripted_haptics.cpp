/*
 * Defines SDL's haptic functions over one shared recorder: every joystick opens the same motors,
 * loaded effects are kept by id, and running one copies it to the list the test takes.
 */
#include "tests/support/scripted_haptics.h"

#include <utility>

// SDL only declares this type and passes pointers to it, so its contents can be chosen here.
struct _SDL_Haptic {
    std::vector<SDL_HapticEffect> loaded;
    std::vector<SDL_HapticEffect> played;
};

namespace {

SDL_Haptic motors;

} // namespace

std::vector<SDL_HapticEffect> takePlayedForces()
{
    // Empties the played list but leaves the loaded effects, whose ids the program may still hold.
    return std::exchange(motors.played, {});
}

// The linker takes these before the library's own.

int SDL_JoystickIsHaptic(SDL_Joystick*)
{
    return SDL_TRUE;
}

SDL_Haptic* SDL_HapticOpenFromJoystick(SDL_Joystick*)
{
    return &motors;
}

void SDL_HapticClose(SDL_Haptic*) {}

int SDL_HapticNumAxes(SDL_Haptic*)
{
    return 2;
}

int SDL_HapticNewEffect(SDL_Haptic* haptic, SDL_HapticEffect* effect)
{
    haptic->loaded.push_back(*effect);
    // The id is the effect's index, 0 for the first; effects are not removed, so ids stay valid.
    return int(haptic->loaded.size()) - 1;
}

int SDL_HapticUpdateEffect(SDL_Haptic* haptic, int id, SDL_HapticEffect* effect)
{
    haptic->loaded.at(id) = *effect;
    return 0;
}

int SDL_HapticRunEffect(SDL_Haptic* haptic, int id, Uint32)
{
    // Copied at the start, so a later update does not alter what was recorded.
    haptic->played.push_back(haptic->loaded.at(id));
    return 0;
}

int SDL_HapticStopEffect(SDL_Haptic*, int)
{
    return 0;
}

int SDL_HapticStopAll(SDL_Haptic*)
{
    return 0;
}
