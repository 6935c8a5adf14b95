/*
 * Opens a multiplayer session step by step, or lets a single-player game straight through. The
 * premenu functions run as a program state and carry pregame_Status forward by at most one stage a
 * pump, while initPreGame, pumpPreGame and preAccept serve the menu screen that shows the same
 * status. The two sides do not call each other: one leaves a command in pregame_Status, and the
 * other takes it out as it obeys. An error overrides the waiting command and ends the state at the
 * next premenu_Pump.
 */
#include "frontend/pre_game.h"

#include "app/game_state.h"
#include "app/shell.h"
#include "core/files/text_lookup.h"
#include "core/settings/config.h"
#include "frontend/front_end.h"
#include "frontend/menu_frame.h"
#include "frontend/mnulib/screens.h"
#include "frontend/multiplayer_screens.h"
#include "frontend/multiplayer_session.h"
#include "frontend/post_game.h"
#include "net/client/client.h"
#include "net/messages/session_messages.h"
#include "net/provider.h"
#include "net/server/seats.h"
#include "platform/clock.h"

#include <utility>

PreGameStatus pregame_Status;

namespace {

constexpr std::uint32_t kOnlineSearchMilliseconds = 20'000;

// Matched against the integer value of JoinResult. An answer that is not listed gets CVUNKNOWN in
// showRefusal.
constexpr struct {
    int answer;
    const char* key;
} kRefusals[] = {
    {-2, "CVOLDVERSION"},     {-5, "CVNEWVERSION"},     {-6, "CVBADBUILD"},     {-7, "CVBADSPASS"},
    {-8, "CVBANNED"},         {-9, "CVCLOSED"},         {-10, "CVSTATSERVER"},  {-11, "CVUSERONLINE"},
    {-12, "CVNOLOGIN"},       {-13, "CVLOGINMISMATCH"}, {-14, "CVNOCHARACTER"}, {-15, "CVBADRANK"},
    {-16, "CVSTATCLIENTERR"}, {-17, "CVSTATSYASNO"},    {-18, "CVBADLOAD"},
};

void showStatus(std::string_view section, std::string_view key)
{
    pregame_Status.status = frontend_TextOrMissing(text_Tables.errors, section, key);
}

void showProgress(std::string_view key)
{
    showStatus("Generic Strings", key);
}

void failGenerally(PreGameError error, std::string_view key)
{
    showStatus("Generic Error Strings", key);
    pregame_Status.error = error;
}

// A host has nobody to ask, so success skips AwaitAnswer. On failure the stage stays at Host, and
// the error set here ends the state at the next pump.
void host()
{
    constexpr PreGameError kError = PreGameError::HostingFailedOrAbandoned;
    switch (mp_HostSession()) {
    case HostResult::Hosted: pregame_Status.stage = PreGameStage::Connected; break;
    case HostResult::NoConnection: failGenerally(kError, "STRE_NOINITPRO"); break;
    case HostResult::NoSession: failGenerally(kError, "STRE_CANTHOST"); break;
    case HostResult::NoPlayer: failGenerally(kError, "STRE_NOCREATEHOST"); break;
    case HostResult::NoGate: pregame_Fail(kError, "CVUNKNOWN"); break;
    }
}

// The lobby has named the host; its session still has to be asked for.
bool findOnlineSession()
{
    const std::uint32_t start = platform::tickCount();
    if (!client_OpenConnection(NetworkMode::OnlineService, client_JoinFields.serverAddress,
                               std::uint16_t(str_ToInt(client_JoinFields.serverPort)))) {
        failGenerally(PreGameError::JoinFailed, "STRE_NOINITPRO");
        return false;
    }
    // A session left from an earlier search would end the loop below before its first wait, and
    // would then be the one joined.
    net_ClearSessionList();
    // The whole search happens inside one pump, so pregame_PumpCancelled has to serve the window
    // on each turn. The request is repeated until at least one session is listed.
    for (net_EnumSessions(); net_Provider.sessions.empty(); net_EnumSessions()) {
        if (pregame_PumpCancelled() || platform::tickCount() - start > kOnlineSearchMilliseconds) {
            pregame_Fail(PreGameError::JoinFailed, "CVNWTIMEOUT");
            return false;
        }
        platform::sleep(1);
    }
    mp_SetJoinSessionIndex(0);
    return true;
}

void join()
{
    showProgress("PRE_JOININGSESSION");
    // A plain return leaves the stage at Join, so the next pump tries again unless an error has
    // been set by then.
    if ((net_Session.networkMode == NetworkMode::OnlineService && !findOnlineSession()) || !mp_JoinSession())
        return;
    pregame_Status.stage = PreGameStage::AwaitAnswer;
    client_SendJoinRequest();
}

void showRefusal(JoinResult answer)
{
    // The refused password is forgotten, so that a later attempt does not start with it again.
    if (answer == JoinResult::WrongSquadPassword) {
        config_Values.squadPassword.clear();
        pregame_Status.needTeamPassword = false;
    }
    for (const auto& refusal : kRefusals)
        if (refusal.answer == int(answer))
            return pregame_Fail(PreGameError::JoinFailed, refusal.key);
    pregame_Fail(PreGameError::JoinFailed, "CVUNKNOWN");
}

void awaitAnswer()
{
    showProgress("PRE_VERIFYING");
    // Tested before the poll, so a cancel wins over an answer that arrives in the same pump.
    if (pregame_PumpCancelled() || server_State.sessionEnded)
        return pregame_Fail(PreGameError::HostingFailedOrAbandoned, "CVUNKNOWNJOIN");
    const JoinResult answer = client_PollJoinAnswer();
    // A pending answer changes nothing, and the stage is simply visited again at the next pump.
    if (answer == JoinResult::Accepted)
        pregame_Status.stage = PreGameStage::Connected;
    else if (answer != JoinResult::Pending)
        showRefusal(answer);
}

void advanceStage()
{
    PreGameStatus& status = pregame_Status;
    switch (status.stage) {
    case PreGameStage::Start:
        status.stage = net_Session.hosting ? PreGameStage::Host : PreGameStage::Join;
        // These flags describe the host's session, so a joining player starts without any.
        if (!net_Session.hosting)
            status.sessionFlags = {};
        break;
    case PreGameStage::Host: host(); break;
    case PreGameStage::Join: join(); break;
    case PreGameStage::AwaitAnswer: awaitAnswer(); break;
    case PreGameStage::Connected:
        // The command is obeyed at the top of the next pump, which ends the state.
        showProgress("PRE_CONNECTED");
        status.command = PreGameCommand::EnterGame;
        break;
    }
}

void returnToMenus()
{
    frontend_State.returnToRecorded = true;
    if (frontend_RestartMenusOrQuit())
        state_Push(&kMainMenuState);
}

// True when the command ends the state.
bool obey(PreGameCommand command)
{
    if (command == PreGameCommand::CloseAndReturn) {
        // The next attempt has to begin from the start, as the connection that the stage stood for
        // is closed here.
        pregame_Status.stage = PreGameStage::Start;
        mp_RestartLoopback();
        returnToMenus();
    } else if (command == PreGameCommand::Return) {
        // Unlike CloseAndReturn, this keeps the connection and the stage, so that the state can
        // resume where it stopped once the player has filled in what was missing.
        returnToMenus();
    } else if (command == PreGameCommand::EnterGame) {
        frontend_LeaveForGame();
    } else {
        // None and EnterPreMenu end up here; both just let the stages go on.
        return false;
    }
    return true;
}

void beginAttempt()
{
    PreGameStatus& status = pregame_Status;
    const std::string_view title = net_Session.hosting ? "HOSTING_GAME_TITLE" : "JOINING_GAME_TITLE";
    // Saved across the reset below, because the session was chosen before this attempt began.
    const int joinIndex = status.joinIndex;
    status = {};
    // Coming back to the screen within the same attempt, for instance for a password, must not
    // reset the status again; initPreGame tests this flag.
    status.screenSetUp = true;
    status.joinIndex = joinIndex;
    status.label = menu_GetString(title, title);
    showProgress(net_Session.hosting ? "PRE_STARTINGSESSION" : "PRE_JOININGSESSION");
    frontend_RecordReturnMenu();
    status.command = PreGameCommand::EnterPreMenu;
}

void showWindowIf(bool needed, std::string_view window)
{
    needed ? menu_ShowWindow(window) : menu_HideWindow(window);
}

} // namespace

