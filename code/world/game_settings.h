#pragma once

// The limits and options of the game being played. The front end copies them from the configuration and the player's
// profile; a network client then takes the host's.

#include "core/base/fixed_text.h"
#include "core/base/flags.h"
#include "world/session.h"

#include <array>
#include <cstdint>
#include <string_view>

enum class GameAttribute : std::uint32_t {
    NoTracers = 0x1,
    FriendOrFoe = 0x2,
    TeamChoice = 0x4,        // A team asked for without a password is granted.
    NoFriendlyWarning = 0x8, // The HUD does not cross out a teammate under the sights.
    TriggerOption = 0x20,
    FirstPersonOnly = 0x40,
    TeamProtection = 0x200,
    NoFriendlyTags = 0x400,
};

constexpr Flags<GameAttribute> kSinglePlayerAttributes{GameAttribute::TeamChoice, GameAttribute::TeamProtection};

enum class Difficulty : int { Easy = -1, Normal = 0, Hard = 1 };

// What follows the end of a hosted game.
enum class ReplayRule : int { ToMenus = 0, SameMission = 1, NextMission = 2 };

enum class WindSetting : int { Mission = 0, Calm = 1, Random = 2 };

// What the gunship may carry, in the order of the settings message.
struct GunshipPermissions {
    bool cannon = false;
    bool hydra = false;
    bool stinger = false;
    bool hellfire = false;
    bool efams = false;
    bool artillery = false;
    bool autotargeting = false;
};

constexpr int kMaxTeams = 4;
constexpr int kPumpsPerMinute = 3750;

// The configuration's score limit that stands for none, and what it becomes here.
constexpr int kConfiguredNoScoreLimit = 500;
constexpr int kNoScoreLimit = 65000;

struct GameSettings {
    int maxPlayers = 0; // Seats, the one of a dedicated host included.
    int teamCount = 2;
    int requestedTeam = 0;
    int timeLimit = 0; // Minutes; 0 is none.
    int hillLimit = 0; // Minutes.
    int scoreLimit = 0;
    int teamLives = 0;
    int respawnDelay = 0; // Periods of 63 pumps.
    int startDelay = 0;   // Minutes.
    ReplayRule replay = ReplayRule::ToMenus;
    bool destroyBuildings = false;
    bool deathMessages = false;
    Flags<GameAttribute> attributes;
    GunshipPermissions allowed;
    Difficulty difficulty = Difficulty::Normal;

    // These come from the profile in single player and from the configuration in multiplayer.
    bool noCharAbilities = false;
    bool noWeaponRecoil = false;
    bool noCrossHairSpread = false;
    bool noScopeDrift = false;
    int gpsIcons = 0;
    WindSetting wind = WindSetting::Mission;
    bool noDropWeapons = false;

    bool verbose = false;
    int flagReturnTime = 0; // Seconds.
    bool pingAllowed = false;
    bool useAltPort = false;
    bool droppedWeaponDisappear = false;
    bool noRespawnWithPrimary = false;

    FixedText<32> gameName;
    FixedText<32> displayTitle; // The mission's title, or its file name when it has none.
    FixedText<32> gamePassword;
    FixedText<12> squadPassword;
    std::array<FixedText<11>, kMaxTeams> teamPasswords; // Blue, red, yellow, violet: teams 1 to 4.
    FixedText<4> country;
    FixedText<36> missionFile;
};

extern GameSettings game_Settings;

// The key of a game type's name in section "MENU" of the front end's texts.
std::string_view game_TypeTextKey(GameType type);

// The three characters that stand for it in the online game information; empty for an unknown type.
std::string_view game_TypeTag(GameType type);

// Whether every player is a team of one.
bool game_IsFreeForAll(GameType type);

// How many teams the current game has: 0 when players play alone, 1 when they all play together, else 2 or 4.
int game_TeamCount();
