/*
 * Carries out one trigger action at a time. trig_ExecuteAction picks the work by the action's kind
 * and reads its two arguments as a subject and a value, whose meaning depends on that kind: the
 * subject may be a group, an object id, an event index or a condition number. Much of the work
 * goes straight to other modules; the rest changes shared state such as the mission flags, the
 * route bits and the win and lose masks. Trigger conditions read part of that state back.
 */
#include "mission/triggers.h"

#include "core/base/format.h"
#include "core/files/text_lookup.h"
#include "core/input/command_queue.h"
#include "effects/effect.h"
#include "hud/hud_defs.h"
#include "hud/overlays.h"
#include "mission/game_loop.h"
#include "net/server/rules.h"
#include "world/doors.h"
#include "world/event_bits.h"
#include "world/game_sound.h"
#include "world/item_ids.h"
#include "world/mission_header.h"
#include "world/object_ops.h"
#include "world/object_store.h"
#include "world/session.h"

namespace {

// Matched against the action's subKind, so the numbers have to stay as they are; a subKind outside
// them does nothing.
enum class InterfaceAction { HudElement = 37, ForgetPlayerActions = 38, AllowWingman = 39 };

constexpr int kForgottenRoutes = 32;
constexpr int kPointsPerScoreUnit = 100;
constexpr int kDroppedWhenLost = 1;

// Condition numbers count from 1, but the tables in the mission header from 0, so this check has
// to come before a lookup by number - 1.
bool isCondition(int number)
{
    return number >= 1 && number <= kMissionConditions;
}

void announce(const char* text, int condition, std::uint8_t captionMask)
{
    if (!gameloop_State.gameOver)
        overlay_SetMessage(text);
    // The mask counts from bit 0: condition 3 is looked up in bit 2. The caption does not depend
    // on gameOver, unlike the message.
    if (captionMask >> (condition - 1) & 1)
        overlay_SetCaption(text, kDroppedWhenLost);
}

void meetWinCondition(int number)
{
    if (!isCondition(number))
        return;
    // Here the condition's own number is the bit, so condition 3 adds 8, while the header's mask
    // has it at 4.
    trig_State.winMask |= 1u << number;
    server_SinglePlayerScore(number, kPointsPerScoreUnit * mission_Header.winScores[number - 1]);
    // The header holds the number of the text: 7 asks for STRWINMSG007.
    const std::string key = str_Format("STRWINMSG%03i", mission_Header.winConditions[number - 1]);
    announce(text_GetMission("WinConditions", key), number, mission_Header.primaryWinMask);
}

void meetLoseCondition(int number)
{
    if (!isCondition(number))
        return;
    trig_State.loseMask |= 1u << number;
    const std::string key = str_Format("STRLOSEMSG%03i", mission_Header.loseConditions[number - 1]);
    announce(text_GetMission("LoseConditions", key), number, mission_Header.primaryLoseMask);
}

void setMissionFlag(int flag, bool on)
{
    // Takes the flag modulo 32, just as the MissionFlag condition does, so flag 33 is the same as
    // flag 1.
    const std::uint32_t bit = 1u << (flag & 31);
    gameloop_State.missionFlags = on ? gameloop_State.missionFlags | bit : gameloop_State.missionFlags & ~bit;
}

void runInterfaceAction(const TrigAction& action)
{
    switch (InterfaceAction(action.subKind)) {
    case InterfaceAction::HudElement: hud_SetElementState(action.argument1, action.argument2); break;
    case InterfaceAction::ForgetPlayerActions: cmd_Input.actions = {}; break;
    // Stored the other way round: an argument of 0 disables the wingman.
    case InterfaceAction::AllowWingman: trig_State.wingmanDisabled = action.argument1 == 0; break;
    }
}

void commandDoors(int group, HookReason command)
{
    door_CommandGroup(obj_Store.decorations, group, command);
    door_CommandGroup(obj_Store.items, group, command);
}

template <typename Bits>
void forgetRoutes(Bits& bits, int row)
{
    // Clears the columns of 32 routes, kMaxRouteNodes to each. ReachedNode conditions look at the
    // same bits, so they fail until the nodes are reached again.
    for (int column = 0; column < kForgottenRoutes * kMaxRouteNodes; ++column)
        bits.set(row, column, false);
}

void rearm(int event)
{
    // A negative index turns into a huge one in the cast and is turned away too. Clearing fired
    // also makes EventFired conditions fail for this event.
    if (std::size_t(event) < trig_State.events.size())
        trig_State.events[event].fired = false;
}

} // namespace

void trig_SpawnMarkerEffects(int markerNumber)
{
    for (const WorldObject& marker : obj_Store.markers) {
        // All markers with the number take part, each with the effect that its own text names.
        if (obj_ItemId(marker) == kItemTeleportMarker && marker.marker.number == markerNumber)
            ptcl_SpawnEffect({.name = marker.marker.text, .position = marker.pose.position});
    }
}

void trig_ExecuteAction(const TrigAction& action)
{
    using enum TrigActionKind;
    const int subject = action.argument1;
    const int value = action.argument2;

    switch (action.kind) {
    case GroupRoute: obj_AssignGroupRoute(subject, value); break;
    case KillGroup: obj_KillGroup(subject); break;
    case AffectGroup: trig_ApplyActionToGroup(action); break;
    case RemoveGroup: obj_RemoveGroup(subject); break;
    case GroupTimer: side_SetTimer(subject, value); break;
    case GroupTeam: obj_SetGroupTeam(subject, value); break;
    case MergeGroup: obj_ReassignGroup(subject, value); break;
    case TeleportGroup: obj_TeleportGroupToMarker(subject, value); break;
    case OpenDoors: commandDoors(subject, HookReason::DoorOpen); break;
    case CloseDoors: commandDoors(subject, HookReason::DoorClose); break;
    case ForgetGroupRoutes: forgetRoutes(trig_Bits.groupRoutes, subject); break;

    case ObjectRoute: obj_AssignRouteById(subject, value); break;
    case KillObject: obj_KillById(subject); break;
    case AffectObject: trig_ApplyActionToId(action); break;
    case RemoveObject: obj_RemoveById(subject); break;
    case ObjectTimer: obj_SetTimerById(subject, value); break;
    case ObjectTeam: obj_SetTeamById(subject, value); break;
    case ObjectGroup: obj_SetGroupById(subject, value); break;
    case TeleportObject: obj_TeleportToMarker(subject, value); break;
    case ForgetObjectRoutes: forgetRoutes(trig_Bits.objectRoutes, subject); break;

    case AffectTeam1InArea:
    // The whole action is handed on, so its kind still tells the two teams apart.
    case AffectTeam2InArea: trig_ApplyActionInArea(action); break;
    case MarkerEffects: trig_SpawnMarkerEffects(subject); break;

    case ShowText: gameloop_ShowTriggeredText(subject); break;
    case PlayDialogue:
        if (net_Session.hostPlays)
            sound_PlayDialogue(subject);
        break;
    case Interface: runInterfaceAction(action); break;

    case SetMissionFlag: setMissionFlag(subject, value != 0); break;
    case RearmEvent: rearm(subject); break;
    case WinCondition: meetWinCondition(subject); break;
    case LoseCondition: meetLoseCondition(subject); break;
    case Team1Wins: server_EndGame(1); break;
    case Team2Wins: server_EndGame(2); break;
    case NobodyWins: server_EndGame(kNoWinner); break;
    case None: break;
    }
}
