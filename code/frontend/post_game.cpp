/*
 * Decides in a single pump what follows a mission. The recorded mission end and the replay rule
 * choose between ending the program, going on to the next hosted game through the pre-game state,
 * and restarting the menus. The way to the menus also closes the session and clears the network
 * flags, so everything that asks whether this was a multiplayer game has to run before that reset.
 */
#include "frontend/post_game.h"

#include "app/game_state.h"
#include "audio/music.h"
#include "core/base/errors.h"
#include "core/files/text_lookup.h"
#include "core/settings/config.h"
#include "frontend/front_end.h"
#include "frontend/menu_frame.h"
#include "frontend/pre_game.h"
#include "net/client/client.h"
#include "net/provider.h"
#include "net/server/lobby_report.h"
#include "net/server/rules.h"
#include "net/server/seats.h"
#include "world/game_settings.h"
#include "world/play_state.h"

namespace {

// The menu music's script reads how the mission ended.
constexpr int kMusicOutcomeVariable = 2;
constexpr int kMusicAfterOtherEnd = 1;
constexpr int kMusicAfterReturn = 2;

bool hostPlaysOn()
{
    return net_Session.isMultiplayerHost() &&
           (game_Settings.replay == ReplayRule::SameMission || game_Settings.replay == ReplayRule::NextMission);
}

void startNextHostedGame()
{
    // SameMission leaves missionFile as it is; only NextMission moves the rotation on.
    if (game_Settings.replay == ReplayRule::NextMission)
        rotation_Next(game_Settings.missionFile);
    // The pre-game state resumes at the stage in pregame_Status. While that is still Connected
    // from the opening of the session, it leaves for the game without hosting anew.
    pregame_Status.command = PreGameCommand::EnterPreMenu;
    state_Push(&kPreMenuState);
}

void returnToMenus(MissionEnd end)
{
    if (!frontend_RestartMenusOrQuit())
        return;
    frontend_StartMusic();
    // Has to come before mp_ResetNetwork, which clears the flag tested here.
    if (!net_Session.multiplayer)
        music_SetVariable(kMusicOutcomeVariable, end == MissionEnd::ToMenus ? kMusicAfterReturn : kMusicAfterOtherEnd);
    mp_ResetNetwork();
    pregame_Status.command = PreGameCommand::CloseAndReturn;
    frontend_State.returnToRecorded = true;
    state_Push(&kMainMenuState);
}

} // namespace

bool postmenu_Pump()
{
    const MissionEnd end = gameloop_State.missionEnd;
    if (end == MissionEnd::ClockCheckFailed)
        main_ShowError({}, frontend_TextOrMissing(text_Tables.errors, "Generic Error Strings", "STRE_SYSTEM"));

    // A game over comes from a host that has decided that no mission follows (the last game, or no replay), so it goes
    // back to the menus even where the replay setting would play on.
    if (end == MissionEnd::QuitProgram || end == MissionEnd::ClockCheckFailed)
        state_Push(nullptr);
    else if (end != MissionEnd::ToMenus && end != MissionEnd::GameOver && hostPlaysOn())
        startNextHostedGame();
    else
        returnToMenus(end);
    return true;
}

void mp_ResetNetwork()
{
    server_ReportToLobby(true);
    net_Session.multiplayer = false;
    net_Session.networkMode = NetworkMode(config_Values.mpService);
    net_Session.hosting = false;
    net_Session.hostPlays = false;
    net_Session.gameType = GameType::Cooperative;
    game_Settings.maxPlayers = 0;
    mp_RestartLoopback();
}

void mp_RestartLoopback()
{
    // Both ends are closed before the session and the transport beneath them, and the fresh server
    // and client start only when nothing of the old session is left.
    server_Close();
    client_Close();
    net_ClearSessionList();
    net_CloseSession();
    net_CloseTCPIP();
    server_Init();
    client_Reset();
}

bool frontend_RestartMenusOrQuit()
{
    if (frontend_RestartMenus())
        return true;
    main_ShowError("Menu init error", "MNU_POST: Unable to initialize menu system");
    state_Push(nullptr);
    return false;
}
