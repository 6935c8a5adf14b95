/*
 * Fills a table of weapon slots and runs each slot as a small state machine. Requests only write
 * the slot's requested action; weapon_TickCurrentAction starts it once the timer of the running
 * action is at zero, then runs whatever is current. A weapon's slot index fixes its place in the
 * table, so two weapons with the same index cannot be held together.
 */
#include "weapons/weapon_slots.h"

#include "core/base/error_log.h"
#include "core/base/format.h"
#include "core/input/command_queue.h"
#include "effects/effect.h"
#include "weapons/actions.h"
#include "weapons/ammo_pools.h"
#include "weapons/ammodef.h"
#include "weapons/rounds.h"
#include "weapons/weapon_def.h"
#include "world/env_settings.h"
#include "world/game_sound.h"
#include "world/net_link.h"
#include "world/world_object.h"

namespace {

// The limit itself is still dry: an owner exactly 1024 below the water height can fire, one at
// 1025 cannot.
constexpr Fixed kDryDepth = 1024;

// Clearing the timer makes the next tick treat the running action as finished, so the new one
// starts there instead of after the pumps that were left. An action that already runs is not
// restarted.
void interruptWith(WeaponSlot& slot, WeaponAction action)
{
    if (slot.currentAction == action)
        return;
    slot.timer = 0;
    slot.requestedAction = action;
}

void runCurrentAction(WeaponSlot& slot)
{
    const ActionDef& action = slot.weapon->action(slot.currentAction);
    if (action.weaponFunction)
        action.weaponFunction(action, slot, slot.owner);
    else
        action_Run(action, &slot, slot.owner);
}

void startRequestedAction(WeaponSlot& slot)
{
    // Switches are not remembered: after Recoil, SwitchFrom and Idle, the previous action is still
    // Recoil.
    if (slot.currentAction != WeaponAction::SwitchTo && slot.currentAction != WeaponAction::SwitchFrom)
        slot.previousAction = slot.currentAction;
    slot.currentAction = slot.requestedAction;
    // With the request back at Idle, a slot that nobody asks for anything falls back to Idle when
    // this action ends.
    slot.requestedAction = WeaponAction::Idle;
    slot.timer = 0;
    net_OverrideRoundId = kNoRoundId;
}

void moveEffect(WeaponSlot& slot)
{
    // The emitter point is that of the action noted in effectAction, which may differ from the one
    // now running.
    EffectSpawn place;
    action_GetEmitterPoint(place, *slot.owner, slot.weapon->action(slot.effectAction), slot.weapon);
    ptcl_SetEffectPosition(*slot.effect, place.position);
}

bool isDrowned(const WeaponSlot& slot)
{
    return slot.owner && slot.owner->pose.position.z < env_Settings.waterHeight - kDryDepth &&
           !slot.weapon->flags.has(WeaponFlag::Underwater);
}

// A clip weapon is judged by its clip alone. Otherwise the shared pool must hold a whole round: at
// 3 units per round, a pool of 2 is not enough and 3 is. A negative pool counts as loaded.
bool isLoaded(const WeaponSlot& slot, const WorldObject& firer)
{
    const WeaponDef& weapon = *slot.weapon;
    if (weapon.hasClip())
        return weapon_ClipCount(slot, firer) > 0;
    const int pool = weapon_GetAmmoPool(weapon.ammoClass, firer);
    return weapon_IsAmmoUnlimited() || pool < 0 || pool >= weapon.unitsPerRound;
}

} // namespace

void wpnslots_Init(WeaponSlot& slot, WeaponDef* weapon, WorldObject* owner)
{
    // Resets everything, so that no timer, request or burst of the former weapon carries over.
    slot = {};
    slot.weapon = weapon;
    slot.owner = owner;
}

void wpnslots_Clear(WeaponSlotTable& table, WorldObject* owner)
{
    for (WeaponSlot& slot : table)
        wpnslots_Init(slot, nullptr, owner);
}

WeaponSlot* wpnslots_AddWeapon(WeaponSlotTable& table, WeaponDef& weapon, WorldObject* owner)
{
    WeaponSlot& slot = table[weapon.slotIndex()];
    if (slot.weapon)
        return nullptr;
    wpnslots_Init(slot, &weapon, owner);
    return &slot;
}

WeaponSlot* wpnslots_AddObjectWeapon(WeaponSlotTable& table, WorldObject* owner, const WorldObject& weaponObject)
{
    WeaponDef* weapon = weapon_GetByIndex(weaponObject.currentWeapon);
    if (!weapon)
        return nullptr;
    // The result is ignored because a taken place is no failure here. The returned slot may
    // therefore hold another weapon than the object's.
    wpnslots_AddWeapon(table, *weapon, owner);
    return &table[weapon->slotIndex()];
}

