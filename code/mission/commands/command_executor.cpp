/*
 * Decides whether a command may run now, then carries it out. cmd_Execute first asks isRefused,
 * which weighs the flags of the command's row against death, countdown, pause and the end of the
 * game. A command that passes goes down kHandlers until one function returns true. The input
 * handlers and the player's item stand at the head of that list, so they can take a command before
 * the switches here see it. The effects land mostly in shared state such as gameloop_State,
 * cmd_Switches and profile_Options, or go out as calls to the client and server code.
 */
#include "mission/commands/command_executor.h"

#include "app/glue.h"
#include "characters/ai/state_machine.h"
#include "characters/player.h"
#include "core/base/format.h"
#include "core/base/text_macros.h"
#include "core/files/def_reader.h"
#include "core/files/text_lookup.h"
#include "core/input/command_queue.h"
#include "core/input/command_table.h"
#include "core/input/keyboard.h"
#include "core/input/message_lines.h"
#include "core/settings/switches.h"
#include "effects/particles/particle_manager.h"
#include "graphics/ui_palette.h"
#include "hud/hud_defs.h"
#include "hud/overlays.h"
#include "mission/commands/console.h"
#include "mission/commands/prompt.h"
#include "mission/commands/view_commands.h"
#include "mission/dialogue.h"
#include "mission/game_loop.h"
#include "mission/screenshot.h"
#include "models/model_draw.h"
#include "net/client/requests.h"
#include "net/client/scores.h"
#include "net/server/bans.h"
#include "net/server/rules.h"
#include "net/server/update.h"
#include "world/carrying.h"
#include "world/game_settings.h"
#include "world/item_def.h"
#include "world/player_options.h"
#include "world/sound_emitters.h"
#include "world/world_object.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kPromptLength = 60;

// Returns the new state, not the old one, so that a caller can act on the change at once:
// togglePause stops the sounds only when the result is true.
bool toggle(bool& on)
{
    return on = !on;
}

bool isPlayerDead()
{
    // With no player object the answer is false, so the guards against a dead player let the
    // command through.
    return player_State.object && player_State.object->has(ObjectFlag::Dead);
}

// The step for commands that cycle through a list: 1 forwards, -1 when the command is reversed.
int directionOf(const Command& command)
{
    return command.reverse ? -1 : 1;
}

void announce(std::string_view textKey)
{
    msg_AddLine(text_Get("Misc", textKey));
}

bool isRefused(const Command& command)
{
    CommandDef* row = cmd_HomeRow(command.id);
    // Without a row there are no flags to test, so nothing holds the command back.
    if (!row)
        return false;
    const bool guarded = row->flags.has(CommandFlag::Guarded);
    // Tested before the flags are touched, so a guarded command from a dead player leaves its row
    // as it was.
    if (guarded && isPlayerDead())
        return true;
    // This changes the row itself and not just this one decision. The flag stays clear for later
    // commands until something sets it again, and the countdown test that follows no longer stops
    // these commands.
    if (command.id == CommandId::ToggleEngine || row->category == CommandCategory::ArmingMenu)
        row->flags.clear(CommandFlag::NotInCountdown);
    if (row->flags.has(CommandFlag::NotInCountdown) && client_GetStartCountdown())
        return true;
    if (guarded && gameloop_State.paused)
        return true;
    // After the end of the game a guarded command still passes in single player if its third
    // number is kGeneratedCommand. In multiplayer that mark makes no difference.
    if (guarded && gameloop_State.gameOver && (net_Session.multiplayer || command.third != kGeneratedCommand))
        return true;
    return row->flags.has(CommandFlag::SinglePlayerOnly) && net_Session.multiplayer;
}

bool offerToPlayer(const Command& command)
{
    // The object, its item and the item's function may each be absent. The command then counts as
    // not taken and moves on to the next handler.
    const WorldObject* player = player_State.object;
    return player && player->item && player->item->handleCommand && player->item->handleCommand(command);
}

