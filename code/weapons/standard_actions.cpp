/*
 * Runs a weapon slot through idling, firing, recoil, reloading and switching. The wpn_std
 * functions are called repeatedly while an action lasts, and slot.timer tells the calls apart: at
 * 0 or less it is the first, on which an action does its main work, winds up the timer and names
 * its successor in requestedAction. Fire leads to recoil, and recoil to the next shot of a burst,
 * a reload or idling. wpn_std_switchfrom lowers one weapon and then has the selected one raised by
 * wpn_std_switchto. The local player's selection, recoil and lowering pass through player_State.
 */
#include "weapons/standard_actions.h"

#include "characters/player.h"
#include "characters/troop_controls.h"
#include "core/base/random.h"
#include "core/input/command_queue.h"
#include "models/animmap.h"
#include "weapons/ammo_pools.h"
#include "weapons/weapon_def.h"
#include "weapons/weapon_slots.h"
#include "world/camera.h"
#include "world/explosions.h"
#include "world/game_link.h"
#include "world/game_sound.h"
#include "world/net_link.h"

namespace {

constexpr int kShotsAfterFirstInBurst = 2;
constexpr int kShotCountdown = 10;
constexpr int kReloadPause = 15;
constexpr std::uint32_t kGunfireNoise = 2;

// Thirty steps of kSwitchStep below the raised position at 0.
constexpr int kOutOfView = -900;
constexpr int kSwitchStep = 30;

constexpr Fixed kRecoilBackward = -2048;
constexpr Fixed kRecoilSideways = 1024;
constexpr int kRandomToTurn = 17; // Spreads 0..kRandMax over a whole turn.

// An action must read this before it winds up the timer, since the answer changes with it.
bool isFirstCall(const WeaponSlot& slot)
{
    return slot.timer <= 0;
}

// Only the local player's weapon is ever seen animated.
AnimPlayer* animationOf(const ActionDef& action, const WeaponSlot& slot)
{
    return action.anim != AnimId::None && player_IsLocal(slot.owner) ? slot.weapon->animPlayer : nullptr;
}

void startWithoutParticle(const ActionDef& action, WeaponSlot& slot)
{
    if (AnimPlayer* player = animationOf(action, slot))
        animmap_PlayAnim(*player, action.anim);
    action_StartRamp(action, &slot);
    if (slot.owner)
        action_PlaySound(action, slot.owner, slot.owner->pose.position);
}

void forgetEffect(EffectInstance* effect, void* argument)
{
    WeaponSlot& slot = *static_cast<WeaponSlot*>(argument);
    // The slot may hold a newer effect by the time an old one ends, and that one must not be
    // forgotten. The slot has to outlive the effects that it started.
    if (slot.effect == effect)
        slot.effect = nullptr;
}

// False without an owner, so callers may dereference the owner once this has been true.
bool isClipEmpty(const WeaponSlot& slot, const WorldObject* owner)
{
    return owner && slot.weapon->hasClip() && weapon_ClipCount(slot, *owner) == 0;
}

// Asks for a whole clip: with 30 units to a clip, a pool of 29 does not count as enough to reload.
bool canFillClip(const WeaponSlot& slot, const WorldObject& owner)
{
    return weapon_GetAmmoPool(slot.weapon->ammoClass, owner) >= slot.weapon->fullClipUnits();
}

void shoot(WeaponSlot& slot, WorldObject& shooter)
{
    PosAngles launch;
    weapon_GetLaunchPoint(launch, shooter, &slot);
    netlink_Client().sendFire(launch, shooter, nullptr, ShotFlag::Weapon, shooter.currentWeapon);
    if (slot.weapon->hasClip())
        weapon_TakeShotAmmo(slot, shooter);
    // Counts the shots still to come: the first sets 2, the next ones 1 and 0, which makes three.
    // Recoil asks for another shot while the count is above 0.
    if (slot.weapon->flags.has(WeaponFlag::Burst))
        slot.burstCounter = slot.burstCounter == 0 ? kShotsAfterFirstInBurst : slot.burstCounter - 1;
    slot.requestedAction = WeaponAction::Recoil;
}

// Soldiers within earshot take notice.
void makeNoise(const ActionDef& action, WorldObject& shooter)
{
    // An action with no sound, or one whose sound has no range, alerts nobody. The notice is left
    // for one second.
    if (const Fixed range = action.sound ? sound_GetSetRange(action.sound) : 0; range != 0)
        damage_AddTimedBox(shooter.pose.position, range, shooter.team, kGunfireNoise, &shooter, kPumpsPerSecond);
}

void kickViewWeapon()
{
    // Fifteen random bits shifted by 17 fill the 32-bit turn. The sideways kick thus has one size,
    // half the backward one, and a random direction.
    const SinCos side = math_SinCos(Angle(std::uint32_t(rand_Next()) << kRandomToTurn));
    player_State.recoil = {kRecoilBackward, math_MulRotation(kRecoilSideways, side.sin),
                           math_MulRotation(kRecoilSideways, side.cos)};
}

// Someone else's weapon is not held to the trigger here, and a burst must have run out first.
bool keepsFiring(const WeaponSlot& slot, const WorldObject* owner)
{
    return player_IsLocal(owner) && slot.weapon->flags.has(WeaponFlag::Auto) && slot.burstCounter < 1 &&
           gamelink_Game().commandHeld(CommandId::Attack);
}

void setSwitchOffset(WeaponSlot& slot, const WorldObject* owner, int offset)
{
    slot.switchOffset = offset;
    // The view reads the local player's copy, so both are set together.
    if (player_IsLocal(owner))
        player_State.weaponLowering = offset;
}

// A switch goes back to what the weapon was doing, except that a shot which it cut short is not fired again: the
// weapon would fire by itself once it is raised, and a burst would go on without the trigger.
WeaponAction actionAfterSwitch(WeaponSlot& slot)
{
    if (slot.previousAction != WeaponAction::Fire && slot.previousAction != WeaponAction::Recoil)
        return slot.previousAction;
    slot.burstCounter = 0;
    return WeaponAction::Idle;
}

void beginSwitch(const ActionDef& action, WeaponSlot& slot, WorldObject* owner, int offset)
{
    setSwitchOffset(slot, owner, offset);
    // The added 1 keeps the timer above 0 even with no delay, so that the next call moves the
    // weapon and does not begin the switch again.
    slot.timer = action.delay + 1;
    // Settled at the start but taken up only when the switch is over and sets the timer to 0.
    slot.requestedAction = actionAfterSwitch(slot);
    action_Run(action, &slot, owner);
}

// The timer is wound up again at every step, so that the switch takes as long as the weapon needs to move.
void stepSwitch(const ActionDef& action, WeaponSlot& slot, const WorldObject* owner, int step)
{
    setSwitchOffset(slot, owner, slot.switchOffset + step);
    slot.timer = action.delay + 2;
}

void takeSelectedSlot(WorldObject& player)
{
    if (!player_State.selectedSlot)
        return;
    player.weaponSlot = player_State.selectedSlot;
    // A weapon that is not found in the table counts as number 0.
    player.currentWeapon = std::max(weapon_IndexOf(player.weaponSlot->weapon), 0);
    // Cleared so that the selection is taken only once.
    player_State.selectedSlot = nullptr;
}

void raiseSelectedWeapon(WeaponSlot& lowered, WorldObject& player)
{
    takeSelectedSlot(player);
    // With nothing selected this is the slot just lowered, and the same weapon comes up again. One
    // that is already on its way up is left alone.
    if (WeaponSlot* next = player.weaponSlot; next && next->currentAction != WeaponAction::SwitchTo) {
        // Makes the raising start as a first call.
        next->timer = 0;
        next->requestedAction = WeaponAction::SwitchTo;
    }
    setSwitchOffset(lowered, &player, kOutOfView);
}

bool isSelectingMountedGun()
{
    const WeaponSlot* selected = player_State.selectedSlot;
    return selected && selected->weapon && selected->weapon->flags.has(WeaponFlag::Emplaced);
}

} // namespace

