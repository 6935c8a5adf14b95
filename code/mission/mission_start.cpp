/*
 * Takes a mission from its file, or from the host of a network game, to the first playable frame,
 * and ends or restarts it. gameloop_StartMission runs the steps in a fixed order: settings, world,
 * models, sounds, weapons and objects, then the players and the closing work. A restart in place
 * goes through the same steps but skips those whose results it keeps. A step that fails pushes the
 * next state itself and returns false, and the start then simply returns. A pending saved game is
 * loaded near the end, over its freshly started mission, and does so by a nested restart.
 */
#include "mission/mission_start.h"

#include "app/game_state.h"
#include "app/shell.h"
#include "audio/audio.h"
#include "audio/music.h"
#include "characters/ai/ai_block.h"
#include "characters/char_attr.h"
#include "characters/nav_nodes.h"
#include "characters/player.h"
#include "characters/wingman_menu.h"
#include "core/base/error_log.h"
#include "core/base/errors.h"
#include "core/base/format.h"
#include "core/base/memory.h"
#include "core/base/random.h"
#include "core/files/def_reader.h"
#include "core/files/file.h"
#include "core/files/scramble.h"
#include "core/files/text_lookup.h"
#include "core/files/text_table.h"
#include "core/input/command_queue.h"
#include "core/input/command_switches.h"
#include "core/input/message_lines.h"
#include "core/input/mouse.h"
#include "core/settings/config.h"
#include "core/settings/program.h"
#include "effects/debris.h"
#include "effects/particles/particle_manager.h"
#include "effects/scars.h"
#include "effects/weather.h"
#include "effects/wind_zones.h"
#include "frontend/front_end.h"
#include "frontend/player_info.h"
#include "frontend/profiles.h"
#include "graphics/brelk/ghw.h"
#include "graphics/brelk/log.h"
#include "graphics/gsys.h"
#include "graphics/hud2d.h"
#include "graphics/ui_palette.h"
#include "graphics/viewport.h"
#include "hud/command_map/command_map.h"
#include "hud/hud_defs.h"
#include "hud/overlays.h"
#include "mission/cinematic/cinematic.h"
#include "mission/commands/command_input.h"
#include "mission/commands/recording.h"
#include "mission/frame_render.h"
#include "mission/level_graphics.h"
#include "mission/loading_screen.h"
#include "mission/save/saved_game.h"
#include "mission/start_passes.h"
#include "mission/triggers.h"
#include "models/animmap.h"
#include "models/model_cache.h"
#include "net/client/client.h"
#include "net/client/requests.h"
#include "net/client/scores.h"
#include "net/round_results.h"
#include "net/server/rules.h"
#include "net/server/seats.h"
#include "net/server/update.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "render/device_loss.h"
#include "render/environment/celestial.h"
#include "render/scene.h"
#include "render/terrain/terrain_loader.h"
#include "weapons/ammodef.h"
#include "weapons/gunship/farp.h"
#include "weapons/powerup.h"
#include "weapons/rounds.h"
#include "weapons/weapon_def.h"
#include "world/camera.h"
#include "world/character_animation.h"
#include "world/draw_types.h"
#include "world/env_settings.h"
#include "world/explosions.h"
#include "world/game_settings.h"
#include "world/game_sound.h"
#include "world/item_def.h"
#include "world/objdata.h"
#include "world/object_store.h"
#include "world/object_update.h"
#include "world/play_state.h"
#include "world/sides.h"
#include "world/sound_emitters.h"
#include "world/terrain/terrain_def.h"

#include <algorithm>