// Closes the first of the things that may be open; with none open it asks whether to quit.
void escape()
{
    // The pause is tested first because cmd_EndPause also closes the save and load menus, which
    // openSlotMenu opens together with a pause. One press thus leaves the whole menu.
    if (gameloop_State.paused) {
        cmd_EndPause();
        return;
    }
    CommandSwitches& open = cmd_Switches;
    for (bool* screen :
         {&open.audioMacros, &open.saveMenu, &open.loadMenu, &open.messageLog, &open.quitPrompt, &open.help}) {
        // The exchange clears the flag and reports its old value in one step, so one press closes
        // one screen. With the message log and the help both open, the first press closes the log
        // and the second the help. The quit prompt is in the list too, so a second Escape
        // withdraws the question.
        if (std::exchange(*screen, false))
            return;
    }
    // Only the briefing is closed here. The conditions display stays on and lets Escape fall
    // through to the maps and the quit prompt.
    if (open.objectives == ObjectivesDisplay::Briefing)
        open.objectives = ObjectivesDisplay::Off;
    else if (open.fullMap)
        open.fullMap = false;
    else if (gameloop_State.commandMapOpen && !client_GetStartCountdown())
        gameloop_ToggleCommandMap();
    else
        open.quitPrompt = true;
}

void togglePause()
{
    // The slot menus set the pause themselves. Toggling it under an open menu would clear paused
    // while the menu and the frozen flag stayed on.
    if (net_Session.multiplayer || cmd_Switches.saveMenu || cmd_Switches.loadMenu)
        return;
    cmd_Switches.quitPrompt = false;
    // Drops the key presses still waiting, so that those made before the change are not acted on
    // after it.
    kbd_FlushQueue();
    if (toggle(gameloop_State.paused))
        sound_StopAll();
}

void openSlotMenu(bool& menu)
{
    if (net_Session.multiplayer)
        return;
    cmd_EndPause(); // Closes the other menu.
    menu = true;
    // A slot menu sets both flags, a plain pause only this one. While it is set, isRefused turns
    // away the guarded commands.
    gameloop_State.paused = true;
    gameloop_State.frozen = true;
}

void requestRestart()
{
    // The frozen flag tells a restart out of a slot menu from one out of play, as togglePause does
    // not set it. The queued command comes on top of the steps below, which run in both cases.
    if (gameloop_State.frozen)
        cmd_Queue({CommandId::RestartFromMenu});
    dlg_Clear();
    cmd_Switches.restartRequested = true;
    client_SendMessage(to_server::StartOver{});
}

bool executeFlowCommand(const Command& command)
{
    switch (command.id) {
    case CommandId::Escape: escape(); break;
    case CommandId::Pause: togglePause(); break;
    case CommandId::ExitMission: gameloop_State.missionEnd = MissionEnd::ToMenus; break;
    case CommandId::QuitProgram: gameloop_State.missionEnd = MissionEnd::QuitProgram; break;
    case CommandId::Restart: requestRestart(); break;
    case CommandId::ToggleItem:
        // Seen here only when neither the input handlers nor the player's item took the command.
        // It goes through cmd_Execute and not straight to requestRestart, so that the restart
        // meets the guards of its own row.
        if (isPlayerDead() || gameloop_State.gameOver)
            cmd_Execute({CommandId::Restart});
        break;
    case CommandId::SaveMenu:
        // Saving needs a living player and a game still running; loading has no such test here.
        if (!isPlayerDead() && !gameloop_State.gameOver)
            openSlotMenu(cmd_Switches.saveMenu);
        break;
    case CommandId::LoadMenu: openSlotMenu(cmd_Switches.loadMenu); break;
    default: return false;
    }
    return true;
}

void openPrompt(std::string_view titleKey, PromptHandler handler)
{
    prompt_Open(text_Get("Misc", titleKey), "", handler, kPromptLength);
}

