/*
 * Runs the menus as one state of the game. Entering brings the menu library up if needed, binds
 * the texts to their buffers and shows a screen; each pump ends a frame and tells whether to
 * leave, and exiting takes the library down again. The flags in frontend_State steer this: started
 * guards the library, entered guards the profiles and the intro, and quitMenu ends the state. The
 * remaining functions prepare the settings of the coming game, report damaged files and run other
 * programs.
 */
#include "frontend/front_end.h"

#include "app/game_state.h"
#include "app/shell.h"
#include "app/startup.h"
#include "app/video_test.h"
#include "audio/audio.h"
#include "core/base/errors.h"
#include "core/base/format.h"
#include "core/files/file.h"
#include "core/files/text_table.h"
#include "core/input/command_table.h"
#include "core/settings/config.h"
#include "frontend/callback_table.h"
#include "frontend/key_remap.h"
#include "frontend/lobby_page.h"
#include "frontend/menu_frame.h"
#include "frontend/menu_model.h"
#include "frontend/mnulib/library.h"
#include "frontend/mnulib/menu_file.h"
#include "frontend/mnulib/screens.h"
#include "frontend/mnulib/sounds.h"
#include "frontend/movies.h"
#include "frontend/player_info.h"
#include "frontend/pre_game.h"
#include "frontend/profile_screens.h"
#include "graphics/brelk/ghw.h"
#include "graphics/gsys.h"
#include "graphics/hud2d.h"
#include "graphics/viewport.h"
#include "mission/commands/key_help.h"
#include "models/dynamic_lights.h"
#include "models/env_cube.h"
#include "net/server/seats.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/process.h"
#include "world/game_settings.h"
#include "world/play_state.h"

#include <utility>

FrontEndState frontend_State;
FrontEndTexts frontend_Texts;

namespace {

constexpr std::string_view kStartScreen = "Startup";
constexpr std::size_t kTeamPasswordSize = 12;
constexpr std::size_t kPilotEntrySize = 16;
constexpr std::uint32_t kProgramPollMilliseconds = 50;

// The text shows the buffer itself, so a later write to the buffer appears without binding again.
// The result is null when there is no text to set up further.
MenuText* bindEditable(std::string_view textName, MenuTextBuffer buffer)
{
    return menu_BindTextBuffer(textName, buffer, frontend_EndTextEntry, frontend_EndTextEntry);
}

void bindPassword(std::string_view textName, MenuTextBuffer buffer)
{
    if (MenuText* text = bindEditable(textName, buffer))
        text->masked = true;
}

void bindConfigurationTexts()
{
    Config& config = config_Values;
    bindEditable("mpgamename", config.gameName);
    bindPassword("mppw", config.gamePassword);
    bindEditable("mplocation", config.location);
    bindPassword("blue_pwd", {config.bluePassword, kTeamPasswordSize});
    bindPassword("red_pwd", {config.redPassword, kTeamPasswordSize});
    bindPassword("team_pwd", {config.squadPassword, kTeamPasswordSize});
}

void bindOptionTexts()
{
    FrontEndTexts& texts = frontend_Texts;
    bindEditable("TXTCOMP_MVOL", texts.mainVolume);
    bindEditable("TXTCOMP_MVOLA", texts.mainVolume);
    bindEditable("tCOMPSoundFXVol", texts.effectsVolume);
    bindEditable("tCOMPMusicVol", texts.musicVolume);
    bindEditable("tCOMPDialogVol", texts.dialogueVolume);
    bindEditable("tCOMPRotorVol", texts.rotorVolume);
    bindEditable("tCOMPScopeSense", texts.scopeSensitivity);
    // The size given here limits the entry to 16, although pilotLine has room for 128.
    bindEditable("tCOMP_Pilot", {texts.pilotLine, kPilotEntrySize});
    menu_BindTextCopy("tCOMP_Version", main_State.shortVersion);
    // The texts are numbered from 0 in the order of profile_Players, so tCP_Tab0 edits the first
    // profile's name.
    for (int i = 0; Profile & profile : profile_Players)
        bindEditable(str_Format("tCP_Tab%d", i++), profile.name);
}

void bindMultiplayerTexts()
{
    FrontEndTexts& texts = frontend_Texts;
    bindEditable("tGameStatusLbl", pregame_Status.label);
    bindEditable("tGameStatus", pregame_Status.status);
    menu_BindTextBuffer("TXTHOST_Status", texts.hostStatus);
    menu_BindTextBuffer("TXTMP_PlayerLimit", texts.playerLimit);
    menu_BindTextBuffer("TXTMP_TimeLimit", texts.timeLimit);
    menu_BindTextBuffer("TXTMP_ScoreLimit", texts.scoreLimit);

    // Without the heading in the menu files the status starts out empty.
    const MenuString* heading = menu_FindString("MP_STATUS_STRING");
    texts.searchStatus = heading ? str_Format("%s %s", heading->text, menu_GetString("MP_STATUS_NOTHING")) : "";
    menu_BindTextBuffer("TXTMP_SearchStat", texts.searchStatus);
}

// Without its first screen the menus show nothing but black, and nothing would answer a key.
void showFirstScreen()
{
    if (!menu_HasScreen(kStartScreen)) {
        file_ReportDamaged(kFrontendMenuFile, "it has no first screen");
        // The box with the damage reports already carries the closing sentence. The plain box
        // appears only when there was no report to show.
        if (!frontend_TellDamagedFiles("Without its menus the game cannot go on, and ends."))
            main_MessageBox("The menus cannot be shown, and the game ends.", kProductTitle);
        // Pushing a null state leaves the game with nothing to run next, and quitMenu makes the
        // pump end this one.
        state_Push(nullptr);
        frontend_State.quitMenu = true;
        return;
    }
    // The exchange clears the flag, so the return happens once and the next entry starts at the
    // first screen again.
    if (!std::exchange(frontend_State.returnToRecorded, false))
        return menu_ActivateScreen(kStartScreen, frontend_State.screenItemCount);
    // The history is cut back first, because the screen to show is then read from its new top.
    state_SetHistoryTop(frontend_State.recordedHistoryIndex);
    menu_ActivateScreen(state_GetHistoryMenu(state_GetHistoryTop()), frontend_State.screenItemCount);
}

// The lights and the mouse hook set up here are undone in frontend_StopMenus, so the two must be
// changed together.
void prepareGraphics()
{
    gsys_Init();
    gsys_SetViewport(0, 0, hud2d_Screen.width, hud2d_Screen.height);
    gsys_SetFog(0, 0, SceneFog::Linear);
    gsys_SetFogColor(0xFFFFFF);
    gsys_EnableFog();
    dynlight_Init();
    menu3di_HookMouse();
}

} // namespace

