#pragma once

// The player's settings, kept in "zql.cfg". Passwords are kept in the user's secret store instead.

#include "core/base/fixed_text.h"

#include <array>
#include <cstdint>

// The player profiles that the game keeps; playerIndex picks one.
constexpr int kProfileCount = 5;

struct DefTokens;

// The values of gameRes.
enum VideoMode : int {
    kMode320x240 = 1,
    kMode400x300 = 2,
    kMode512x384 = 3,
    kMode640x480 = 4,
    kMode800x600 = 5,
    kMode1024x768 = 6,
    kMode1280x1024 = 7,
    kMode1600x1200 = 8,
};

constexpr int kVideoModeSlots = 10;
constexpr int kMaxVideoDevices = 3;

// A mode's bit in passedModes, for 640 x 480 and up.
constexpr std::uint32_t config_ModeBit(int mode)
{
    return 1u << (mode - kMode640x480);
}

struct VideoSettings {
    int terrainDetail = 0; // 0 low to 2 high.
    int objectDetail = 0;
    int textureRes = 0;    // 0 high to 2 low.
    int waterQuality = 0;  // 1 low to 3 high.
    int shadowQuality = 0; // 0 off to 2 high.
    int particleDensity = 0;
    int antialiasMode = 0;
    int bitDepth = 0;
    int foliage = 0;
    int rotorwash = 0;
    int grouping = 0;
};

struct Config {
    // Display and sound.
    int windowed = 0;
    FixedText<32> hw3dName;
    FixedText<36> hw3dGuid;
    std::uint32_t passedModes = 0; // The modes that passed the video test.
    int gameRes = kMode800x600;
    float gamma = 1;
    int noAnim = -1;
    int windowSize = 1;
    int version = 4;
    int turbo = 0;
    int windowsVolume = 255;
    int musicVolume = 255;
    int sfxLevel = 255;
    int dialogueLevel = 255;
    int rotorVolume = 255;
    VideoSettings video{.waterQuality = 1, .antialiasMode = 1, .bitDepth = 32};
    int disableShaders = 0;
    int hudColorIndex = 2;
    int hudDetail = 1;
    int noBlood = 0;
    int noCasings = 0;
    int noSmoke = 0;

    // Controls.
    int crosshairs = 1;
    int crosshairsColor = 2;
    int showGun = 3;
    int picInPic = 0;

    // Multiplayer.
    int mpAttrib = 0x1A06;
    int mpGamePort = 0;
    int mpVonPort = 0;
    int mpUseAltNwPort = 0;
    FixedText<32> loginPassword;
    FixedText<32> gamePassword;
    FixedText<16> squadPassword;
    FixedText<32> gameName = "Untitled";
    FixedText<32> phoneNumber;
    FixedText<32> internetAddress = "0.0.0.0";
    int mpService = 1;
    int mpDifficulty = 0;
    int mpGameType = 0;
    int maxPlayers = 16;
    int dedicated = 0;
    int comPort = 0;
    int baudRate = 0;
    int maxTeamLives = 100;
    int maxKills = 20;
    int teamReq = 0;
    int startDelay = 0;
    int destroyBuild = 0;
    int deathMes = 1;
    int mpFlagReturnTime = 210; // Seconds.
    int replay = 0;
    int timeLimit = 30; // Minutes.
    int kothLimit = 5;  // Minutes.
    int timeout = 0;
    int mpNumTeams = 2;
    int showTags = 0;
    int contest = 0;
    int levelRestricted = 0;
    int minLevel = 0;
    int maxLevel = 0;
    int ping = 1;
    FixedText<32> location;
    int allowCannon = 1;
    int allowHydra = 1;
    int allowStinger = 1;
    int allowHellfire = 1;
    int allowEfams = 1;
    int allowArtillery = 0;
    int allowAutotargeting = 1;

    // Map.
    int mapInfrared = 1;
    int mapIff = 1;
    int mapAwac = 1;

    // System.
    int playerIndex = 0;
    int preemptPff = 0;
    int whichBrowser = 0;
    FixedText<4> country;
    FixedText<16> redPassword;
    FixedText<16> bluePassword;
    FixedText<16> yellowPassword;
    FixedText<16> violetPassword;
    int mpVerbose = 1;
    int playExitCredits = -1;
    int mpNoCharAbilities = 0;
    int mpNoCrossHairSpread = 0;
    int mpNoScopeDrift = 0;
    int mpNoWeaponRecoil = 0;
    int mpGpsIcons = 0;
    int mpWind = 0;
    int mpDroppedWeaponDisappear = 0;
    int mpNoDropWeapons = 0;
    int mpNoRespawnWithPrimary = 0;
    int mpServerGamePort = 0; // 0 is the standard port.
    int mpClientGamePort = 0;
    int altLock = 1;
    int altLockType = 1;
    int dualCpu = 1;
    FixedText<64> gateHost; // The online service's; there is none unless one is set.
    FixedText<64> developerGateHost;
    FixedText<32> gateKey;

    // Not in the file.
    int highestPassedMode = kMode1024x768;
    int joinValue = 5;           // Goes into the player's join information.
    VideoSettings videoDefaults; // The best this card can do: the limits of the options screen.
};

// What is in effect now, which loading the defaults leaves alone.
struct AppliedConfig {
    int deviceNumber = 0;
    float gamma = 1;
    int bitDepth = 0;
    int antialiasMode = 0;
    std::array<bool, kVideoModeSlots> usableModes{};
};

extern Config config_Values;
extern AppliedConfig config_Applied;

void config_SetDefaults();
void config_Load();
int config_ParseLine(const DefTokens* line, int lineNumber);
void config_ClampValues();

// Lists the usable modes, and falls back to one of them when the chosen mode is not.
void config_ValidateGameRes();

// Does nothing before the first load, so that a failed start cannot wipe the settings.
void config_Save();
