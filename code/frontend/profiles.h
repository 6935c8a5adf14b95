#pragma once

// The five player profiles: who the player is, what they have achieved, and how they like their controls.

#include "core/base/fixed_text.h"
#include "core/settings/config.h"
#include "world/player_options.h"
#include "world/weapon_list.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

constexpr int kMaxCampaigns = 32;
constexpr int kMissionStatsRecords = 128;
constexpr int kMaxKeyBindings = 175;
constexpr std::size_t kProfileRecordSize = 15828;

// The player's copy of one row of the command table.
struct KeyBinding {
    std::uint16_t commandId = 0;
    int row = 0;
    std::uint32_t flags = 0;
    std::uint32_t category = 0;
    std::uint16_t key = 0;
    std::uint16_t modifierKey = 0;
    std::uint16_t mouseMask = 0;
    std::uint16_t modifierMouseMask = 0;
    std::uint8_t joystickButton = 0; // From 1
    std::uint8_t modifierJoystickButton = 0;
    FixedText<34> name;
};

struct KeyBindings {
    int count = 0;
    std::array<KeyBinding, kMaxKeyBindings> records;

    std::span<KeyBinding> used() { return std::span(records).first(std::size_t(count)); }
    std::span<const KeyBinding> used() const { return std::span(records).first(std::size_t(count)); }
};

// The counts are those of the game with the best score.
struct MissionStats {
    std::uint8_t campaign = 0; // 0 marks a free record
    std::uint8_t mission = 0;
    std::uint8_t timesPlayed = 0;
    std::uint8_t timesNotWon = 0;
    int bestScore = 0;
    std::uint16_t ordinaryKills = 0;
    std::uint16_t heavyKills = 0;   // Unit types 3 and 4
    std::uint16_t specialKills = 0; // Unit type 9
    std::uint16_t heavyPresent = 0;
    std::uint16_t ordinaryPresent = 0;
    std::uint16_t specialPresent = 0;
    std::uint8_t bonuses = 0;
    std::uint8_t winConditions = 0;
    std::uint16_t friendlyKills = 0;
};

struct LifetimeStats {
    int multiplayerKills = 0;
    int multiplayerDeaths = 0;
    int multiplayerExtra = 0; // Shown, though nothing adds to it
    int teamGamesWon = 0;
    int singlePlayerKills = 0;
    int missionsPlayed = 0;
    int singlePlayerDeaths = 0;
};

// Switches are whole numbers here and below, because the option buttons step them and show them by value.
struct SinglePlayerOptions {
    int noCharAbilities = 0;
    int noWeaponRecoil = 0;
    int noScopeDrift = 0;
    int noCrossHairSpread = 0;
    int wind = 0;
    int mapIcons = 1;
    int noDropWeapons = 0;
    int difficulty = -1; // -1 to 1
};

// A profile's mouse sensitivity counts from this.
constexpr int kMouseSensitivityBase = 128;

// The values of ControlOptions' two devices.
constexpr int kMouseDevice = 1;
constexpr int kJoystickDevice = 2;
constexpr int kBothDevices = kMouseDevice | kJoystickDevice;

struct ControlOptions {
    int mouseOn = 1;
    int mouseValue = 128;
    int flipMouse = 0;
    int joystickOn = 0;
    int flipJoystick = 0;
    int throttleOn = 0;
    int forceFeedback = 0;
    int reverseRudder = 0;
    int reverseThrottle = 0;
    int rudderOn = 0;
    int mouseSensitivity = 0;
    int viewMode = 1;         // 0 to 2
    int targetingMode = 0;    // 0 or 1
    int flightControlSet = 0; // 1 to 4; 0 until the controls have been set up
    int targetFriendlies = 0;
    int targetDevice = kMouseDevice;
    int flightDevice = kMouseDevice;
    int mixFantail = 1; // The joystick's X axis turns; otherwise it strafes
    int hatSwitch = 0;  // Starts as whether a joystick is present
    int slipControl = 1;
    int limitCyclic = 1;
    int rotorDamage = 0;
};

struct Profile {
    FixedText<16> name;
    int characterClass = 5;
    int face = 5;

    int currentCampaign = 0;
    int allCampaignsOpen = 0;
    std::array<std::uint32_t, kMaxCampaigns - 1>
        campaignFlags{}; // Campaign 1 first: the mission flags after its last win
    std::array<std::int8_t, kMaxCampaigns> highestMissionWon{}; // Campaign 1 first
    std::array<MissionStats, kMissionStatsRecords> missionStats;
    LifetimeStats lifetime;

    SinglePlayerOptions game;
    ControlOptions controls;
    int playIntro = 1;
    int playCredits = 1;

    // Only carried: the first from game to game, the others into the session.
    int keptValue = 0;
    std::array<int, 2> sessionValues{};

    RadioMacros radioMacros;
    WeaponList weapons;
    KeyBindings bindings;
    std::array<int, 2> unusedOptions{1, 127};

    // The record as it was read, so that the bytes which mean nothing here go back unchanged.
    std::array<std::byte, kProfileRecordSize> stored{};
};

struct PlayerFace {
    int appearance;
    std::string_view picture;
    bool female;
};

inline constexpr PlayerFace kPlayerFaces[] = {
    {0, "IMAGEFACE_M01", false}, //
    {1, "IMAGEFACE_M02", false}, //
    {2, "IMAGEFACE_M03", false}, //
    {3, "IMAGEFACE_M04", false}, //
    {4, "IMAGEFACE_M05", false}, //
    {5, "IMAGEFACE_M06", false}, //
    {6, "IMAGEFACE_M07", false}, //
    {7, "IMAGEFACE_M08", false}, //
    {8, "IMAGEFACE_M09", false}, //
    {0, "IMAGEFACE_F01", true},  //
    {1, "IMAGEFACE_F02", true},  //
    {2, "IMAGEFACE_F03", true},
};

// The campaign mission being played, whose results go into the profile. Campaign 0 is none.
struct CampaignMission {
    int campaign = 0;
    int mission = 0;
};

extern std::array<Profile, kProfileCount> profile_Players;
extern CampaignMission profile_Campaign;

// The effects that the local player has switched off. The command line sets them first, then the configuration.
struct GameOptions {
    bool noBlood = false;
    bool noCasings = false;
    bool noSmoke = false;
};

extern GameOptions player_GameOptions;

// The one that the configuration's player index names.
Profile& profile_Current();

// A missing or damaged file gives five new profiles.
void profile_LoadPlayers();
bool profile_Write();

// Adds the results of the mission that has just ended to the current profile, and writes the file.
void profile_SavePlayers();

// Nameless, with the default options, bindings and radio macros.
void profile_New(Profile& profile, std::span<const std::string_view> weaponNames = kDefaultWeaponList);

// Turns the current profile and the configuration into the settings of the coming game and of its local player.
void profile_BuildPlayerInfo();