void mainmenu_Enter()
{
    frontend_State.quitMenu = false;
    frontend_State.updaterRunning = false;
    // Either flag being down leads to a start. If the library is up but entered is false,
    // frontend_RestartMenus returns at once and only the profiles and the intro are dealt with.
    if (!frontend_State.entered || !frontend_State.started)
        frontend_StartMenus();
    Ghw.SetDeviceCallbacks(menu3di_ReleaseDeviceObjects, menu3di_RestoreDeviceObjects);
    // Binding needs the texts that the menu file brings, so it follows the start, and it comes
    // before the first screen so that the screen finds its values.
    bindConfigurationTexts();
    bindOptionTexts();
    profile_BindStatisticsTexts();
    bindMultiplayerTexts();
    frontend_StartMusic();
    showFirstScreen();
}

bool mainmenu_Pump()
{
    // A quit asked for during a mission passes straight through the menus and ends the program.
    if (gameloop_State.missionEnd == MissionEnd::QuitProgram) {
        state_Push(nullptr);
        return true;
    }
    frontend_TellDamagedFiles();
    // The frame is ended first. With the operands swapped, a set quitMenu would skip the end of a
    // frame that mainmenu_Render has begun.
    return frontend_EndFrame() || frontend_State.quitMenu;
}

void mainmenu_Render()
{
    frontend_BeginFrame();
}

void mainmenu_Exit()
{
    menu_DeactivateScreen(kStartScreen);
    frontend_StopMenus();
}

void frontend_StartMenus()
{
    frontend_RestartMenus();
    // The profiles must be loaded before the current one is asked below whether it wants the
    // intro.
    profile_LoadPlayers();
    frontend_State.entered = true;
    config_Values.videoDefaults = vid_GetDefaults();
    frontend_State.introAvailable = platform::fileExists(str_Format("%s\\%s", main_SetupFolder(), kIntroMovie));
    // A return to a recorded screen skips the intro. The flag is still set here, since
    // showFirstScreen clears it only later.
    if (frontend_State.introAvailable && profile_Current().playIntro == 1 && !frontend_State.returnToRecorded)
        frontend_PlayMovie(kIntroMovie);
}