void openChat(bool allowed, std::string_view titleKey, PromptHandler send)
{
    // When the prompt stays shut the command still counts as taken, because the callers return
    // true either way.
    if (allowed && chat_IsReady())
        openPrompt(titleKey, send);
}

void repeatLastLine()
{
    // Typed at the console, this command is itself the last line, and would repeat for ever.
    const std::string_view line = prompt_GetLastLine();
    // The test compares ids and not the typed text, so it catches whatever cmd_FindByName accepts
    // as the name. A first word that names no command is run again too, since the line may be a
    // request for the server.
    const CommandDef* row = cmd_FindByName(def_Tokenize(line)[0]);
    if (!row || row->id != CommandId::RepeatCommand)
        console_ExecuteLine(line);
}

bool executePromptCommand(const Command& command)
{
    switch (command.id) {
    // Only opens the prompt. The typed line reaches console_ExecuteLine later, through the handler
    // given here.
    case CommandId::CommandPrompt: openPrompt("STRMISC06", console_ExecuteLine); break;
    case CommandId::RepeatCommand: repeatLastLine(); break;
    case CommandId::Chat: openChat(true, "STRMISC22", chat_SendAll); break;
    case CommandId::TeamChat: openChat(net_Session.multiplayer, "STRMISC23", chat_SendTeam); break;
    case CommandId::RedChat: openChat(net_Session.isMultiplayerHost(), "STRMISC24", chat_SendRed); break;
    case CommandId::BlueChat: openChat(net_Session.isMultiplayerHost(), "STRMISC25", chat_SendBlue); break;
    default: return false;
    }
    return true;
}

void stepObjectivesDisplay()
{
    ObjectivesDisplay& display = cmd_Switches.objectives;
    switch (display) {
    case ObjectivesDisplay::Off: display = ObjectivesDisplay::Conditions; break;
    case ObjectivesDisplay::Conditions:
        display = ObjectivesDisplay::Briefing;
        overlay_StepBriefingPage(0);
        break;
    case ObjectivesDisplay::Briefing: display = ObjectivesDisplay::Off; break;
    }
}

void stepFriendlyTags()
{
    // The mode number is the index, so the text keys must stand in the order of the modes.
    constexpr std::string_view kAnnouncements[kFriendlyTagModes] = {"STRMISC05", "STRMISC04", "STRMISC33"};
    cmd_Switches.friendlyTags = (cmd_Switches.friendlyTags + 1) % kFriendlyTagModes;
    announce(kAnnouncements[cmd_Switches.friendlyTags]);
}

void stepHudColor()
{
    constexpr int kLastChoice = 5;
    int& index = profile_Options.hudColorIndex;
    // Keeps the index within 0 to 5 for the palette: 4 becomes 5, while 5, a negative number or
    // anything higher becomes 0.
    index = index >= 0 && index < kLastChoice ? index + 1 : 0;
    // The drawing code reads this colour and not the index, so the two must change together.
    ui_HudColor = kUiPalette[index];
}

// Through the styles, then off, then on again.
void gameloop_StepCrosshair()
{
    // There are nine styles, 0 to 8. From 8 the increment gives 9, which sets the style back to 0
    // and turns the crosshair off. The next press only turns it on, with style 0, so ten presses
    // make a full round.
    constexpr int kLastStyle = 8;
    if (!profile_Options.crosshairs) {
        profile_Options.crosshairs = 1;
    } else if (++profile_Options.crosshairsColor > kLastStyle) {
        profile_Options.crosshairsColor = 0;
        profile_Options.crosshairs = 0;
    }
}