// The first weapon listed for a place keeps it. Later ones are logged and skipped, and the loop
// goes on.
void wpnslots_loadall(WeaponSlotTable& table, WorldObject* owner, const WeaponList& list)
{
    for (const WeaponListEntry& entry : list) {
        if (!entry.enabled)
            continue;
        const int index = weapon_FindByName(entry.name);
        WeaponDef* weapon = weapon_GetByIndex(index);
        if (index < 0)
            errlog_Write(str_Format("wpnslots_loadall: couldn't find wpn index %s", entry.name));
        else if (!weapon)
            errlog_Write(str_Format("wpnslots_loadall: couldn't find wpn %s", entry.name));
        else if (!wpnslots_AddWeapon(table, *weapon, owner))
            errlog_Write(str_Format("wpnslots_loadall: overloading wpn %s in category %i rank %i, with wpn %s",
                                    table[weapon->slotIndex()].weapon->name, weapon->category, weapon->rank,
                                    weapon->name));
    }
}

void wpnslots_SumAmmoByClass(const WeaponSlotTable& table, AmmoPools& pools)
{
    // Emptied first, so the result is a fresh total: two weapons of one class that start with 30
    // and 60 rounds give 90.
    pools = {};
    for (const WeaponSlot& slot : table)
        if (slot.weapon)
            pools[slot.weapon->ammoClass] += slot.weapon->startRounds;
}

void wpnslots_RequestReload(WeaponSlot& slot)
{
    // A request that is already waiting wins over the reload.
    if (slot.requestedAction == WeaponAction::Idle)
        slot.requestedAction = WeaponAction::Reload;
}

void wpnslots_RequestSwitchFrom(WeaponSlot& slot)
{
    interruptWith(slot, WeaponAction::SwitchFrom);
}

void wpnslots_RequestSwitchRank(WeaponSlot& slot)
{
    interruptWith(slot, WeaponAction::SwitchRank);
}

bool weapon_TryRepeatFire(WeaponSlot& slot)
{
    if (!slot.weapon)
        return false;
    const bool automatic = slot.weapon->flags.has(WeaponFlag::Auto);
    // Any weapon fires from Idle, but only an automatic one from Recoil. While an automatic is
    // still in Fire, the attack is queued as a new command and the slot is left alone.
    if (slot.currentAction == WeaponAction::Idle || (automatic && slot.currentAction == WeaponAction::Recoil))
        slot.requestedAction = WeaponAction::Fire;
    else if (automatic && slot.currentAction == WeaponAction::Fire)
        cmd_QueueSecondary({CommandId::Attack});
    else
        return false;
    return true;
}

void weapon_TickCurrentAction(WeaponSlot* slot)
{
    if (!slot || !slot->weapon || !slot->weapon->inUse())
        return;
    if (slot->effect && slot->owner)
        moveEffect(*slot);

    // Read before the action runs, so the call that sets the timer is not counted. If the first
    // call sets 3, the next three ticks leave 2, 1 and 0, and the tick after those may start
    // another action.
    const bool running = slot->timer > 0;
    if (!running && slot->requestedAction != slot->currentAction)
        startRequestedAction(*slot);
    runCurrentAction(*slot);
    if (running)
        --slot->timer;
}

bool weapon_UseRound(WeaponSlot& slot, const WorldObject& firer)
{
    if (!slot.weapon)
        return false;
    if (!isDrowned(slot) && isLoaded(slot, firer))
        return true;
    // Replaces any waiting request but leaves the timer, so the click comes after the running
    // action.
    slot.requestedAction = WeaponAction::Empty;
    return false;
}

void weapon_AILaunchRound(const PosAngles& launch, WorldObject& shooter, int ammoIndex)
{
    const AmmoDef* ammunition = ammodef_Get(ammoIndex);
    if (!ammunition)
        return;
    netlink_Client().sendFire(launch, shooter, nullptr, ShotFlag::Ammunition, ammoIndex);
    sound_PlayAt(ammunition->aiLaunchSound, launch.position, &shooter);
    if (ammunition->aiLaunchEffect != 0) {
        const FixedVec3 direction = rounds_VelocityAlong(launch.heading, launch.pitch, kFixedOne);
        ptcl_SpawnEffectAt(&shooter, &direction, launch.position, ammunition->aiLaunchEffect);
    }
}

// The maximum comes before the minimum in the parameters. With 100 and 0, a value of 120 becomes
// 100 and gives true, while 100 stays and gives false.
bool weapon_ClampValue(std::int32_t& value, std::int32_t maximum, std::int32_t minimum)
{
    const std::int32_t given = value;
    value = given > maximum ? maximum : given < minimum ? minimum : given;
    return value != given;
}