// Call it before changing the timer, by which it chooses between starting the action and only
// stepping its animation.
void weapon_RunStdAction(const ActionDef& action, WeaponSlot& slot, EffectEndCallback onEffectEnd)
{
    if (isFirstCall(slot)) {
        startWithoutParticle(action, slot);
        if (slot.owner)
            action_EmitParticle(action, &slot, *slot.owner, onEffectEnd);
    } else if (AnimPlayer* player = animationOf(action, slot)) {
        animmap_StepBlend(player->channel);
    }
}

void wpn_std_null(const ActionDef&, WeaponSlot&, WorldObject*) {}

void wpn_std_idle(const ActionDef& action, WeaponSlot& slot, WorldObject* owner)
{
    // Only an empty clip that the pool cannot fill leads to EmptyIdle. Everything else goes on
    // below, where an empty clip that can be filled asks for a reload.
    if (isFirstCall(slot) && isClipEmpty(slot, owner) && !canFillClip(slot, *owner))
        slot.requestedAction = WeaponAction::EmptyIdle;
    else
        wpn_std_emptyidle(action, slot, owner);
}

void wpn_std_emptyidle(const ActionDef& action, WeaponSlot& slot, WorldObject* owner)
{
    if (!isFirstCall(slot))
        return weapon_RunStdAction(action, slot);
    // Also tested while idling empty, so a weapon that ran dry reloads once its owner has
    // ammunition again.
    if (isClipEmpty(slot, owner) && canFillClip(slot, *owner))
        wpnslots_RequestReload(slot);
    action_Run(action, &slot, owner);
}