bool executeDisplayCommand(const Command& command)
{
    switch (command.id) {
    case CommandId::Screenshot: screenshot_Take(); break;
    case CommandId::Help: toggle(cmd_Switches.help); break;
    case CommandId::MessageLog: toggle(cmd_Switches.messageLog); break;
    case CommandId::AudioMacros: toggle(cmd_Switches.audioMacros); break;
    case CommandId::CommandMap: gameloop_ToggleCommandMap(); break;
    case CommandId::Objectives: stepObjectivesDisplay(); break;
    case CommandId::FriendlyTags: stepFriendlyTags(); break;
    case CommandId::NextHudColor: stepHudColor(); break;
    case CommandId::NextCrosshair: gameloop_StepCrosshair(); break;
    case CommandId::ToggleHud: hud_ToggleVisible(); break;
    case CommandId::ToggleSky: gameloop_State.flags.toggle(GameFlag::Sky); break;
    case CommandId::ToggleSkinnedModels: model_ToggleSkinnedDraw(); break;
    case CommandId::ToggleModels: model_ToggleDraw(); break;
    case CommandId::ToggleParticles: ptcl_ToggleDisplay(); break;
    default: return false;
    }
    return true;
}

void setMouseSensitivity(const Command& command)
{
    constexpr int kStep = 16;
    constexpr int kHighest = 511;
    int& sensitivity = profile_Options.mouseSensitivity;
    // A value other than 0 is the new setting itself; 0 asks for a step of 16 up or down. The
    // clamp covers both: 500 and a step up make 516, which becomes 511, and 10 with a step down
    // makes -6, which becomes 1.
    sensitivity = std::clamp(command.value ? command.value : sensitivity + kStep * directionOf(command), 1, kHighest);
    msg_AddLine(text_ExpandMacros(text_Get("Misc", "STRMISC28"), str_Format("%i", sensitivity)));
}

bool executeOptionCommand(const Command& command)
{
    switch (command.id) {
    case CommandId::FlipMouse: toggle(profile_Options.flipMouse); break;
    case CommandId::MouseScale: setMouseSensitivity(command); break;
    // The switch is flipped before the text is chosen, so the message names the new state.
    case CommandId::Verbose: announce(toggle(game_Settings.verbose) ? "STRMISC20" : "STRMISC21"); break;
    case CommandId::SaveScores:
        msg_AddLine(toggle(main_Switches.saveScores) ? "Save Scores: On" : "Save Scores: Off");
        break;
    case CommandId::ToggleNodes: toggle(cmd_Switches.nodesOff); break;
    case CommandId::ToggleScopeView: toggle(cmd_Switches.scopeView); break;
    case CommandId::ToggleDisplayOption: toggle(cmd_Switches.displayOption); break;
    case CommandId::ToggleCaptureQuality: toggle(cmd_Switches.captureQuality); break;
    // The size of the step comes with the command, and nothing here limits the sum.
    case CommandId::RaiseViewAdjust: cmd_Switches.viewAdjust += command.value; break;
    case CommandId::LowerViewAdjust: cmd_Switches.viewAdjust -= command.value; break;
    default: return false;
    }
    return true;
}

bool executePlayerCommand(const Command& command)
{
    WorldObject* player = player_State.object;
    // Returning false without a player sends the command on to the handlers that follow, unlike
    // the cases below, which take their command even when a condition keeps them from acting.
    if (!player)
        return false;
    switch (command.id) {
    case CommandId::NextWaypoint: player_CycleObjective(directionOf(command)); break;
    case CommandId::NextObjectiveOfType: player_CycleObjectOfType(directionOf(command)); break;
    case CommandId::ReloadWeaponSet: client_RequestWeaponReload(command.value, command.amount, command.third); break;
    case CommandId::NextTeammate:
        // Works only in single player and only when a teammate is being watched already; it does
        // not start the watching.
        if (!net_Session.multiplayer && player_State.watchingTeammate)
            player_CycleTeammateView();
        break;
    case CommandId::DropCarried:
        if (!net_Session.multiplayer)
            obj_DropCarried(*player);
        break;
    case CommandId::DropWeapon:
        if (!game_Settings.noDropWeapons)
            player_TryDropWeapon(*player);
        break;
    default: return false;
    }
    return true;
}