namespace {

// Bits 1 to 5. Bit 0 keeps its value across a spawn.
constexpr Flags<RenderToggle> kTogglesClearedAtSpawn{0x3Eu};
constexpr int kWinningTeam = 1; // The player's, in single player.

// These values outlast a single start: a nested restart reports back through them, and the
// functions at the end of the file read them later.
struct StartState {
    Flags<GameAttribute> attributes; // As they were before the mission could change them.
    bool criticalErrorsShown = false;
    bool restartedInPlace = false; // Looked at once a saved game chosen in the menus is loaded.
} start;

void prepareStart()
{
    Ghw.Log(kLogBreak);
    Ghw.Log("Vevuri_Start()\n");
    sys_PumpMessages();
    mouse_CenterCursor();
    Ghw.SetDeviceCallbacks(gsys_ReleaseDeviceObjects, gsys_RestoreDeviceObjects);
    start.criticalErrorsShown = false;

    // Flushing stays off through the loading, until finishStart turns it on again.
    server_SetFlushEnabled(false);
    server_PumpPackets();
    // Both generators begin each start from the same seeds, so the same draws in the same order
    // give the same numbers.
    math_SeedRand(kMissionSeedA);
    math_SeedRandC(kMissionSeedC);
    hud2d_ResetClip(hud2d_Screen);
}

void takePlayerSettings()
{
    profile_BuildPlayerInfo();
    if (rec_Request.playBack)
        rec_LoadHeader(rec_Request.playbackFile);
    if (rec_Request.record)
        rec_FindFreeName();
    cmd_Switches.friendlyTags = 1;
    // The mask is set ahead of gsys_Init, so that it is in place when that runs.
    gsys_SetCapsMask(config_Values.disableShaders ? kNoShaders : Flags<GraphicsOption>());
    gsys_Init();
    sys_PumpMessages();
}

void clearMissionValues()
{
    // This copy has to be taken before the mission is loaded; gameloop_RestoreAttributes puts it
    // back.
    start.attributes = game_Settings.attributes;
    client_Results = {};
    gameloop_State.missionFlags = 0;
    msg_ClearAll();
    gameloop_State.gameOver = false;
    gameloop_State.timeLeft = kNoTimeLimit;
}

// This only marks the end and pushes the state. The caller still has to leave the start by
// returning.
void leaveForMenus()
{
    gameloop_State.missionEnd = MissionEnd::ToMenus;
    state_Push(&kPostMenuState);
}

// The file is logged once a run, but the player is told at every try, or a second try would lead back without a word.
void refuseDamagedFile(std::string_view fileName, std::string_view problem, std::string_view then)
{
    file_ReportDamaged(fileName, problem);
    // The message box is the second choice, for when the front end reports that it did not tell
    // the player.
    if (!frontend_TellDamagedFiles(then))
        main_MessageBox(str_Format("%s: %s\r\n\r\n%s", fileName, problem, then), kProductTitle,
                        platform::BoxButtons::Ok, platform::BoxIcon::Warning);
    leaveForMenus();
}

// A saved game is loaded over its mission, so that mission has to be started first. False, with the player on the way
// back to the menus, when the saved game cannot be read.
bool takeMissionFromPendingSave()
{
    // pendingSave is above 0 when a saved game has been chosen, -1 once its mission has been taken
    // from the header, and 0 when there is none. The -1 lets a nested restart pass here without
    // reading the header again, while loadPendingSave still sees that there is a state to load.
    if (gameloop_State.pendingSave <= 0)
        return true;
    SaveHeader header;
    if (!save_ReadHeader(gameloop_State.pendingSaveFile, header)) {
        // Without this the next start would try the same damaged file.
        gameloop_State.pendingSave = 0;
        refuseDamagedFile(gameloop_State.pendingSaveFile, "this saved game is damaged",
                          "The game goes back to the menus.");
        return false;
    }
    game_Settings.missionFile = header.missionFile.view();
    profile_Campaign.mission = header.missionIndex;
    gameloop_State.pendingSave = -1;
    return true;
}

void loadMissionTexts()
{
    text_FreeMissionTable();
    const std::string ownTable = str_SetExtension(game_Settings.missionFile, "bin");
    // A table beside the mission file, with the same name, goes before the common one.
    text_Tables.mission = textmgr_Load(file_Exists(ownTable) ? ownTable : "medmssn.bin", kMissionTextTag);
}

MissionSource missionSource()
{
    return gameloop_State.missionIsLoose ? MissionSource::Disk : MissionSource::FileLayer;
}

// The player is told on the loading screen and taken back to the menus, which still work.
bool refuseMission(std::string_view message)
{
    // The result is false in each case, so that the checks below can be written as "done, or
    // refused".
    refuseDamagedFile(game_Settings.missionFile, "it is missing or damaged",
                      str_Format("%s The game goes back to the menus.", message));
    return false;
}

bool checkMissionFile()
{
    return mission_CheckFile(game_Settings.missionFile, missionSource()) ||
           refuseMission("Unable to load mission file!");
}

bool loadMissionFile()
{
    return mission_LoadFile(game_Settings.missionFile, missionSource()) ||
           refuseMission("Error while loading mission file!");
}

// Needs mission_Header filled, by loadAsHost from the file or by the host's answer in
// loadAsClient.
void loadTerrain()
{
    const MissionHeader& header = mission_Header;
    loading_Step(10);
    terrain_ReadDefinition(header.terrainName, header.environmentName);
    // With the flag set the height is joined with the override mark, so a height of 0 still
    // differs from the plain 0 that means no override.
    terrain_Init(header.flags.has(MissionFlag::WaterHeight) ? kWaterHeightOverride | header.waterHeight() : 0,
                 header.flags.has(MissionFlag::Dark));
    scene_ResetLevel();
    loading_Step(25);
    Ghw.SetClearDepth(kFarthestDepth);
}

void setWind(WindSetting setting)
{
    switch (setting) {
    case WindSetting::Mission: weather_SetWind(mission_Header.windDirection, mission_Header.windSpeed); break;
    case WindSetting::Calm: weather_SetWind(0, 0); break;
    case WindSetting::Random: weather_RandomWind(); break;
    }
}

// Serves single player as well as a network host. The file is checked before the terrain is
// loaded, so that a bad mission is refused early, and its objects are loaded after the terrain.
// Packets are pumped between the long steps so that those waiting on the server are not left
// without an answer.
bool loadAsHost()
{
    const PlayerInfo& player = profile_Options;
    if (!net_Session.multiplayer && !gameloop_State.keepWeapons)
        server_ClearCachePlayerWeapons(player.name, player.appearance, player.female, net_Session.characterClass);

    loading_Step(5);
    // An unreadable header becomes an empty one here; turning the mission away is left to
    // checkMissionFile.
    mission_Header = mission_ReadHeader(game_Settings.missionFile).value_or(MissionHeader{});
    loadMissionTexts();
    if (!checkMissionFile())
        return false;
    server_PumpPackets();
    loadTerrain();
    server_PumpPackets();
    setWind(game_Settings.wind);
    loading_Step(20);
    if (!loadMissionFile())
        return false;
    // The limit is counted in pumps: 10 minutes become 10 * kPumpsPerMinute. A limit of 0 leaves
    // the kNoTimeLimit that clearMissionValues has set.
    if (net_Session.multiplayer && net_Session.gameType != GameType::Cooperative && game_Settings.timeLimit != 0)
        gameloop_State.timeLeft = game_Settings.timeLimit * kPumpsPerMinute;
    server_PumpPackets();
    return true;
}

// Loading goes on after Received alone. When the round is over or the wait was abandoned, the
// state to go to has been pushed here, so the caller has just to return.
bool hostAnswered(ClientWait result)
{
    if (result == ClientWait::RoundOver)
        state_Push(&kGameLoopState);
    else if (result == ClientWait::Abandoned)
        leaveForMenus();
    return result == ClientWait::Received;
}

// A client has no use for the mission file: the header and the objects come from the host.
bool loadAsClient()
{
    loading_Step(5);
    // The terrain is named in the mission info, so this wait has to come before loadTerrain.
    if (!hostAnswered(client_WaitMissionInfo()))
        return false;
    loadTerrain();
    loading_Step(20);
    if (!hostAnswered(client_WaitObjectState()))
        return false;
    // The wind comes from the header the host sent, not from this machine's own setting.
    setWind(WindSetting::Mission);
    loadMissionTexts();
    return true;
}

// The header, the terrain and the texts are still those of the first start, so just the file's
// objects are loaded again, into a world that gameloop_RestartInPlace has emptied.
bool reloadInPlace()
{
    if (!checkMissionFile())
        return false;
    setWind(game_Settings.wind);
    scene_ResetLevel();
    server_PumpPackets();
    return loadMissionFile();
}

bool loadWorld(StartMode mode)
{
    // Tested before the network role, so a restart does not wait for a host.
    if (mode == StartMode::Restart)
        return reloadInPlace();
    if (net_Session.isNetworkClient())
        return loadAsClient();
    return loadAsHost();
}

void loadNavigation()
{
    loading_Step(22);
    ainav_Reset();
    loading_Step(24);
    ainav_LoadForMission();
    loading_Step(26);
    ainav_InitPathPools();
    loading_Step(28);
}

// Replaces the values whose flag is set in the header; the others stay as they are. Has to follow
// loadWorld, which provides the header.
void applyHeaderOverrides()
{
    const MissionHeader& header = mission_Header;
    if (header.flags.has(MissionFlag::FogDistance))
        env_Settings.fogDistance = header.fogDistance;
    if (header.flags.has(MissionFlag::FogColour))
        env_Settings.fogColour = header.fogColour;
    if (header.flags.has(MissionFlag::Weather))
        weather_SetType(header.weatherType);
}

void loadModels(StartMode mode)
{
    if (mode == StartMode::Full) {
        loading_Step(30);
        constexpr Flags<ModelFeature> kShaders{ModelFeature::VertexShaders, ModelFeature::PixelShaders};
        model_ResetLevel(config_Values.disableShaders ? kShaders : Flags<ModelFeature>());
    }
    // From here on both modes do the same, since a restart has released the characters'
    // animations.
    model_SetTextureDetail(config_Values.video.textureRes);
    animmap_Init();
    gameloop_EnableItemTypes();
}

void loadSound(StartMode mode)
{
    if (mode == StartMode::Full) {
        sound_LoadMissionBanks("zqldemo.qnf", "czqlnew.qnf");
        item_ResolveSounds();
    }
    // Opened in both modes, because gameloop_RestartInPlace closes the music while the sound banks
    // stay loaded.
    music_Open("mpdemo.SBF", "mpdemo.BIN", "zqlmusic");
    music_SetVolume(config_Values.musicVolume);
    loading_Step(33);
}

// Definitions come before the objects that use them. A restart has to read the ammunition and
// power-up definitions again, as it frees both first.
void loadWeaponsAndObjects()
{
    ammodef_Load("ammo.def");
    loading_Step(34);
    weapon_InitTable();
    weapon_LoadDefs("weapon.def");
    loading_Step(35);
    ai_ResetAll();
    loading_Step(36);
    mission_InitObjects();
    loading_Step(37);
    errlog_Write(str_Format("Weapon Table CRC: %x", weapon_GetTableVersion()));
    // A failure is logged and the start goes on.
    if (powerup_AllocDefs("powerup.def") != 0)
        errlog_Write("Unable to load powerup.def");
    loading_Step(38);
    player_EnableClassSkins();
    loading_Step(39);
}

void resetMissionModules(StartMode mode)
{
    sky_LoadCelestialModels();
    rounds_Clear();
    windzone_Clear();
    hud_Init();
    farp_LoadPositions();
    wingman_LoadDefs();
    debris_Reset();
    weapon_FindScopePoints();
    // A restart has already cleared the scars with scar_Reset and needs no new set.
    if (mode == StartMode::Full) {
        loading_Step(40);
        scar_Init();
    }
}

void prepareObjects()
{
    gameloop_SetObjectLabels();
    gameloop_NumberZoneFaces();
    loading_ServeNetwork();
    gameloop_PrepareHostObjects();
}

void chooseHudColor()
{
    loading_ServeNetwork();
    loading_Step(45);
    // An index from the profile that lies outside the palette takes the nearest end: -3 gives the
    // first colour.
    ui_HudColor = kUiPalette[std::clamp<int>(profile_Options.hudColorIndex, 0, kUiPalette.size() - 1)];
}

void resetMusicVariables()
{
    // Variable 1 comes from the mission and 2 to 4 go back to 0, so that nothing carries over from
    // the mission before.
    music_SetVariable(1, mission_Header.musicValue);
    for (int variable : {2, 3, 4})
        music_SetVariable(variable, 0);
}

void clearVolumesAndScores()
{
    damage_ClearTimedBoxes();
    damage_ClearVolumes();
    damage_ClearVolumes2();
    client_ClearScoreState();
    loading_ServeNetwork();
    overlay_LevelInit();
}

void endOnCriticalErrors()
{
    loading_ShowCriticalErrors();
    // Ten waits of 500 milliseconds keep the list up for about 5 seconds, with messages pumped
    // between them so that the window still answers.
    for (int halfSeconds = 0; halfSeconds < 10; ++halfSeconds) {
        sys_PumpMessages();
        platform::sleep(500);
    }
    // The list is emptied so that the next full start does not count these errors again.
    err_ClearCritical();
    start.criticalErrorsShown = true;
    leaveForMenus();
}

void beginPlay()
{
    if (net_Session.hostPlays)
        client_SendReady();
    loading_Step(95);
    mouse_SetHandler(nullptr);
    // A refused start never gets here, so the ToMenus that leaveForMenus has set stays in force.
    gameloop_State.missionEnd = MissionEnd::Running;
    gameloop_State.flags = {};
    cmd_Switches.quitPrompt = false;
    if (net_Session.hosting) {
        trig_RunStartEvents();
        // The count follows the start events, so that it takes in what they have changed.
        side_CountObjects();
        server_StartMission();
    }
}

void spawnPlayers()
{
    overlay_SetScorePage(0);
    gameloop_State.frameCounter = 0;
    cmd_InitForMission();
    client_ClearStatsCounters();
    server_SpawnPlayers();
    player_initPlayer();
    hud_LoadMfdTextures();
    gameloop_State.flags.clear(GameFlag::ClearedAtSpawn);
    gameloop_State.renderToggles.clear(kTogglesClearedAtSpawn);
    cmap_Init();
    // There may be no player object, and then there is nothing for the camera to follow.
    if (player_State.object)
        cam_Reset();
    cmd_ResetInput();
}

// The player stays hidden until the server hears that it is ready, but must be on the lists from the first.
void buildNeighbourLists()
{
    WorldObject* player = player_State.object;
    // Its spawn protection, given a moment ago, stays.
    if (player)
        player->flags.clear({ObjectFlag::Indoors, ObjectFlag::Inactive});
    obj_InitNeighbourLists();
    if (player)
        player->flags.set(ObjectFlag::Inactive);
}

// Loading restarts the mission in place, and that restart finishes the start: this one has nothing left to do once
// it has happened, whether or not the saved state could then be put back.
bool loadPendingSave()
{
    if (net_Session.multiplayer || gameloop_State.pendingSave == 0)
        return false;
    // Cleared just before the load, so that an earlier restart is not taken for this one. If it is
    // still false afterwards, the load never got as far as restarting, and the caller finishes the
    // start itself.
    start.restartedInPlace = false;
    save_LoadCommand(gameloop_State.pendingSaveFile);
    gameloop_State.pendingSave = 0;
    return start.restartedInPlace;
}

// Loading leaves freed memory resident in both heaps, and the shader compiler holds its own until it is told that no
// programs are coming for a while.
void returnLoadingMemory()
{
    // The compiler lets go first, so that the two calls after it can return its memory as well.
    if (gpu::Device* device = Ghw.GetDevice())
        device->endShaderBurst();
    mem_ReturnFreePages();
    platform::returnFreeMemory();
}

// Prepares the lights, the mission's cinematic and the effects, then takes the loading screen
// down. The views are warmed up after the effects are spawned, so that these are there to be
// drawn.
void finishStart(StartMode mode)
{
    scene_InitEnvironment();
    gameloop_AttachAllLights();
    server_SetFlushEnabled(true);
    server_CountMissionTargets();

    cine_Shutdown();
    cine_StartMission();
    cine_ResetFrameCount();
    cine_Update();
    if (mode == StartMode::Restart)
        cine_SetDialogSkip();

    gameloop_AttachAllEffects();
    effect_SpawnAll();
    // The loading screen stands while the first views are drawn unseen. They build the rest of the programs, which
    // should not come on top of what the loading has left.
    returnLoadingMemory();
    // An ordinary restart has no loading screen and skips this. A restart made by a pending saved
    // game still has the one from the full start, so it warms the views up and takes the screen
    // down.
    if (loading_IsUp())
        gameloop_WarmUpViews();
    loading_Step(100);
    loading_End();
    gameloop_State.firstRender = true;
    if (net_Session.hosting)
        server_FreeLists();
}

} // namespace

