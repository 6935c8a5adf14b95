// The sets that the game's code asks for by name.

#include "sample/content/sounds/mission_library.h"
#include "sample/content/voices.h"

namespace sample {

namespace {

// No pitchVariation is set here, since the chimes are told apart by their notes alone: FARP_START
// and FARP_DONE use the same two in opposite order.
constexpr SetStyle kInterface{.range = 400, .peak = 0.35};
// Speech keeps well at a quarter of the size.
constexpr SetStyle kVoice{.range = 400, .peak = 0.35, .form = SoundForm::WaveAdpcm};
constexpr SetStyle kMachine{.range = 200, .peak = 0.45};
constexpr SetStyle kImpact{.range = 200, .peak = 0.5, .pitchVariation = 0.2};
// A blast throws dozens of pieces, which land within a second of each other.
constexpr SetStyle kDebris{.range = 200, .peak = 0.25, .pitchVariation = 0.2};
constexpr SetStyle kBlast{.range = 1500, .peak = 0.8, .pitchVariation = 0.15};
constexpr SetStyle kShip{.range = 600, .peak = 0.55, .pitchVariation = 0.1};

// Starts each note a fixed interval after the one before and lets them ring over each other. With
// {67, 71, 74} and the default interval the notes start at 0, 0.08 and 0.16 s, and the last ends
// at 0.46 s. An empty list gives an empty sound.
Sound chime(std::initializer_list<int> notes, double interval = 0.08)
{
    Sound sound;
    int played = 0;
    for (int note : notes)
        sound.mix(tone(0.3, Wave::Triangle, noteHertz(note)).struck(0.05), interval * played++);
    return sound;
}

// The motor glides for 0.8 s and the clang enters at 0.75 s, during the fade-out, so the part
// seems to hit its stop. The factor of 0.4 applies to the motor alone. Swapping the two
// frequencies gives the opposite movement.
Sound servo(double fromHertz, double toHertz)
{
    return tone(0.8, Wave::Saw, fromHertz, toHertz).lowPass(900).faded(0.08, 0.1) * 0.4 +
           clang(140, 0.04).delayed(0.75);
}

// Size stretches the sound and lowers it, and must be above zero because it is a divisor. Size 1
// lasts 0.6 s and starts its band at 2400 Hz; size 4 lasts 1.5 s and starts at 600 Hz.
Sound splash(double size, std::uint32_t seed)
{
    const double length = 0.3 + 0.3 * size;
    // The short sine underneath rises to three times its first frequency, which gives the plop
    // inside the spray. The last fade takes off what the decay has left at the end, so the noise
    // does not stop with a click.
    return noise(length, seed).bandPass(2400 / size, 0.8, 3200).struck(length / 5).faded(0.02, 0.1) +
           tone(0.15, Wave::Sine, 200 / size, 600 / size).struck(0.03) * 0.3;
}

// Size must be above zero. The noise is normalised before the crackle is added, so the grit keeps
// its share of 0.4 however much the low-pass takes away from a large thud.
Sound thud(double size, std::uint32_t seed)
{
    return noise(0.25 * size, seed).lowPass(1200 / size, 120).struck(0.03 * size).normalised(1) +
           crackle(0.3 * size, 50, seed).lowPass(2500).struck(0.08 * size) * 0.4;
}

// The tone sinks to 0.7 of its pitch, and the filter is set in multiples of the same pitch, so
// groans of different depth keep one character. At 70 Hz the tone falls to 49 Hz under a band that
// starts at 630 Hz.
Sound groan(double hertz)
{
    return tone(1.4, Wave::Saw, hertz, hertz * 0.7).bandPass(hertz * 9, 7, hertz * 5).pulsing(11, 0.5).faded(0.3, 0.5);
}

void addGunshipMachineSets(SoundLibraryWriter& library)
{
    library.addSet("PRTWIX_BAY_OPEN", servo(160, 240), kMachine);
    library.addSet("PRTWIX_BAY_CLOSE", servo(240, 160), kMachine);
    library.addSet("PRTWIX_GEAR_DOWN", servo(130, 90), kMachine);
    library.addSet("PRTWIX_GEAR_UP", servo(90, 130), kMachine);
    library.addSet("EFAMS_OFF", clang(110, 0.1) + noise(0.4, 1).highPass(1500).struck(0.08) * 0.4, kMachine);
    library.addSet("GS_20MMTAIL", noise(0.8, 2).lowPass(900, 150).struck(0.12), kImpact);
    // The brackets put the fades around both layers, so whine and air rise and die together. Of
    // the 4 s, 1.5 go to the rise and 1 to the fall.
    library.addSet("ENG_PRTWX_STRT",
                   (tone(4, Wave::Triangle, 120, 1500) * 0.3 + noise(4, 3).bandPass(200, 2, 1800)).faded(1.5, 1),
                   kMachine);
    library.addSet("IMP_PRTWIX_GRND", thud(3, 4) + clang(90, 0.12), kImpact);
    // The repeat wraps the whole sum, so each of the three knocks has both its clang and its thud.
    library.addSet("IMP_ROTOR_THING", (clang(420, 0.03) + thud(1, 5)).repeated(3, 0.07), kImpact);

    // Starting rises from 67 to 74 and finishing falls back from 74 to 67. Keep the two mirrored
    // if either changes.
    library.addSet("FARP_START", chime({67, 74}), kInterface);
    library.addSet("FARP_SELECT", chime({74}), kInterface);
    library.addSet("FARP_INCDEC", chime({81}), kInterface);
    library.addSet("FARP_DONE", chime({74, 67}), kInterface);
    library.addSet("FARP_REPAIRDONE", chime({67, 71, 74}), kInterface);
}

// Cockpit lines get a soft chime first and start 0.15 s after it, while wingman lines go through
// overRadio instead. To add a line, add a row to the matching table; the loops do the rest.
void addVoiceSets(SoundLibraryWriter& library)
{
    struct Line {
        const char* set;
        const char* words;
    };
    constexpr Line kCockpit[] = {
        {"OCV_GEARUP", "gear up"},
        {"OCV_GEARDOWN", "gear down"},
        {"OCV_GEARDMG", "gear damaged"},
        {"OCV_BAYOPEN", "bay open"},
        {"OCV_BAYCLOSED", "bay closed"},
        {"OCV_BAYDMG", "bay damaged"},
        {"OCV_CANNONDMG", "cannon damaged"},
        {"OCV_ROCKETDMG", "rockets damaged"},
        {"OCV_MISSILEDMG", "missiles damaged"},
        {"OCV_TADSDMG", "sight damaged"},
        {"OCV_TARGETINGDMG", "targeting damaged"},
        {"OCV_FANTAILDMG", "tail damaged"},
        {"OCV_ROTORDMG", "rotor damaged"},
        {"OCV_ENGINESDMG", "engines damaged"},
        {"OCV_PASSWAYPNT", "waypoint"},
    };
    constexpr Line kWingman[] = {
        {"WING_MYTARGET", "on your target"}, {"WING_ROGER", "roger"},        {"WING_PATROL", "patrolling"},
        {"WING_RTB", "heading home"},        {"WING_FOLLOWENG", "engaging"}, {"WING_FOLLOWEVD", "evading"},
    };
    // Evened out a little, so that no word of a warning is lost under the rotor.
    for (const auto& [set, words] : kCockpit)
        library.addSet(set, chime({86}) * 0.15 + spoken(words, voices::kCockpit).levelled(0.1, 1.5).delayed(0.15),
                       kVoice);
    for (const auto& [set, words] : kWingman)
        library.addSet(set, overRadio(spoken(words, voices::kWingman)), kVoice);
    // These two are cries rather than messages, so they take kImpact: its pitch variation suits
    // them, and they are not stored in kVoice's ADPCM form.
    library.addSet("VX_BERZERKER", speech("aaah", 150).overdriven(4), kImpact);
    library.addSet("WATER_GAG", speech("ugh", 130).pulsing(18, 0.8) + splash(1, 6) * 0.2, kImpact);
}

void addDestructionSets(SoundLibraryWriter& library)
{
    // Small, medium and large pieces use sizes 1, 2 and 4 for water and land alike. The splashes
    // last 0.6, 0.9 and 1.5 s.
    library.addSet("IMP_DEBSML_WATER", splash(1, 10), kDebris);
    library.addSet("IMP_DEBMED_WATER", splash(2, 11), kDebris);
    library.addSet("IMP_DEBLRG_WATER", splash(4, 12), kDebris);
    library.addSet("IMP_DEBSML_LAND", thud(1, 13), kDebris);
    library.addSet("IMP_DEBMED_LAND", thud(2, 14), kDebris);
    library.addSet("IMP_DEBLRG_LAND", thud(4, 15), kDebris);
    library.addSet("IMP_VCL_DROP", thud(4, 16) + clang(70, 0.15), kImpact);
    library.addSet("GLASS_SMASH",
                   crackle(0.7, 90, 17).highPass(3000).struck(0.15) + clang(3100, 0.05).repeated(3, 0.09) * 0.4,
                   kImpact);
    library.addSet("FLAME_ON", noise(0.8, 18).lowPass(200, 1400).faded(0.15, 0.5) + crackle(0.8, 20, 18) * 0.2,
                   kImpact);
    library.addSet("FLAME_OFF", noise(0.8, 19).highPass(2000).struck(0.2), kImpact);

    library.addSet("EXPLO_SHIP_TINY", boom(0.5, 20), kBlast);
    library.addSet("EXPLO_SHIP_SM", boom(1, 21), kBlast);
    library.addSet("EXPLO_SHIP_MED", boom(2, 22), kBlast);
    library.addSet("EXPLO_SHIP_LG", boom(4, 23), kBlast);
    library.addSet("EXPLO_VEHCL_LG", boom(3, 24) + clang(120, 0.2) * 0.3, kBlast);
    // The helicopter's explosion is fitted to its place: muffled below 500 Hz with a 1.8 s splash
    // in water, and stripped of its lowest part in the air, where no ground answers.
    library.addSet("EXPLO_HELO_WATER", boom(2, 25).lowPass(500) + splash(5, 25), kBlast);
    library.addSet("EXPLO_HELO_LAND", boom(3, 26), kBlast);
    library.addSet("EXPLO_HELO_AIR", boom(2, 27).highPass(120), kBlast);
}

// Large ships sound an octave below small ones.
void addSinkingSets(SoundLibraryWriter& library, const std::string& prefix, double pitch)
{
    // Pitch scales the frequencies but not the lengths of the noises and groans. The prefix is
    // joined to the name as it stands, so it must bring its own underscore.
    library.addSet(prefix + "WATERFLOW", noise(1.6, 30).bandPass(900 * pitch, 0.6).faded(0.4, 0.6), kShip);
    library.addSet(prefix + "CREAK", groan(70 * pitch), kShip);
    library.addSet(prefix + "HEEL", groan(45 * pitch), kShip);
    library.addSet(prefix + "GURGLE", tone(0.1, Wave::Sine, 150 * pitch, 420 * pitch).struck(0.03).repeated(9, 0.11),
                   kShip);
    // Size works against pitch here and in the last splash, so it is divided by it: at pitch 1 the
    // thud has size 4, at pitch 2 only size 2. Pitch must therefore not be zero.
    library.addSet(prefix + "CRUSH", thud(4 / pitch, 31) + clang(80 * pitch, 0.15), kShip);
    library.addSet(prefix + "WATERSUCK", noise(1.4, 32).bandPass(1200 * pitch, 2, 150).faded(0.3, 0.3), kShip);
    library.addSet(prefix + "GONE", splash(5 / pitch, 33), kShip);
}

void addShipSets(SoundLibraryWriter& library)
{
    addSinkingSets(library, "SHIP_", 1);
    addSinkingSets(library, "SHSM_", 2);
    library.addSet("SHIP_FIREALARM", clang(900, 0.06).repeated(12, 0.1), kShip);
    // Each sweep lasts 0.5 s and they start 0.6 s apart, which leaves a gap of 0.1 s between them.
    library.addSet("SHIP_GNRLALARM", tone(0.5, Wave::Saw, 300, 700).lowPass(1800).faded(0.03, 0.08).repeated(3, 0.6),
                   kShip);
    // The two tones lie about a major third apart. They are summed before the filter and fade, so
    // they sound as one horn.
    library.addSet("SHIP_HORN", (tone(1.6, Wave::Saw, 98) + tone(1.6, Wave::Saw, 123)).lowPass(700).faded(0.1, 0.3),
                   kShip);
}

void addWorldSets(SoundLibraryWriter& library)
{
    constexpr SetStyle kStep{.range = 40, .peak = 0.25, .pitchVariation = 0.2};
    // Each foot has two takes, and all four differ in size and seed, so that walking does not
    // sound like one sample repeated.
    library.addSet("FS_DIRT_L", {thud(0.6, 40), thud(0.7, 41)}, kStep);
    library.addSet("FS_DIRT_R", {thud(0.65, 42), thud(0.55, 43)}, kStep);
    library.addSet("TIRE_SKID", noise(0.8, 44).bandPass(1300, 18, 1000).faded(0.05, 0.3), kImpact);
    library.addSet("WIN_WHOOSH", noise(1.6, 45).bandPass(200, 1.5, 2400).faded(1, 0.5), kInterface);
    // The decay is still audible when the 4 s run out, so the closing fade of 1 s is needed to
    // bring it down to silence.
    library.addSet("THUNDER", noise(4, 46).lowPass(700, 60).pulsing(2.3, 0.5).struck(0.9).faded(0.08, 1),
                   {.range = 8000, .peak = 0.8, .pitchVariation = 0.3});
}

void addInterfaceSets(SoundLibraryWriter& library)
{
    library.addSet("MEDIC_KIT_USE", noise(0.3, 50).highPass(2500).pulsing(40, 0.7).faded(0.02, 0.1), kInterface);
    library.addSet("PU_AMMO", clang(700, 0.015).repeated(2, 0.09), kInterface);
    library.addSet("HEALTH_PU", chime({72, 76}), kInterface);
    library.addSet("SPGOAL_PU", chime({69, 74, 78}), kInterface);
    // A wider interval than the default makes this a small fanfare: the notes start at 0, 0.12,
    // 0.24 and 0.36 s.
    library.addSet("PROMOTION", chime({62, 66, 69, 74}, 0.12), kInterface);

    // Dropped or picked up, by the other side, the player or the team.
    library.addSet("FLAG_DO_O", chime({62, 57}), kInterface);
    library.addSet("FLAG_DO_P", chime({74, 69}), kInterface);
    library.addSet("FLAG_DO_T", chime({69, 65}), kInterface);
    // Picking up rises for the player and the team but only wavers for the other side, while all
    // three drops fall. The player's chimes lie highest and the other side's lowest.
    library.addSet("FLAG_PU_O", chime({57, 58, 57}), kInterface);
    library.addSet("FLAG_PU_P", chime({69, 74, 81}), kInterface);
    library.addSet("FLAG_PU_T", chime({65, 69, 72}), kInterface);

    library.addSet("PU_CSCREEN_BUTN", chime({79}), kInterface);
    library.addSet("PU_CSCREEN_OPEN", chime({69, 76}, 0.05), kInterface);
    library.addSet("PU_CSCREEN_CLOSE", chime({76, 69}, 0.05), kInterface);
    // The same note twice still gives two strokes, because the start time follows the position in
    // the list and not the pitch.
    library.addSet("PU_EXIT_CONFIRM", chime({64, 64}), kInterface);
    library.addSet("PU_STATMESSAGE", chime({84}), kInterface);
}

} // namespace

// The groups share nothing but the writer, so a new set can go into whichever group fits it.
void addNamedSets(SoundLibraryWriter& library)
{
    addGunshipMachineSets(library);
    addVoiceSets(library);
    addDestructionSets(library);
    addShipSets(library);
    addWorldSets(library);
    addInterfaceSets(library);
}

} // namespace sample
