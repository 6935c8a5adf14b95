/*
 * Copies the configuration and the current profile into the structures that a game works with,
 * chiefly profile_Options and game_Settings. profile_BuildPlayerInfo runs the steps in an order in
 * which later ones may replace what earlier ones set, such as the player's name and the view
 * flags. It reads net_Session for the network mode, the game type and whether the game is
 * multiplayer, and game_Settings for the mission file, so these have to be set before the call.
 * Changes to the options afterwards need another call to take effect.
 */
#include "frontend/player_info.h"

#include "core/base/memory.h"
#include "core/base/strings.h"
#include "core/files/text_lookup.h"
#include "core/files/text_table.h"
#include "core/settings/config.h"
#include "platform/torvis/torvis.h"
#include "weapons/gunship/stations.h"
#include "world/camera.h"
#include "world/game_settings.h"

#include <algorithm>

GameOptions player_GameOptions;

namespace {

constexpr int kMaxCooperativePlayers = 4;
constexpr int kLockNearest = 4;
constexpr int kLockNearestToSights = 6;

// The view flags set here from showGun are provisional: takeViewAndGunshipOptions replaces them
// for view modes 0 and 1, and only other modes keep them.
void takeDisplayOptions(const Config& config)
{
    PlayerInfo& info = profile_Options;
    player_GameOptions = {
        .noBlood = config.noBlood != 0, .noCasings = config.noCasings != 0, .noSmoke = config.noSmoke != 0};
    info.turbo = config.turbo;
    info.crosshairs = config.crosshairs;
    info.crosshairsColor = config.crosshairsColor;
    info.hudColorIndex = config.hudColorIndex;
    info.hudDetail = config.hudDetail;
    info.picInPic = config.picInPic;
    info.viewFlags = Flags<PlayerViewFlag>(std::uint32_t(config.showGun));
}

void takeInputOptions(const ControlOptions& controls)
{
    PlayerInfo& info = profile_Options;
    profile_TakeControlSwitches(controls);
    // Nonzero if the mouse takes part in flying or in targeting, so a joystick pilot who aims with
    // the mouse counts too.
    info.mouseTargets = (controls.flightDevice | controls.targetDevice) & kMouseDevice;
    info.mouseValue = controls.mouseValue;
    info.mouseSensitivity = controls.mouseSensitivity + kMouseSensitivityBase;
    info.reverseRudder = controls.reverseRudder;
    info.reverseThrottle = controls.reverseThrottle;
    info.hatAsButtons = controls.hatSwitch;
}

void takeIdentity(const Profile& profile)
{
    PlayerInfo& info = profile_Options;
    info.playerIndex = config_Values.playerIndex;
    info.name = profile.name;
    // The face has to be a valid index into kPlayerFaces, which supplies both the appearance and
    // the sex.
    info.appearance = kPlayerFaces[profile.face].appearance;
    info.female = kPlayerFaces[profile.face].female;
    info.weapons = profile.weapons;
    info.radioMacros = profile.radioMacros;
    info.keptValue = profile.keptValue;
    info.sessionValues = profile.sessionValues;
    net_Session.characterClass = profile.characterClass;
    if (profile_Campaign.campaign > 0)
        info.campaignFlags = 0;
}

// Has to follow takeIdentity, because the name from the lobby replaces the profile's name.
void takeLobbyCookies()
{
    PlayerInfo& info = profile_Options;
    // Cleared before the mode is checked, so that cookies from an earlier online game are not sent
    // along in a game of another kind.
    info.privateCookies.length = info.publicCookies.length = 0;
    if (net_Session.networkMode != NetworkMode::OnlineService)
        return;
    // Without a name from the lobby the profile's name stays.
    if (const std::string name = torvis_GetCookieValue("CHAR"); !name.empty())
        info.name = name;
    info.privateCookies.length = torvis_GetCookieBufferData("QJ*", info.privateCookies.data);
    info.publicCookies.length = torvis_GetCookieBufferData("PUB*", info.publicCookies.data);
}

void takeSinglePlayerRules(const SinglePlayerOptions& options)
{
    GameSettings& game = game_Settings;
    game.noCharAbilities = options.noCharAbilities;
    game.noWeaponRecoil = options.noWeaponRecoil;
    game.noCrossHairSpread = options.noCrossHairSpread;
    game.noScopeDrift = options.noScopeDrift;
    game.gpsIcons = options.mapIcons;
    game.wind = WindSetting(options.wind);
    game.noDropWeapons = options.noDropWeapons;
    // Single-player games have fixed attributes, where a multiplayer game takes them from the
    // configuration.
    game.attributes = kSinglePlayerAttributes;
}

void takeMultiplayerRules(const Config& config)
{
    GameSettings& game = game_Settings;
    game.noCharAbilities = config.mpNoCharAbilities;
    game.noWeaponRecoil = config.mpNoWeaponRecoil;
    game.noCrossHairSpread = config.mpNoCrossHairSpread;
    game.noScopeDrift = config.mpNoScopeDrift;
    game.gpsIcons = config.mpGpsIcons;
    game.wind = WindSetting(config.mpWind);
    game.droppedWeaponDisappear = config.mpDroppedWeaponDisappear;
    game.noDropWeapons = config.mpNoDropWeapons;
    game.noRespawnWithPrimary = config.mpNoRespawnWithPrimary;
    game.attributes = Flags<GameAttribute>(std::uint32_t(config.mpAttrib));
}

void takeLimits(const Config& config)
{
    GameSettings& game = game_Settings;
    game.requestedTeam = config.teamReq;
    // A dedicated host occupies a place of its own, so 8 configured players give 9. The
    // cooperative limit is applied to that sum and makes it 4.
    game.maxPlayers = config.maxPlayers + (config.dedicated ? 1 : 0);
    if (net_Session.gameType == GameType::Cooperative)
        game.maxPlayers = std::min(game.maxPlayers, kMaxCooperativePlayers);
    game.useAltPort = config.mpUseAltNwPort;
    game.teamLives = config.maxTeamLives;
    // The configuration marks a game without score limit by another value than the game does, so
    // the marker is translated and other limits pass unchanged.
    game.scoreLimit = config.maxKills == kConfiguredNoScoreLimit ? kNoScoreLimit : config.maxKills;
    game.startDelay = config.startDelay;
    game.deathMessages = config.deathMes;
    game.timeLimit = config.timeLimit;
    game.destroyBuildings = config.destroyBuild;
    game.respawnDelay = config.timeout;
    game.replay = ReplayRule(config.replay);
    game.verbose = config.mpVerbose;
    game.hillLimit = config.kothLimit;
    game.flagReturnTime = config.mpFlagReturnTime;
    game.pingAllowed = config.ping;
    game.teamCount = config.mpNumTeams;
}

void takeSessionTexts(const Config& config)
{
    GameSettings& game = game_Settings;
    game.gameName = config.gameName;
    game.gamePassword = config.gamePassword;
    game.country = config.country;
    game.squadPassword = config.squadPassword.view();
    // The order is blue, red, yellow, violet, which differs from the order of the session flags,
    // where red comes first. The places count here, so a swap would give a team another team's
    // password.
    game.teamPasswords = {config.bluePassword.view(), config.redPassword.view(), config.yellowPassword.view(),
                          config.violetPassword.view()};
}

void takeMissionTitle()
{
    text_FreeMissionTable();
    const std::string_view file = game_Settings.missionFile;
    // Without a mission file no table is loaded, and the title ends up empty.
    const TextTable* texts = file.empty() ? nullptr : textmgr_Load(str_WithExtension(file, "bin"), kMenuTextTag);
    const char* found = textmgr_Find(texts, "Info", "TITLE");
    std::string_view title = found ? found : "";
    // Keeps the first line only: "Dawn\rPart two" becomes "Dawn", and a title without a line end
    // stays whole.
    title = title.substr(0, title.find('\r'));
    profile_Options.missionTitle = title;
    // The display title falls back to the file name, while the mission title above stays empty.
    game_Settings.displayTitle = title.empty() ? file : title;
    // The title points into this table, so the table may be released only after both assignments.
    mem_FreeMem(texts);
}

void takeViewAndGunshipOptions(const ControlOptions& controls)
{
    PlayerInfo& info = profile_Options;
    // There is no branch for mode 2, which keeps the flags from takeDisplayOptions and is shown by
    // the chase camera below.
    if (controls.viewMode == 0)
        info.viewFlags = PlayerViewFlag::Cockpit;
    else if (controls.viewMode == 1)
        info.viewFlags = {PlayerViewFlag::FirstPersonModels, PlayerViewFlag::Cockpit};
    cam_Options.startMode = controls.viewMode == 2 ? CameraMode::Chase : CameraMode::FirstPerson;
    // Mode 0 locks the target nearest to the sights, and any other mode the nearest one.
    info.targetingMode = controls.targetingMode == 0 ? kLockNearestToSights : kLockNearest;
    info.targetFriendlies = controls.targetFriendlies;
    info.slipControl = controls.slipControl;
    info.limitCyclic = controls.limitCyclic;
    info.rotorDamage = controls.rotorDamage;
}

void takeWeaponPermissions(const Config& config)
{
    game_Settings.allowed = {
        .cannon = config.allowCannon != 0,
        .hydra = config.allowHydra != 0,
        .stinger = config.allowStinger != 0,
        .hellfire = config.allowHellfire != 0,
        .efams = config.allowEfams != 0,
        .artillery = config.allowArtillery != 0,
        .autotargeting = config.allowAutotargeting != 0,
    };
    game_Settings.difficulty = Difficulty(config.mpDifficulty);

    // Until the host's settings arrive.
    GunshipPermissions& received = loadout_ReceivedPermissions;
    // Covers the five weapon permissions only; those for artillery and autotargeting are not
    // touched here.
    received.cannon = received.hydra = received.stinger = received.hellfire = received.efams = true;
}

} // namespace

