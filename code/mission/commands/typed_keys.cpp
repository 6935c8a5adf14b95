/*
 * Gives a key pressed outside the prompt to the one question or page that is showing.
 * cmd_HandleChar picks that one in a fixed order and returns its answer, so a key that it refuses
 * is not offered to those further down. The helpers return true for a key they have used.
 */
#include "mission/commands/prompt.h"

#include "core/base/strings.h"
#include "core/files/text_lookup.h"
#include "core/input/command_queue.h"
#include "hud/overlays.h"
#include "mission/commands/command_executor.h"
#include "mission/commands/key_help.h"
#include "mission/save/saved_game.h"
#include "net/client/requests.h"
#include "net/server/bans.h"
#include "world/local_player.h"
#include "world/play_state.h"
#include "world/session.h"
#include "world/world_object.h"

namespace {

constexpr int kRestartKey = 'R';

struct AnswerKeys {
    int yes = 'Y';
    int no = 'N';
};

AnswerKeys answerKeys;

// The letter is made upper case to match the key codes, and goes through std::uint8_t so that one
// above 127 does not turn negative. An empty text gives the fallback.
int firstLetterOf(std::string_view textKey, int fallback)
{
    const char letter = *text_Get("Misc", textKey);
    return letter ? std::uint8_t(str_UpperChar(letter)) : fallback;
}

bool isSlotKey(int key)
{
    return key >= '1' && key <= '9';
}

bool isPageKey(int key)
{
    return key == VirtualKey::PageUp || key == VirtualKey::PageDown;
}

bool answerQuitPrompt(int key)
{
    if (key == answerKeys.yes)
        cmd_Execute({CommandId::ExitMission});
    else if (key == answerKeys.no)
        cmd_Switches.quitPrompt = false;
    else if (key == kRestartKey)
        cmd_Queue({CommandId::Restart});
    else
        return false;
    return true;
}

bool chooseSaveSlot(int key)
{
    if (!isSlotKey(key))
        return false;
    // Key '3' gives slot 3. The prompt ends the pause itself, once the name is entered or
    // cancelled.
    prompt_OpenSaveName(key - '0');
    return true;
}

bool chooseLoadSlot(int key)
{
    if (!isSlotKey(key))
        return false;
    // No name is asked for here, so there is no prompt that would end the pause.
    cmd_EndPause();
    save_LoadCommand(save_SlotFileName(key - '0'));
    return true;
}

bool chooseAudioMacro(int key)
{
    constexpr int kMacroOfKeyZero = 10;
    if (!isSlotKey(key) && key != '0')
        return false;
    // Keys 1 to 9 send the macro of the same number, and 0 sends number 10.
    client_SendAudioMacro(key == '0' ? kMacroOfKeyZero : key - '0');
    cmd_Switches.audioMacros = false;
    return true;
}

bool answerMissionResult(int key)
{
    if (key == kRestartKey)
        cmd_Queue({CommandId::Restart});
    else if (key == VirtualKey::Enter)
        gameloop_State.missionEnd = MissionEnd::ToMenus;
    else
        return false;
    return true;
}

bool turnScorePage(int key)
{
    if (!isPageKey(key))
        return false;
    // Chooses the page outright instead of stepping, so pressing the same key again asks for the
    // same page.
    overlay_SetScorePage(key == VirtualKey::PageDown ? 1 : 0);
    return true;
}

bool askToRespawn(int key)
{
    if (key != VirtualKey::Space)
        return false;
    cmd_Queue({CommandId::Restart});
    return true;
}

bool switchStatusView(int key)
{
    if (key != VirtualKey::Enter)
        return false;
    server_ToggleStatusView();
    return true;
}

bool turnTextPage(int key)
{
    if (!isPageKey(key))
        return false;
    const bool down = key == VirtualKey::PageDown;
    // Help goes first when both are showing. With neither, the page keys are refused.
    if (cmd_Switches.help)
        help_ChangePage(down);
    else if (cmd_Switches.objectives == ObjectivesDisplay::Briefing)
        overlay_StepBriefingPage(down ? 1 : -1);
    else
        return false;
    return true;
}

} // namespace

void prompt_LoadAnswerKeys()
{
    // Falls back on fresh defaults and not on the current keys, so no letter of a language loaded
    // earlier stays behind.
    const AnswerKeys defaults;
    answerKeys = {firstLetterOf("STRMISC09", defaults.yes), firstLetterOf("STRMISC10", defaults.no)};
}

bool cmd_HandleChar(int virtualKey)
{
    if (cmd_Switches.quitPrompt)
        return answerQuitPrompt(virtualKey);
    if (cmd_Switches.saveMenu)
        return chooseSaveSlot(virtualKey);
    if (cmd_Switches.loadMenu)
        return chooseLoadSlot(virtualKey);
    if (cmd_Switches.audioMacros)
        return chooseAudioMacro(virtualKey);
    if (gameloop_State.gameOver) {
        // Single-player and cooperative games end with a mission result, the other types with
        // score pages.
        const bool playsMission = !net_Session.multiplayer || net_Session.gameType == GameType::Cooperative;
        return playsMission ? answerMissionResult(virtualKey) : turnScorePage(virtualKey);
    }
    if (net_Session.multiplayer && player_State.object && player_State.object->has(ObjectFlag::Dead))
        return askToRespawn(virtualKey);
    if (cmd_IsServerStatusShown())
        return switchStatusView(virtualKey);
    return turnTextPage(virtualKey);
}