void gameloop_Enter()
{
    gameloop_StartMission(StartMode::Full);
}

void gameloop_StartMission(StartMode mode)
{
    const bool full = mode == StartMode::Full;
    prepareStart();
    if (full) {
        takePlayerSettings();
        loading_Begin();
    }
    loading_ResetThrottle();
    client_SetupHostPlayerList();
    loading_Step(1);
    ptcl_Init(kDefinitionKey);
    loading_Step(2);

    clearMissionValues();
    // From here on a false result means that another state is already pending, and returning is
    // enough.
    if (!takeMissionFromPendingSave())
        return;
    server_PumpPackets();
    if (!loadWorld(mode))
        return;
    if (net_Session.gameType == GameType::Flagmatch)
        errlog_Write("Starting flagmatch");
    loadNavigation();
    applyHeaderOverrides();
    loading_ServeNetwork();

    loadModels(mode);
    loadSound(mode);
    loadWeaponsAndObjects();
    resetMissionModules(mode);
    prepareObjects();
    if (full)
        chooseHudColor();
    resetMusicVariables();
    clearVolumesAndScores();
    if (full) {
        gameloop_CreateLevelGraphics();
        if (err_GetCriticalCount() > 0)
            return endOnCriticalErrors();
    }

    beginPlay();
    spawnPlayers();
    buildNeighbourLists();
    // A restart never looks for a pending save, which keeps the nested start from loading it
    // again. A full start whose save has restarted the mission skips finishStart, because the
    // nested start has run it.
    if (!full || !loadPendingSave())
        finishStart(mode);
    // The views warmed up in finishStart came after its own call, so what they freed goes back
    // now.
    returnLoadingMemory();
}