void pregame_Fail(PreGameError error, std::string_view key)
{
    showStatus("MP Errors", key);
    pregame_Status.error = error;
}

bool pregame_PumpCancelled()
{
    sys_PumpMessages();
    // A key is taken from the queue by this test, so one other than Escape is used up during a
    // wait.
    return sys_Block.windowDestroyed || kbd_PopKey().key == VirtualKey::Escape;
}

void premenu_Enter()
{
    frontend_StopMusic();
    frontend_PrepareGame();
    // Single player has no session to open, so the first pump finds EnterGame and leaves at once.
    if (!net_Session.multiplayer) {
        pregame_Status.stage = PreGameStage::Start;
        pregame_Status.command = PreGameCommand::EnterGame;
    }
}

bool premenu_Pump()
{
    PreGameStatus& status = pregame_Status;
    if (status.error != PreGameError::None)
        status.command =
            status.error == PreGameError::PasswordMissing ? PreGameCommand::Return : PreGameCommand::CloseAndReturn;
    // The command is emptied before it is obeyed, so it cannot run twice. A state that is already
    // pending ends this one too.
    if (obey(std::exchange(status.command, PreGameCommand::None)) || state_GetPending())
        return true;

    advanceStage();
    if (!sys_Block.windowDestroyed)
        return false;
    frontend_StopMenus();
    state_Push(nullptr);
    return true;
}

void initPreGame(const MenuScreenItem&)
{
    PreGameStatus& status = pregame_Status;
    if (!status.screenSetUp)
        beginAttempt();
    status.error = PreGameError::None;
    showWindowIf(status.needGamePassword, "wPREGAMEPASSWORD");
    showWindowIf(status.needTeamPreference, "wPREGAMETEAMPREF");
    showWindowIf(status.needTeamPassword, "wPRETEAMPASSWORD");
}

void pumpPreGame()
{
    // A command that this screen does not handle is dropped here as well.
    const PreGameCommand command = std::exchange(pregame_Status.command, PreGameCommand::None);
    if (command == PreGameCommand::CloseAndReturn) {
        state_Back();
    } else if (command == PreGameCommand::EnterPreMenu) {
        state_Push(&kPreMenuState);
        frontend_State.quitMenu = true;
    }
}

bool preAccept(MenuButton& button, int parameter)
{
    PreGameStatus& status = pregame_Status;
    if (parameter == kMenuRefresh) {
        mp_EnableButton(button, status.needGamePassword || status.needTeamPassword || status.needTeamPreference);
    } else {
        // Pressing the button settles the team preference; the password flags are left as they
        // are.
        status.needTeamPreference = false;
        status.command = PreGameCommand::EnterPreMenu;
    }
    return false;
}