bool orderWingman(AIMessageType order)
{
    // Without a wingman, or with one that has no AI block, the order is dropped. The result is
    // still true, so no later handler sees it.
    if (const WorldObject* wingman = ai_GetWingman(); wingman && wingman->aiBlock)
        ai_PostMessage({.type = order, .block = wingman->aiBlock});
    return true;
}

bool executeWingmanCommand(const Command& command)
{
    switch (command.id) {
    case CommandId::WingmanEngage: return orderWingman(AIMSG_WING_ENGAGE);
    case CommandId::WingmanEvade: return orderWingman(AIMSG_WING_EVADE);
    case CommandId::WingmanCover: return orderWingman(AIMSG_WING_COVER);
    case CommandId::WingmanDefend: return orderWingman(AIMSG_WING_DEFEND);
    case CommandId::WingmanAttack: return orderWingman(AIMSG_WING_ATTACK);
    case CommandId::WingmanGuard: return orderWingman(AIMSG_WING_GUARD);
    case CommandId::WingmanReturn: return orderWingman(AIMSG_WING_RTB);
    default: return false;
    }
}

bool executeNetworkCommand(const Command& command)
{
    switch (command.id) {
    case CommandId::StatusScreen: toggle(gameloop_State.statusScreen); break;
    case CommandId::PlayerList:
        // One command serves two displays. On a host that is not dedicated, StatusScreen flips the
        // flag that cmd_IsServerStatusShown reads, and so also changes what this command does.
        cmd_IsServerStatusShown() ? server_TogglePlayerList() : client_CycleScoreOverlay();
        break;
    // The amount serves as a yes or no: every number but 0 counts as yes.
    case CommandId::Mute: client_RequestMute(command.value, command.amount != 0); break;
    case CommandId::Punt: server_KickPlayer(command.value); break;
    case CommandId::Ban: server_BanPlayer(command.value); break;
    case CommandId::PuntCounters: server_ShowCounters(); break;
    case CommandId::PuntLog: server_WritePuntLog(); break;
    case CommandId::NetDelay: server_SetDelay(command.value); break;
    case CommandId::ResetGame: server_EndGameNoWinner(); break;
    case CommandId::LastGame:
        // For anyone but the host the command is taken without effect. For the host, the toggle's
        // result picks the announcement.
        if (net_Session.isMultiplayerHost())
            announce(server_ToggleLastGame() ? "STRMISC18" : "STRMISC19");
        break;
    case CommandId::LockGame:
        if (net_Session.isMultiplayerHost())
            announce(server_ToggleLockGame() ? "STRMISC29" : "STRMISC30");
        break;
    default: return false;
    }
    return true;
}

// The first that takes a command ends its way.
constexpr CommandFn kHandlers[] = {
    glue_TestInputHandlers, offerToPlayer,        executeFlowCommand,    executePromptCommand,  executeDisplayCommand,
    executeOptionCommand,   executePlayerCommand, executeWingmanCommand, executeNetworkCommand, cmd_ExecuteViewCommand,
};

} // namespace

void cmd_Execute(const Command& command)
{
    if (isRefused(command))
        return;
    // The order of the list matters wherever two handlers know the same command: the earlier one
    // wins. A command that none of them takes is dropped without a message.
    for (CommandFn handle : kHandlers) {
        if (handle(command))
            return;
    }
}

void cmd_EndPause()
{
    // The flags are set and not toggled, so calling this with nothing paused does no harm;
    // openSlotMenu relies on that. All four go together, or a menu could stay open over a running
    // game.
    gameloop_State.paused = false;
    gameloop_State.frozen = false;
    cmd_Switches.saveMenu = false;
    cmd_Switches.loadMenu = false;
}

bool cmd_IsServerStatusShown()
{
    // A dedicated host sees the status whatever the switch says; another multiplayer host sees it
    // only while the status screen is on.
    return net_Session.isDedicated() || (net_Session.isMultiplayerHost() && gameloop_State.statusScreen);
}
