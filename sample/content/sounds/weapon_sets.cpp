/*
 * Makes the sounds of firing, handling and hitting, and adds them to the library. The helpers
 * build on each other: gunshots makes two takes of gunshot, magazineChange lines up clicks and
 * scrapes, and ricochet adds a whine to knock. Seeds are given by hand, and gunshot also uses the
 * numbers just after its own, so a new seed has to leave room for them.
 */
#include "sample/content/sounds/mission_library.h"

namespace sample {
namespace {

// A crack, a thump and the hills' answer. Size 1 is a carbine.
Sound gunshot(double size, std::uint32_t seed)
{
    // A larger size lowers the filters and lengthens the decays. At size 2 the crack is cut at 700
    // Hz instead of 1400 and the body lasts 0.6 s instead of 0.3. Size must be above zero.
    const Sound crack = noise(0.08, seed).highPass(1400 / size).struck(0.008 * size);
    const Sound body = noise(0.3 * size, seed + 1).lowPass(3200 / size, 300).struck(0.028 * size).normalised(1);
    const Sound thump = tone(0.2, Wave::Sine, 170 / size, 50).struck(0.03 * size);
    const Sound answer = noise(0.7 * size, seed + 2).lowPass(900, 250).struck(0.13 * size).faded(0.04, 0.1);
    // Only the shot itself is overdriven. The answer is added afterwards at a fixed low level,
    // since overdriving it too would lift it up against the crack.
    return (crack + body + thump * 0.8).overdriven(2) + answer.normalised(0.12).delayed(0.05);
}

std::vector<Sound> gunshots(double size, std::uint32_t seed)
{
    // The first take uses the seed and the two after it, so the second starts at seed + 3. A pair
    // takes six seeds in all, which is why the callers step by ten.
    return {gunshot(size, seed), gunshot(size * 1.04, seed + 3)};
}

Sound click(double hertz, std::uint32_t seed)
{
    return noise(0.06, seed).bandPass(hertz, 3).struck(0.007).normalised(1) + clang(hertz / 2, 0.008) * 0.3;
}

// Half the time goes to the rise and a third to the fall. The low level of 0.3 keeps a scrape
// beneath the clicks, whose noise is normalised to 1.
Sound scrape(double seconds, double hertz, std::uint32_t seed)
{
    return noise(seconds, seed).bandPass(hertz, 2, hertz * 1.6).faded(seconds / 2, seconds / 3).normalised(0.3);
}

// Out, in, and the slide, in step with the animations.
Sound magazineChange(double seconds)
{
    // The three moments are shares of the whole change, so they move with its length: for 1.33 s
    // they fall at about 0.23, 0.82 and 1.06 s. The small delays inside each step stay fixed, as
    // the parts keep their own speed.
    Sound sound;
    sound.mix(click(2400, 310) + scrape(0.15, 1500, 311), 0.17 * seconds);
    sound.mix(scrape(0.1, 1200, 312) + click(1300, 313).delayed(0.1), 0.62 * seconds);
    sound.mix(click(2000, 314) + click(2900, 315).delayed(0.11), 0.8 * seconds);
    return sound;
}

// The noise runs for eight half-lives, by which time about 1/256 of its level is left, so it needs
// no fade at the end.
Sound knock(double hertz, double halfLife, std::uint32_t seed)
{
    return noise(8 * halfLife, seed).lowPass(hertz, hertz / 4).struck(halfLife);
}

Sound ricochet(std::uint32_t seed)
{
    return knock(5000, 0.012, seed) + tone(0.3, Wave::Sine, 3200, 1100).struck(0.06) * 0.15;
}

void addGunSets(SoundLibraryWriter& library)
{
    // A shot at 50 units sounds some 8 dB below one at the shooter's side.
    constexpr SetStyle kShot{.range = 250, .peak = 0.6, .pitchVariation = 0.06};
    constexpr SetStyle kHandling{.range = 25, .peak = 0.3, .pitchVariation = 0.04};
    // The larger guns ring for longer, so they are stored lower: none comes out louder than the carbine in the player's
    // own hands.
    const auto shot = [&](double peak) {
        // Works on a copy, so range and pitch variation stay those of kShot and only the peak
        // changes.
        SetStyle style = kShot;
        style.peak = peak;
        return style;
    };
    library.addSet("SHOT_PISTOL", gunshots(0.8, 320), kShot);
    library.addSet("SHOT_CARBINE", gunshots(1, 330), kShot);
    library.addSet("SHOT_RIFLE", gunshots(1.25, 340), shot(0.45));
    library.addSet("SHOT_HEAVY", gunshots(1.9, 350), shot(0.42));
    // A launch roars for longer than a shot cracks, and is heard from the launcher's own seat.
    library.addSet("SHOT_ROCKET", gunshot(2, 360) + noise(1.3, 363).bandPass(1900, 0.8, 500).struck(0.3),
                   {.range = kShot.range, .peak = 0.45, .pitchVariation = kShot.pitchVariation});
    // Four clicks at even steps of 0.11 s, from one seed, so they sound like the same mechanism
    // turning.
    library.addSet("GUN_FEED_LOOP", click(900, 364).repeated(4, 0.11), kHandling);
    library.addSet("GUN_TAIL", noise(1.2, 365).lowPass(700, 150).struck(0.25), {.range = 350, .peak = 0.2});
    library.addSet("ARM_SWING", scrape(0.2, 900, 366), {.range = 6, .peak = 0.25, .pitchVariation = 0.2});
    library.addSet("ARM_DRAW", scrape(0.25, 700, 367) + click(1700, 368).delayed(0.22) * 0.5, kHandling);
    library.addSet("ARM_CLICK", click(3000, 369), kHandling);
    // The three reloads use the same clicks and scrapes and differ only in their spacing. Each
    // length has to follow its weapon's animation.
    library.addSet("RELOAD_PISTOL", magazineChange(1.33), kHandling);
    library.addSet("RELOAD_RIFLE", magazineChange(1.8), kHandling);
    library.addSet("RELOAD_HEAVY", magazineChange(2.15), kHandling);
}

void addImpactSets(SoundLibraryWriter& library)
{
    constexpr SetStyle kHit{.range = 90, .peak = 0.4, .pitchVariation = 0.25};
    library.addSet("HIT_SOFT", {knock(1300, 0.02, 370), knock(1000, 0.025, 371)}, kHit);
    // One of the two takes is a ricochet, so stone can whine as well as crack. Metal is treated in
    // the same way.
    library.addSet("HIT_STONE", {knock(6000, 0.012, 372), ricochet(373)}, kHit);
    library.addSet("HIT_WOOD", knock(2200, 0.012, 374) + tone(0.1, Wave::Sine, 320, 240).struck(0.015), kHit);
    library.addSet("HIT_METAL", {clang(900, 0.04), clang(1300, 0.03) + ricochet(375)}, kHit);
    library.addSet("HIT_WATER", noise(0.3, 376).bandPass(2200, 1, 3600).struck(0.05), kHit);
    library.addSet("HIT_FLESH", knock(600, 0.025, 377) + tone(0.1, Wave::Sine, 130, 70).struck(0.02), kHit);
    library.addSet("NEAR_MISS", noise(0.14, 378).bandPass(4200, 5, 1300).faded(0.03, 0.09),
                   {.range = 12, .peak = 0.45, .pitchVariation = 0.3});
    // A grenade near by is clearly louder than any shot.
    library.addSet("BLAST_SMALL", boom(1, 380), {.range = 700, .peak = 0.75, .pitchVariation = 0.15});
    library.addSet("BLAST_LARGE", boom(2.2, 381), {.range = 1500, .peak = 0.8, .pitchVariation = 0.15});
    library.addSet("SMOKE_HISS", noise(1.5, 382).highPass(2500).faded(0.05, 1), {.range = 40, .peak = 0.2});
    // The join takes 0.2 s of the 0.8, which leaves a loop of 0.6 s. Plain noise has no pitch that
    // must fit that length.
    library.addSet("ROCKET_LOOP", noise(0.8, 383).bandPass(900, 0.8).looping(0.2), {.range = 150, .peak = 0.4});
}

} // namespace

void addWeaponSets(SoundLibraryWriter& library)
{
    addGunSets(library);
    addImpactSets(library);
}

} // namespace sample