// Takes the running mission down and hands over to gameloop_StartMission. The end events run while
// the world still stands, and the animations are released before mission_ResetWorld clears the
// characters that hold them.
void gameloop_RestartInPlace()
{
    // Tells loadPendingSave, which may be waiting further up the call, that the start has been
    // done over.
    start.restartedInPlace = true;
    gameloop_State.pumpCounter = 0;
    audio_StopAll();
    sound_StopEmitters();
    music_Close();
    gameloop_ConcludeMission();
    for (WorldObject& character : obj_Store.characters.slots)
        if (character.animPlayer)
            animmap_ReleaseCharacter(character);
    mission_ResetWorld();
    ptcl_RemoveAllEffects();
    scar_Reset();
    powerup_FreeDefs();
    ammodef_Free();
    gameloop_StartMission(StartMode::Restart);
}

// The end events go first, since they can still change the mission flags that are copied below.
// The profile is saved after both of its values are set. Campaign flags move on only when the
// player's team has won in single player, so a lost mission leaves them as they were.
void gameloop_ConcludeMission()
{
    if (net_Session.hosting)
        trig_RunEndEvents();
    profile_Current().sessionValues = {!sys_Block.windowed, config_Values.gameRes};
    if (!net_Session.multiplayer && client_Results.winningTeam == kWinningTeam)
        profile_Options.campaignFlags = gameloop_State.missionFlags;
    profile_SavePlayers();
    server_ResetSlotsForNextMission();
}

void gameloop_RestoreAttributes()
{
    game_Settings.attributes = start.attributes;
}

bool gameloop_CriticalErrorsShown()
{
    return start.criticalErrorsShown;
}