void profile_TakeControlSwitches(const ControlOptions& controls)
{
    PlayerInfo& info = profile_Options;
    info.mouseOn = controls.mouseOn;
    info.joystickOn = controls.joystickOn;
    // Force feedback needs the joystick, so it is off when the joystick is, whatever its own
    // option says.
    info.forceFeedback = controls.joystickOn && controls.forceFeedback;
    info.flipMouse = controls.flipMouse;
    info.flipJoystick = controls.flipJoystick;
    info.throttleOn = controls.throttleOn;
    info.rudderOn = controls.rudderOn;
}

void profile_BuildPlayerInfo()
{
    const Profile& profile = profile_Current();
    takeDisplayOptions(config_Values);
    takeInputOptions(profile.controls);
    takeIdentity(profile);
    takeLobbyCookies();
    // Single-player rules come from the profile, multiplayer rules from the configuration. The
    // limits that follow are taken from the configuration in both cases.
    if (net_Session.multiplayer)
        takeMultiplayerRules(config_Values);
    else
        takeSinglePlayerRules(profile.game);
    takeLimits(config_Values);
    takeSessionTexts(config_Values);
    takeMissionTitle();
    // Has to come after takeDisplayOptions, which would otherwise overwrite the view flags chosen
    // by the view mode.
    takeViewAndGunshipOptions(profile.controls);
    takeWeaponPermissions(config_Values);
}
