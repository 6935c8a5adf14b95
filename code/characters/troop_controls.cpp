// The commands and the mouse of a player on foot.

#include "characters/troop_controls.h"

#include "characters/player.h"
#include "core/base/format.h"
#include "core/base/text_macros.h"
#include "core/files/text_lookup.h"
#include "core/input/command_queue.h"
#include "core/input/keyboard.h"
#include "core/input/message_lines.h"
#include "net/client/requests.h"
#include "weapons/ammo_pools.h"
#include "weapons/weapon_def.h"
#include "weapons/weapon_slots.h"
#include "world/attach.h"
#include "world/game_link.h"
#include "world/movement.h"
#include "world/net_link.h"
#include "world/play_state.h"
#include "world/player_options.h"
#include "world/render_link.h"
#include "world/world_object.h"

#include <algorithm>

// Kept from one command to the next: changeScopeScale sets the scope's scale, and
// ToggleDisplaySetting flips the display switch.
TroopSettings player_TroopSettings;

namespace {

// What this frame's commands have asked for.
enum class MotionBit : std::uint32_t {
    // handleMotion gathers these bits in cmd_Input.controls.commandWord, and player_HandleMoveKeys
    // reads them back from there, so both must agree on the values.
    Run = 0x1,
    Forward = 0x2,
    Back = 0x4,
    Left = 0x8,
    Right = 0x10,
    LookUp = 0x20,
    LookDown = 0x40,
    TurnLeft = 0x100,
    TurnRight = 0x200,
    Jump = 0x1000,
};

struct MotionCommand {
    CommandId command;
    MotionBit bit;
    FixedVec3 nudge; // What it does instead while the weapon's place in the view is being edited.
};

// An empty nudge marks a command that keeps its usual meaning while the weapon's place is being
// edited: jumping, turning and running.
constexpr MotionCommand kMotionCommands[] = {
    {CommandId::MoveBack, MotionBit::Back, {-1, 0, 0}},
    {CommandId::MoveForward, MotionBit::Forward, {1, 0, 0}},
    {CommandId::Jump, MotionBit::Jump, {}},
    {CommandId::LookDown, MotionBit::LookDown, {0, 0, -1}},
    {CommandId::LookUp, MotionBit::LookUp, {0, 0, 1}},
    {CommandId::SlideLeft, MotionBit::Left, {0, 1, 0}},
    {CommandId::SlideRight, MotionBit::Right, {0, -1, 0}},
    {CommandId::TurnLeft, MotionBit::TurnLeft, {}},
    {CommandId::TurnRight, MotionBit::TurnRight, {}},
    {CommandId::Run, MotionBit::Run, {}},
};

// A soldier takes these, so that nobody else does, and has no use for them.
constexpr int kIgnoredCommands[] = {28, 35, 37, 38, 160, 162, 172};

// By back, neither or forward, and then by right, neither or left.
constexpr int kTravelDirections[3][3] = {{5, 4, 3}, {6, 0, 2}, {7, 0, 1}};

constexpr Angle kMaxPitch = 0x38E38E00;
// Limits only the upward look of a prone player; downward he has the full range.
constexpr Angle kMaxPronePitch = kMaxPitch / 2;
constexpr int kDisplayLevels = 4;
constexpr int kLeastScopeScale = 128;
constexpr int kGreatestScopeScale = 511;
constexpr int kScopeScaleStep = 16;
constexpr std::int16_t kCheatCondition = 8192;
constexpr int kGrantedFireMissions = 8;
// The second selector steps back no further than 2, and returns to 2 after its highest value.
constexpr int kLeastSecondSelector = 2;

bool handleMotion(CommandId id)
{
    const auto* row = std::ranges::find(kMotionCommands, id, &MotionCommand::command);
    // False here passes the command on to the next handler in player_HandleCommand.
    if (row == std::end(kMotionCommands))
        return false;
    if (id == CommandId::MoveBack)
        kbd_SetScrollLock(false);

    // While editing, a command with a nudge shifts the weapon in the view and sets no motion bit.
    // Without a current weapon it does nothing, but it still counts as handled.
    if (!gameloop_State.flags.has(GameFlag::EditWeaponPlacement) || row->nudge == FixedVec3{})
        cmd_Input.controls.commandWord |= std::uint32_t(row->bit);
    else if (WeaponDef* weapon = player_CurrentWeapon())
        weapon->viewPose.position += row->nudge;
    return true;
}

void lookUpBy(WorldObject& player, std::int64_t amount)
{
    // The sum is made in 64 bits so that a large movement cannot wrap round. A pitch of 0x38000000
    // plus 0x50000000 is 0x88000000, which would be negative in a signed 32-bit integer; here it
    // is held at 0x38E38E00.
    const std::int64_t highest = player.input.has(InputBit::Prone) ? kMaxPronePitch : kMaxPitch;
    player.pose.pitch = Angle(std::clamp<std::int64_t>(player.pose.pitch + amount, -kMaxPitch, highest));
}

void useItem(WorldObject& player)
{
    // The same key leaves a mounted gun and takes one, depending on whether the player is on one
    // now.
    if (player.mountedObject)
        attach_SendDetach(player, *player.mountedObject, AttachKind::Gun);
    else
        attach_UseGunAction(player);
}

bool handleBody(WorldObject& player, const Command& command)
{
    // The command's value counts in the upper 16 bits of the angle, so a value of 1 turns by
    // 0x10000.
    const Angle turn = command.value << 16;
    switch (command.id) {
    case CommandId::LevelView: player.pose.pitch = 0; break;
    case CommandId::LookPitch: lookUpBy(player, std::int64_t(command.value) << 16); break;
    case CommandId::LookPitchReversed: player.pose.pitch -= turn; break;
    case CommandId::TurnLeftAbsolute: player.pose.heading -= turn; break;
    case CommandId::TurnRightAbsolute: player.pose.heading += turn; break;
    case CommandId::UseItem: useItem(player); break;
    case CommandId::ToggleNoClip: obj_ToggleNoClip(player); break;
    // Puts a MoveForward into the command queue instead of setting the motion bit here.
    case CommandId::QueueMoveForward: cmd_Queue({CommandId::MoveForward}); break;
    case CommandId::Crouch:
    case CommandId::Prone:
    case CommandId::Stand:
        // The stance changes when the host sends it back.
        client_SendMessage(to_server::Stance{int(command.id)});
        kbd_SetScrollLock(false);
        break;
    default: return false;
    }
    return true;
}

void changeMagazine(const WorldObject& player, WeaponSlot& slot)
{
    const WeaponDef& weapon = *slot.weapon;
    // A weapon with a clipSlot has its clip looked up by that slot; with 0 there, the count is
    // kept in the weapon slot itself.
    const int clip = weapon.clipSlot != 0 ? weapon_GetClip(weapon.clipSlot, player) : slot.clip;
    // With a clip size of 30, 30 rounds ask for nothing, and 12 ask for a reload as long as the
    // ammunition pool is not empty.
    if (clip != weapon.clipSize && weapon_GetAmmoPool(weapon.ammoClass, player) != 0)
        wpnslots_RequestReload(slot);
}

void stepSelector(WeaponSlot& slot, int selector, int step, int least)
{
    if (!renderlink_Scene().scopeViewAllowed())
        return;
    const int value = slot.viewSelectors[selector] + step;
    // Going up wraps round, going down stops. With a count of 5 and a least value of 2, a step up
    // from 5 gives 2, and a step down from 2 stays at 2.
    slot.viewSelectors[selector] = value > slot.weapon->viewSelectorCounts[selector] ? least : std::max(value, least);
}

bool handleWeapon(WorldObject& player, const Command& command)
{
    const int step = command.reverse ? -1 : 1;
    if (command.id >= CommandId::Weapon1 && command.id <= CommandId::Weapon6) {
        // Relies on the ids from Weapon1 to Weapon6 being consecutive: Weapon3 gives 1 + 2,
        // category 3.
        player_SelectCategory(1 + int(command.id) - int(CommandId::Weapon1));
        return true;
    }

    // Runs the action only when there is a current weapon, which guards the use of weaponSlot. It
    // returns true either way, so a weapon command from an unarmed player is used up and reaches
    // no later handler.
    const auto withSlot = [&player](auto action) {
        if (player_CurrentWeapon())
            action(*player.weaponSlot);
        return true;
    };
    switch (command.id) {
    case CommandId::CycleWeapon: return withSlot([step](WeaponSlot&) { player_NextWeapon(step); });
    case CommandId::Attack:
    case CommandId::SecondAttack: return withSlot(weapon_TryRepeatFire);
    case CommandId::ChangeMagazine: return withSlot([&player](WeaponSlot& slot) { changeMagazine(player, slot); });
    case CommandId::FirstSelectorUp: return withSlot([](WeaponSlot& slot) { stepSelector(slot, 0, 1, 0); });
    case CommandId::FirstSelectorDown: return withSlot([](WeaponSlot& slot) { stepSelector(slot, 0, -1, 0); });
    case CommandId::StepSecondSelector:
        return withSlot([step](WeaponSlot& slot) { stepSelector(slot, 1, step, kLeastSecondSelector); });
    case CommandId::Scope:
        return withSlot([](WeaponSlot& slot) {
            // A weapon with neither a scope nor sights leaves the zoom as it was.
            if (slot.weapon->flags.has({WeaponFlag::Scoped, WeaponFlag::Sighted}))
                player_State.zoom = !player_State.zoom;
        });
    default: return false;
    }
}

void changeScopeScale(const Command& command)
{
    int& scale = player_TroopSettings.scopeScale;
    // A value other than 0 is the wanted scale itself; 0 means one step of 16 up or down. The
    // limits can cut a step short: from 504 a step up gives 511, and the next step down gives 495.
    const int wanted = command.value != 0 ? command.value : scale + (command.reverse ? -1 : 1) * kScopeScaleStep;
    scale = std::clamp(wanted, kLeastScopeScale, kGreatestScopeScale);
    msg_AddLine(text_ExpandMacros(text_Get("Misc", "STRMISC38"), str_Format("%i", scale)));
}

bool handleDisplay(const Command& command)
{
    PlayerInfo& options = profile_Options;
    switch (command.id) {
    case CommandId::ToggleDisplaySetting: player_TroopSettings.displaySwitch ^= true; break;
    // Treats the flag word as a number running through 0, 1, 2, 3 and back to 0, so each step
    // rewrites the word as a whole.
    case CommandId::GunView: options.viewFlags.bits = (options.viewFlags.bits + 1) % kDisplayLevels; break;
    case CommandId::ScopeScale: changeScopeScale(command); break;
    case CommandId::SecondNightVision: player_State.nightVision = 2; break;
    case CommandId::HudDetail:
        options.hudDetail = (options.hudDetail + 1) % kDisplayLevels;
        gamelink_Game().setHudDetail(options.hudDetail);
        break;
    case CommandId::WatchTeammates:
        // Night vision goes off whether watching begins or ends.
        player_State.nightVision = 0;
        player_State.watchingTeammate ^= true;
        break;
    default: return false;
    }
    return true;
}

bool handleCheat(WorldObject& player, CommandId id)
{
    switch (id) {
    case CommandId::RefillAmmunition: player_RefillAmmunition(); break;
    case CommandId::RefillHealth: player.health = kCheatCondition; break;
    case CommandId::RefillSecondCondition: player.secondCondition = kCheatCondition; break;
    case CommandId::IgnorePlayer: gameloop_State.flags.toggle(GameFlag::PlayerIgnored); break;
    case CommandId::GrantFireMissions: netlink_Server().setFireMissionCount(kGrantedFireMissions); break;
    case CommandId::UnlimitedAmmunition:
        gameloop_State.flags.toggle(GameFlag::UnlimitedStores);
        // The refill happens when the switch is turned off as well as on; the message appears only
        // for on.
        player_RefillAmmunition();
        if (gameloop_State.flags.has(GameFlag::UnlimitedStores))
            msg_AddLine(text_Get("Misc", "STRMISC26"));
        break;
    default: return false;
    }
    return true;
}

// Opposite keys cancel each other; the run key alone goes ahead.
InputBits travelFor(Flags<MotionBit> motion)
{
    using enum MotionBit;
    // Each difference is -1, 0 or 1, and adding 1 makes it an index into the table. Forward with
    // left gives row 2, column 2, direction 1; forward with right gives row 2, column 0, direction
    // 7.
    const int ahead = motion.has(Forward) - motion.has(Back);
    const int aside = motion.has(Left) - motion.has(Right);
    const bool still = ahead == 0 && aside == 0;
    // A movement key that is held but cancelled means standing still, even with the run key. The
    // run key by itself goes on to the middle of the table, whose 0 is the direction for forward.
    if (still && (motion.has({Forward, Back, Left, Right}) || !motion.has(Run)))
        return {};
    return inputBits_ForTravel(kTravelDirections[ahead + 1][aside + 1],
                               motion.has(Run) ? Pace::Running : Pace::Walking);
}

} // namespace

