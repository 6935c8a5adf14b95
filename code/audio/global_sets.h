#pragma once

// The sound sets that the game's code plays by name. They are looked up once for each mission.

#include <array>
#include <string_view>

struct SoundLibrary;
struct SoundSet;

// clang-format off
inline constexpr std::string_view kGlobalSetNames[] = {
    // The gunship and its arming points.
    "PRTWIX_BAY_OPEN", "PRTWIX_BAY_CLOSE", "PRTWIX_GEAR_DOWN", "PRTWIX_GEAR_UP", "EFAMS_OFF", "GS_20MMTAIL",
    "ENG_PRTWX_STRT", "FARP_START", "FARP_SELECT", "FARP_INCDEC", "FARP_DONE", "FARP_REPAIRDONE",
    // Cockpit warnings.
    "OCV_GEARUP", "OCV_GEARDOWN", "OCV_GEARDMG", "OCV_BAYOPEN", "OCV_BAYCLOSED", "OCV_BAYDMG", "OCV_CANNONDMG",
    "OCV_ROCKETDMG", "OCV_MISSILEDMG", "OCV_TADSDMG", "OCV_TARGETINGDMG", "OCV_FANTAILDMG", "OCV_ROTORDMG",
    "OCV_ENGINESDMG", "OCV_PASSWAYPNT",
    // Debris and explosions.
    "IMP_DEBSML_WATER", "IMP_DEBSML_LAND", "IMP_DEBMED_WATER", "IMP_DEBMED_LAND", "IMP_DEBLRG_WATER", "IMP_DEBLRG_LAND",
    "IMP_VCL_DROP", "EXPLO_SHIP_TINY", "EXPLO_SHIP_SM", "EXPLO_SHIP_MED", "EXPLO_SHIP_LG", "EXPLO_VEHCL_LG",
    "EXPLO_HELO_WATER", "EXPLO_HELO_LAND", "EXPLO_HELO_AIR",
    // Sinking ships, large and small.
    "SHIP_FIREALARM", "SHIP_GNRLALARM", "SHIP_HORN", "SHIP_GONE", "SHIP_HEEL", "SHIP_WATERFLOW", "SHIP_CREAK",
    "SHIP_GURGLE", "SHIP_CRUSH", "SHIP_WATERSUCK", "FLAME_ON", "FLAME_OFF", "SHSM_WATERFLOW", "SHSM_CREAK",
    "SHSM_GURGLE", "SHSM_CRUSH", "SHSM_HEEL", "SHSM_WATERSUCK", "SHSM_GONE",
    // The wingman.
    "WING_MYTARGET", "WING_ROGER", "WING_PATROL", "WING_RTB", "WING_FOLLOWENG", "WING_FOLLOWEVD",
    // The world.
    "IMP_PRTWIX_GRND", "IMP_ROTOR_THING", "VX_BERZERKER", "TIRE_SKID", "WIN_WHOOSH", "THUNDER", "FS_DIRT_L",
    "FS_DIRT_R", "GLASS_SMASH", "MEDIC_KIT_USE", "WATER_GAG",
    // Flags, pick-ups and screens.
    "FLAG_DO_O", "FLAG_DO_P", "FLAG_DO_T", "FLAG_PU_O", "FLAG_PU_P", "FLAG_PU_T", "PU_AMMO", "SPGOAL_PU", "HEALTH_PU",
    "PU_CSCREEN_BUTN", "PU_CSCREEN_CLOSE", "PU_CSCREEN_OPEN", "PU_EXIT_CONFIRM", "PU_STATMESSAGE", "PROMOTION",
};
// clang-format on

// A name from the list above; any other does not compile.
struct GlobalSetName {
    consteval GlobalSetName(const char* name)
    {
        while (kGlobalSetNames[index] != name)
            ++index;
    }

    std::size_t index = 0;
};

// snd_GlobalSets["THUNDER"] is null when the mission's library lacks that set.
struct GlobalSoundSets {
    SoundSet* operator[](GlobalSetName name) const { return sets[name.index]; }

    std::array<SoundSet*, std::size(kGlobalSetNames)> sets{};
};

extern GlobalSoundSets snd_GlobalSets;

void sound_ResolveGlobalSets(SoundLibrary& library);
