/*
 * Adds the hard footsteps and the falling bodies, each built from a short struck layer and a
 * quieter or briefer one on top.
 */
#include "sample/content/sounds/mission_library.h"
#include "sample/kit/synth.h"

namespace sample {
namespace {

// A boot on planks or steel.
Sound hardStep(double hertz, std::uint32_t seed)
{
    return tone(0.14, Wave::Sine, hertz, hertz * 0.6).struck(0.022) + noise(0.08, seed).bandPass(1500, 2).struck(0.01);
}

// Weight and kit meeting the ground.
Sound slump(double halfLife, std::uint32_t seed)
{
    return noise(8 * halfLife, seed).lowPass(700, 160).struck(halfLife) +
           crackle(4 * halfLife, 90, seed).highPass(1800).struck(halfLife).delayed(0.03) * 0.2;
}

} // namespace

void addSoldierSets(SoundLibraryWriter& library)
{
    constexpr SetStyle kStep{.range = 40, .peak = 0.25, .pitchVariation = 0.15};
    constexpr SetStyle kFall{.range = 50, .peak = 0.45, .pitchVariation = 0.15};
    library.addSet("FS_HARD_L", hardStep(170, 70), kStep);
    library.addSet("FS_HARD_R", hardStep(190, 71), kStep);
    library.addSet("BODY_LAND", slump(0.04, 72), kFall);
    // The first slump lasts 0.4 s and the second starts at 0.35 s, so the two run into each other
    // as one fall.
    library.addSet("BODY_FALL", slump(0.05, 73) + slump(0.08, 74).delayed(0.35), kFall);
}

} // namespace sample