bool player_HandleCommand(const Command& command)
{
    // Without a player object the command is reported as not handled, so the caller may offer it
    // elsewhere.
    if (!player_State.object)
        return false;
    WorldObject& player = *player_State.object;
    // The first handler to return true ends the chain, so an id taken by an earlier one does not
    // reach those after it. The ignored ids come last and do nothing but return true.
    return handleMotion(command.id) || handleBody(player, command) || handleWeapon(player, command) ||
           handleDisplay(command) || handleCheat(player, command.id) ||
           std::ranges::count(kIgnoredCommands, int(command.id)) != 0;
}

void player_HandleMoveKeys()
{
    if (!player_State.object)
        return;
    // Has to run after the frame's commands have been handled, since they fill this word. The word
    // is read here, not cleared.
    const Flags<MotionBit> motion(cmd_Input.controls.commandWord);
    InputBits input = travelFor(motion);
    // Prone and crouched come from the stored stance, not from keys held in this frame.
    input.set(InputBit::Prone, player_State.prone);
    input.set(InputBit::Crouched, player_State.crouched);
    // A prone player cannot jump; the key is dropped rather than kept for later.
    input.set(InputBit::Jump, motion.has(MotionBit::Jump) && !player_State.prone);
    input.set(InputBit::TurnLeft, motion.has(MotionBit::TurnLeft));
    input.set(InputBit::TurnRight, motion.has(MotionBit::TurnRight));
    input.set(InputBit::LookUp, motion.has(MotionBit::LookUp));
    input.set(InputBit::LookDown, motion.has(MotionBit::LookDown));
    // Replaces the input as a whole, so a bit that was not set again above is gone. lookUpBy reads
    // the Prone bit from here.
    player_State.object->input = input;
}

void player_HandleKey(MouseEvent event, Flags<MouseButton>)
{
    // While the command map is open, moves and left presses steer its cursor, and right and middle
    // presses are swallowed. Other events go on to the game's queue.
    if (gameloop_State.commandMapOpen) {
        if (event == MouseEvent::Move || event == MouseEvent::LeftDown)
            return netlink_Client().setMapCursor(event);
        if (event == MouseEvent::RightDown || event == MouseEvent::MiddleDown)
            return;
    }
    // Moves are left out of the queue, so outside the map they have no effect here.
    if (event != MouseEvent::Move)
        gamelink_Game().queueMouseEvent(event);
}
