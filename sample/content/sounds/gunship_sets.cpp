#include "sample/content/sounds/mission_library.h"
#include "sample/kit/synth.h"

namespace sample {
namespace {

// One second, once it is joined into a loop, so that whole numbers of beats fit.
constexpr double kOverlap = 0.1;
constexpr double kLength = 1 + kOverlap;
constexpr double kCabinCutOff = 900;

Sound turbine(double hertz, std::uint32_t seed)
{
    return tone(kLength, Wave::Triangle, hertz) * 0.25 + tone(kLength, Wave::Sine, 3 * hertz) * 0.12 +
           noise(kLength, seed).bandPass(2 * hertz, 1.5);
}

// The cabin muffles what is heard inside.
void addInsideAndOutside(SoundLibraryWriter& library, std::string_view name, const Sound& sound, double peak)
{
    library.addSet(std::string(name) + "_IN", sound.lowPass(kCabinCutOff).looping(kOverlap), {.peak = 0.8 * peak});
    library.addSet(std::string(name) + "_OUT", sound.looping(kOverlap), {.range = 300, .peak = peak});
}

} // namespace

void addGunshipSets(SoundLibraryWriter& library)
{
    const Sound blades = (noise(kLength, 200).lowPass(420) + tone(kLength, Wave::Sine, 54) * 0.3).pulsing(18, 0.85, 3);
    // The rotor is the bed under everything in the cockpit; the cannon stands well out of it.
    library.addSet("GS_ROTOR_LOOP", blades.looping(kOverlap), {.range = 450, .peak = 0.45});
    addInsideAndOutside(library, "GS_SPOOL", turbine(420, 201), 0.22);
    addInsideAndOutside(library, "GS_CRUISE", turbine(760, 202), 0.16);
    addInsideAndOutside(
        library, "GS_GUN",
        (noise(kLength, 203).lowPass(2400) + tone(kLength, Wave::Square, 90) * 0.4).pulsing(30, 0.95, 4), 0.8);
    library.addSet("GS_FLARE", noise(0.4, 204).bandPass(900, 1.5, 2600).struck(0.08), {.peak = 0.5});
    library.addSet("LPLOCKONME", tone(0.12, Wave::Square, 520).faded(0.005, 0.005) + silence(0.24), {.peak = 0.25});
}

} // namespace sample
