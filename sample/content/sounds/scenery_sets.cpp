/*
 * Builds the sounds of animals, machinery, doors and breaking structures, and adds them to the
 * library under fixed names. Small helpers shape a cry, a run of chirps or an engine from tones
 * and noise, and addScenerySets combines their results with plain synth calls. Each set is paired
 * with a style that gives its range and peak and, for some, its stored form. The loops are joined
 * up before they are added, so their lengths and frequencies have to fit together.
 */
#include "sample/content/sounds/mission_library.h"
#include "sample/kit/synth.h"

namespace sample {
namespace {

// The voice drops to 0.65 of its starting pitch and fades over the second half of its length, so a
// short cry is clipped and a long one trails off.
Sound cry(double hertz, double seconds)
{
    return tone(seconds, Wave::Saw, hertz, hertz * 0.65).bandPass(hertz * 2, 3).faded(0.03, seconds / 2);
}

// Each chirp lasts 0.09 s and the next starts 0.14 s after it began, so five of them take 0.65 s.
Sound chirps(double hertz, int count)
{
    return tone(0.09, Wave::Sine, hertz, hertz * 1.35).faded(0.01, 0.04).repeated(count, 0.14);
}

// Joining the ends uses up 0.25 s and leaves a loop of 2 s. Tone and beat must complete whole
// cycles in that time or the join is heard: 36 Hz with 4 beats gives 72 and 8. The pulsing comes
// before the join so that it is carried across too.
Sound engine(double hertz, double beats, std::uint32_t seed)
{
    return (tone(2.25, Wave::Saw, hertz).lowPass(500) + noise(2.25, seed).lowPass(900) * 0.5)
        .pulsing(beats, 0.6, 2)
        .looping(0.25);
}

} // namespace

void addScenerySets(SoundLibraryWriter& library)
{
    constexpr SetStyle kAnimal{.range = 200, .peak = 0.35, .pitchVariation = 0.2};
    constexpr SetStyle kSmall{.range = 80, .peak = 0.45, .pitchVariation = 0.2};
    constexpr SetStyle kLoud{.range = 900, .peak = 0.5, .pitchVariation = 0.15};
    // Machines and rough noises lose nothing that can be heard in 8 bits; doubled, with the mixer halving them, they
    // keep a little more.
    constexpr SetStyle kHum{.range = 60, .peak = 0.3, .form = SoundForm::Samp, .gainShift = 1};
    // Matches kSmall in range, peak and variation; only the stored form differs.
    constexpr SetStyle kSmallIn8Bits{.range = 80, .peak = 0.45, .pitchVariation = 0.2, .form = SoundForm::Wave8};
    constexpr SetStyle kSplinters{
        .range = 80, .peak = 0.45, .pitchVariation = 0.2, .form = SoundForm::Aud1Signed8, .gainShift = 1};

    // The second take is a rattle of three short cries, so the calls differ in rhythm as well as
    // in pitch.
    library.addSet("GULL_CALL", {cry(1100, 0.45), cry(1250, 0.2).repeated(3, 0.24)}, kAnimal);
    library.addSet("GULL_DEATH", cry(1600, 0.25), kAnimal);
    library.addSet("GULL_THUD", noise(0.15, 201).lowPass(500, 150).struck(0.025), kSmall);
    library.addSet("PENGUIN_DEATH", cry(420, 0.4).pulsing(24, 0.7), kAnimal);
    library.addSet("PENGUIN_SPLASH", noise(0.5, 202).bandPass(2200, 0.8, 3200).struck(0.09), kSmall);
    library.addSet("PIRANHA_BITE", noise(0.06, 203).bandPass(2600, 3).struck(0.008).repeated(2, 0.07), kSmall);
    library.addSet("BIRD_SONG", {chirps(2900, 3), chirps(3600, 5), chirps(2400, 2)}, {.range = 120, .peak = 0.15});
    // A recording of both sides of the shore, of which the game hears the left.
    library.addStereoSet("SURF_LOOP",
                         {noise(5.5, 204).lowPass(1100).pulsing(0.2, 0.7).looping(0.5),
                          noise(5.5, 214).lowPass(1000).pulsing(0.2, 0.7).looping(0.5)},
                         {.range = 140, .peak = 0.3});

    library.addSet("GENERATOR_LOOP", engine(60, 12, 205), kHum);
    library.addSet("TRAIN_LOOP", engine(36, 4, 206), {.range = 150, .peak = 0.45});
    // The tones lie about a minor third apart and share one filter and fade, like a whistle with
    // two pipes.
    library.addSet("TRAIN_WHISTLE",
                   (tone(1.2, Wave::Saw, 311) + tone(1.2, Wave::Saw, 370)).lowPass(1600).faded(0.06, 0.3),
                   {.range = 500, .peak = 0.5});
    library.addSet("LIFT_LOOP", engine(140, 8, 207), kHum);
    library.addSet("LIFT_STOP", clang(130, 0.06), kSmall);
    library.addSet("DOOR_CREAK",
                   tone(0.7, Wave::Saw, 170, 230).bandPass(1300, 4).pulsing(13, 0.6).faded(0.08, 0.25) * 0.6 +
                       clang(240, 0.03),
                   kSmallIn8Bits);
    // A slam carries across the yard, over the music and the engines.
    library.addSet("DOOR_SHUT", noise(0.5, 212).lowPass(650, 110).struck(0.25) + clang(160, 0.06) * 0.4,
                   {.range = 200, .peak = 0.95, .pitchVariation = 0.2, .form = SoundForm::Wave8});
    library.addSet("TARGET_PING", clang(900, 0.08),
                   {.range = 200, .peak = 0.45, .form = SoundForm::Aud1Signed16, .gainShift = 1});

    library.addSet("WOOD_BREAK",
                   crackle(0.5, 160, 208).lowPass(3000).struck(0.1) + noise(0.2, 209).lowPass(600).struck(0.04),
                   kSplinters);
    // A vehicle's death sounds twice at once, over the debris that it throws, so this one leaves room.
    library.addSet("WRECK_BLAST", boom(2, 210) + clang(95, 0.15) * 0.3,
                   {.range = 900, .peak = 0.4, .pitchVariation = 0.15});
    // The rubble fades in over 0.3 s, so it comes out from under the blast, and spends the last
    // 1.6 of its 3 s dying away.
    library.addSet("BUILDING_FALL",
                   boom(3, 211) + (noise(3, 212).lowPass(420, 90) + crackle(3, 70, 213).lowPass(1800)).faded(0.3, 1.6),
                   kLoud);
}

} // namespace sample