bool frontend_RestartMenus()
{
    if (frontend_State.started)
        return true;
    lobby_CreateMutex();
    // Drops keys typed before the menus were up, which would otherwise act on the first screen.
    kbd_FlushQueue();
    // Loaded once and kept: frontend_StopMenus does not release the texts, so a restart uses them
    // again.
    if (!frontend_State.texts)
        frontend_State.texts = textmgr_Load("game.bin", kMenuTextTag);
    mouse_HideCursor();
    prepareGraphics();
    menu_InitLibrary(hud2d_Screen.width, hud2d_Screen.height);
    menu_SetSoundCallback(frontend_PlayMenuSound);
    menu_LoadResourceFile(kFrontendMenuFile);
    menu_BindCallbacks(frontend_GetCallbacks());
    frontend_State.started = true;
    return true;
}

void frontend_StopMenus()
{
    // A second stop does nothing, so mainmenu_Exit may follow a stop made elsewhere.
    if (!std::exchange(frontend_State.started, false))
        return;
    audio_StopAll();
    frontend_StopMusic();
    lobby_CloseMutex();
    // From here on, pointers to buttons, texts and windows of the library must not be used.
    menu_DestroyAll();
    dynlight_Shutdown();
    gsys_ReleaseEnvCubes();
    menu3di_UnhookMouse();
}

void frontend_RecordReturnMenu()
{
    frontend_State.recordedHistoryIndex = state_GetHistoryTop();
}

void frontend_ReenterMenus()
{
    // Clearing entered sends mainmenu_Enter through the whole start, and returnToRecorded makes it
    // skip the intro and pick the recorded screen. Both must be set before the call.
    frontend_State.entered = false;
    frontend_State.returnToRecorded = true;
    frontend_RecordReturnMenu();
    mainmenu_Enter();
}

bool frontend_TellDamagedFiles(std::string_view then)
{
    // Taking the reports empties the list, so each is told once and the call on every pump
    // normally finds nothing.
    const std::vector<std::string> reports = file_TakeDamageReports();
    if (reports.empty())
        return false;
    std::string text = "Some of the game's files are missing, damaged or could not be written:\r\n";
    for (const std::string& report : reports)
        text += str_Format("\r\n%s", report);
    if (!then.empty())
        text += str_Format("\r\n\r\n%s", then);
    main_MessageBox(text, kProductTitle, platform::BoxButtons::Ok, platform::BoxIcon::Warning);
    return true;
}

std::string frontend_TextOrMissing(const TextTable* table, std::string_view section, std::string_view key)
{
    const char* text = textmgr_Find(table, section, key);
    return text ? text : str_Format("??%s??", key);
}

void frontend_PrepareGame()
{
    profile_Options.playerIndex = config_Values.playerIndex;
    profile_Options.altLock = config_Values.altLock;
    profile_Options.altLockType = config_Values.altLockType;
    net_Session.networkMode = NetworkMode(config_Values.mpService);
    // Only the host of a multiplayer game can be dedicated. With dedicated set, a client or a
    // single player still plays.
    net_Session.hostPlays = !(net_Session.isMultiplayerHost() && config_Values.dedicated);
    profile_TakeControlSwitches(profile_Current().controls);
    gameloop_State.keepWeapons = false;
    keys_ApplyBindings();
    // Comes last, so that it works on the command table with the player's bindings already written
    // into it.
    cmd_InitTable();
}

void frontend_ChooseSinglePlayer()
{
    // A lone player counts as the host of a cooperative game with one seat.
    net_Session.multiplayer = false;
    net_Session.hosting = true;
    net_Session.hostPlays = true;
    net_Session.updateRate = 1;
    net_Session.gameType = GameType::Cooperative;
    game_Settings.maxPlayers = 1;
    server_ApplyCharAbilityOptions();
}

void frontend_LeaveForGame()
{
    state_Push(&kGameLoopState);
    frontend_State.quitMenu = true;
}

bool frontend_RunProgram(std::span<const std::string> arguments, bool wait, int* exitCode, std::string_view outputFile)
{
    const std::optional<platform::Process> process = platform::startProcess(arguments, outputFile);
    // A program that did not start skips the loop, and the result is false.
    while (process && wait) {
        sys_PumpMessages();
        // Leaves the program running. The exit code stays as the caller set it, and the result is
        // still true because the program did start.
        if (sys_Block.windowDestroyed)
            break;
        if (const std::optional<int> code = platform::pollProcess(*process)) {
            if (exitCode)
                *exitCode = *code;
            break;
        }
        platform::sleep(kProgramPollMilliseconds);
    }
    return process.has_value();
}