void wpn_std_fire(const ActionDef& action, WeaponSlot& slot, WorldObject* owner)
{
    if (!isFirstCall(slot))
        return weapon_RunStdAction(action, slot);
    // If no round can be used, the slot is left as it was: no shot is sent and no recoil
    // requested.
    if (!slot.owner || !owner || !weapon_UseRound(slot, *owner))
        return;

    shoot(slot, *slot.owner);
    // Looking through the sight in first person, the local player gets animation and sound but no
    // particle.
    if (player_IsLocal(owner) && player_State.zoom != 0 && cam_State.mode == CameraMode::FirstPerson)
        startWithoutParticle(action, slot);
    else
        weapon_RunStdAction(action, slot, forgetEffect);
    makeNoise(action, *owner);
    slot.shotCountdown = kShotCountdown;
    // Set last, because weapon_RunStdAction above must still see a first call.
    slot.timer = action.delay;
}

void wpn_std_recoil(const ActionDef& action, WeaponSlot& slot, WorldObject* owner)
{
    weapon_RunStdAction(action, slot);
    if (!isFirstCall(slot)) {
        // On the last tick a held trigger queues a new attack, which is how automatic fire goes
        // on. It takes the path of an ordinary command and does not request Fire directly.
        if (slot.timer == 1 && keepsFiring(slot, owner))
            cmd_QueueSecondary({CommandId::Attack});
    } else if (isClipEmpty(slot, owner)) {
        // The timer is left alone here, so the reload or empty idle need not wait for the recoil
        // delay.
        slot.requestedAction = canFillClip(slot, *owner) ? WeaponAction::Reload : WeaponAction::EmptyIdle;
    } else {
        slot.requestedAction = slot.burstCounter > 0 ? WeaponAction::Fire : WeaponAction::Idle;
        if (player_IsLocal(owner))
            kickViewWeapon();
        slot.timer = action.delay;
    }
}

void wpn_std_reload(const ActionDef& action, WeaponSlot& slot, WorldObject* owner)
{
    weapon_RunStdAction(action, slot);
    if (!isFirstCall(slot))
        return;
    // Only announces the reload; the clip is not filled here.
    if (owner)
        netlink_Client().sendReload(*owner, slot.weapon->slotIndex());
    slot.timer = action.delay + kReloadPause;
    slot.requestedAction = WeaponAction::Idle;
    // A burst cut short by the reload must not go on after it.
    slot.burstCounter = 0;
}

void wpn_std_empty(const ActionDef& action, WeaponSlot& slot, WorldObject*)
{
    weapon_RunStdAction(action, slot);
    if (!isFirstCall(slot))
        return;
    slot.timer = action.delay;
    slot.requestedAction = WeaponAction::EmptyIdle;
}

void wpn_std_switchto(const ActionDef& action, WeaponSlot& slot, WorldObject* owner)
{
    weapon_RunStdAction(action, slot);
    if (isFirstCall(slot))
        return beginSwitch(action, slot, owner, kOutOfView);
    // From -900 in steps of 30, the 30th step reaches 0 and the 31st reaches 30. The call after
    // that ends the switch and sets the offset back to 0.
    if (slot.switchOffset <= 0)
        return stepSwitch(action, slot, owner, kSwitchStep);
    setSwitchOffset(slot, owner, 0);
    // Ends the action at once, so that the one chosen in beginSwitch can start as a first call.
    slot.timer = 0;
    if (player_State.object)
        player_State.zoom = 0;
}

void wpn_std_switchfrom(const ActionDef& action, WeaponSlot& slot, WorldObject* owner)
{
    weapon_RunStdAction(action, slot);
    if (isFirstCall(slot))
        return beginSwitch(action, slot, owner, 0);
    // Runs from 0 to -900 and one step beyond, to -930, before it ends. When the local player is
    // going over to a mounted gun, the lowering is skipped.
    if (slot.switchOffset >= kOutOfView && !(player_IsLocal(owner) && isSelectingMountedGun()))
        return stepSwitch(action, slot, owner, -kSwitchStep);
    slot.switchOffset = 0;
    slot.timer = 0;
    // For anyone else the switch ends here, with no selected slot to take.
    if (player_IsLocal(owner))
        raiseSelectedWeapon(slot, *owner);
}

void wpn_std_switchrank(const ActionDef& action, WeaponSlot& slot, WorldObject* owner)
{
    weapon_RunStdAction(action, slot);
    if (!isFirstCall(slot))
        return;
    // The selected slot is taken over at once, with nothing lowered or raised. The offset is
    // cleared in case a switch had left one.
    if (player_IsLocal(owner) && player_State.selectedSlot) {
        takeSelectedSlot(*owner);
        setSwitchOffset(slot, owner, 0);
    }
    slot.timer = action.delay;
    slot.requestedAction = WeaponAction::Idle;
}
