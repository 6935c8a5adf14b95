// The loops of the vehicles that the computer drives.

#include "sample/content/sounds/mission_library.h"

namespace sample {

namespace {

// Two seconds once it is joined up, so that whole frequencies meet themselves.
constexpr double kLength = 2.25;
constexpr double kOverlap = 0.25;

Sound piston(double hertz, double roughness, std::uint32_t seed)
{
    return (tone(kLength, Wave::Saw, hertz).lowPass(hertz * 9) + noise(kLength, seed).lowPass(1100) * roughness)
        .pulsing(hertz / 4, 0.4, 2)
        .looping(kOverlap);
}

} // namespace

void addVehicleSets(SoundLibraryWriter& library)
{
    const Sound slap = noise(kLength, 401).lowPass(420).normalised(1) + tone(kLength, Wave::Sine, 50) * 0.5;
    // Another aircraft's rotor is heard well off, but stays under what happens at the listener's side.
    library.addSet("AI_ROTOR_LOOP", slap.pulsing(12.5, 0.9, 4).looping(kOverlap), {.range = 400, .peak = 0.4});
    const Sound whine =
        noise(kLength, 402).bandPass(2600, 3).normalised(1) + tone(kLength, Wave::Triangle, 1900) * 0.15;
    library.addSet("AI_TURBINE_LOOP", whine.looping(kOverlap), {.range = 160, .peak = 0.2});
    library.addSet("AI_PLANE_LOOP", piston(96, 0.3, 403), {.range = 800, .peak = 0.5});
    library.addSet("AI_TRUCK_LOOP", piston(72, 0.7, 404), {.range = 180, .peak = 0.45});
    library.addSet("AI_BOAT_LOOP", piston(52, 1.2, 405), {.range = 260, .peak = 0.45});
}

} // namespace sample
