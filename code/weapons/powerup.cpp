/*
 * Carries a thing on the ground through its life: set up from its item, given to whoever touches
 * it, then deleted or hidden until its time is up. A touch runs the definition's pickup action,
 * while an object without a definition is handled as a dropped weapon. The steps are linked by
 * respawnCountdown: powerup_Hide sets it, powerup_RespawnTick counts it down, and powerup_pickup
 * refuses while it is above zero. When the count runs out, the respawn action brings the thing
 * back.
 */
#include "weapons/powerup.h"

#include "characters/player.h"
#include "effects/effect.h"
#include "models/dynamic_lights.h"
#include "weapons/actions.h"
#include "weapons/ammo_pools.h"
#include "weapons/weapon_def.h"
#include "weapons/weapon_slots.h"
#include "world/draw_types.h"
#include "world/model_points.h"
#include "world/net_link.h"
#include "world/object_classes.h"
#include "world/object_store.h"
#include "world/session.h"

#include <algorithm>

namespace {

constexpr int kNotCounting = -1;
constexpr std::int16_t kImmune = -1;

int amountToAdd(int given)
{
    return given == kFullAmount ? INT16_MAX : given;
}

// An action's own power-up function takes precedence over its general effects, and a null action
// does nothing.
void run(const ActionDef* action, WorldObject& powerUp, WorldObject& toucher)
{
    if (action && action->powerUpFunction)
        action->powerUpFunction(*action, powerUp, toucher);
    else if (action)
        action_Run(*action, nullptr, &toucher);
}

void announce(const ActionDef& action, const WorldObject& place)
{
    action_PlaySound(action, &place, place.pose.position);
    if (action.particle != 0)
        ptcl_SpawnEffectAt(nullptr, nullptr, place.pose.position, action.particle);
}

void giveWeapon(int weapon, WorldObject& powerUp, WorldObject& toucher)
{
    powerUp.currentWeapon = weapon;
    if (&toucher == player_State.object && player_State.slots)
        wpnslots_AddObjectWeapon(*player_State.slots, &toucher, powerUp);
    if (net_Session.hosting)
        netlink_Server().powerupPickedUp(toucher, powerUp);
}

// False for a toucher who is not hurt, who then leaves the power-up where it is.
bool giveHealth(int amount, WorldObject& toucher)
{
    const int before = toucher.health;
    // obj_InitHealth overwrites the health, and the value it leaves serves as the mark to compare
    // with, so the old value must be saved first. With 40 before, 100 after and 25 given, the
    // toucher ends at 65.
    obj_InitHealth(toucher);
    if (amount == kFullAmount)
        return toucher.health != before;
    if (before >= toucher.health)
        return false;
    toucher.health = std::int16_t(std::clamp<std::int64_t>(std::int64_t(before) + amount, INT16_MIN, INT16_MAX));
    return true;
}

void giveMana(int amount, WorldObject& toucher)
{
    if (toucher.secondCondition < 0)
        return;
    if (amount == kFullAmount)
        toucher.secondCondition = 0;
    weapon_AddAmmo(amountToAdd(amount), kManaClass, toucher);
}

void giveAmmunition(const AmmoPools& amounts, WorldObject& toucher)
{
    // Starts just past the health class, since health is given by giveHealth; an amount in that
    // class would be ignored here.
    for (int ammoClass = kHealthClass + 1; ammoClass < kAmmoClasses; ++ammoClass)
        if (amounts[ammoClass] != 0)
            weapon_AddAmmo(amountToAdd(amounts[ammoClass]), ammoClass, toucher);
}

// A dropped weapon has no definition. The player leaves one whose place among his own is taken.
bool isWantedWeapon(const WorldObject& dropped)
{
    const WeaponDef* weapon = weapon_GetByIndex(dropped.currentWeapon);
    return weapon && player_State.slots && !(*player_State.slots)[weapon->slotIndex()].weapon;
}

} // namespace

void powerup_Hide(WorldObject& powerUp, int pumps)
{
    powerUp.powerUp.respawnCountdown = pumps;
    powerUp.model = nullptr;
    if (powerUp.attachedEffect)
        ptcl_KillEffect(*powerUp.attachedEffect);
    dynlight_Delete(powerUp.lightHandle);
    // Cleared so that the deleted light is not reached again through a stale handle.
    powerUp.lightHandle = 0;
}

void powerup_InitItemDef(ItemDef& item)
{
    item.category = ItemCategory::Object;
    item.attributes.set({ItemAttribute::TouchCallback, ItemAttribute::PowerUp});
    item.hp = 0;
    item.mana = 0;
    item.roundArmor = kImmune;
    item.blastArmor = kImmune;
    item.think = powerup_RespawnTick;
    item.initHook = powerup_InitObject;
}

void powerup_InitObject(WorldObject& object)
{
    if (object.item) {
        object.itemIndex = object.item->index;
        object.think = object.item->think;
    }
    object.periodicHook = objtype_NullPeriodic;
    // Zero would not do here: the first tick would take it to -1 and run the respawn action at
    // once.
    object.powerUp.respawnCountdown = kNotCounting;
}

void powerup_OnTouch(WorldObject& toucher, WorldObject& powerUp)
{
    if (powerUp.powerUp.definition)
        run(powerUp.powerUp.pickupAction, powerUp, toucher);
    else if (isWantedWeapon(powerUp))
        player_PickupWeapon(toucher, powerUp);
}

// Every machine hides a power-up that it sees taken, so each must bring it back as well.
void powerup_RespawnTick(WorldObject& object)
{
    PowerUpState& state = object.powerUp;
    // Fires on the step from 0 to -1, so a countdown set to 2 ends on the third tick (1, 0, -1).
    // Resting at -1 afterwards keeps the action from running again.
    if (state.respawnCountdown < 0 || --state.respawnCountdown != kNotCounting)
        return;
    run(state.respawnAction, object, object);
    if (state.effectIndex != 0)
        effect_StartObject(object);
}

void powerup_pickup(const ActionDef& action, WorldObject& powerUp, WorldObject& toucher)
{
    const PowerUpDef* gives = powerUp.powerUp.definition;
    if (!gives || powerUp.powerUp.respawnCountdown > 0)
        return;
    if (gives->weapon > 0)
        giveWeapon(gives->weapon, powerUp, toucher);
    if (!giveHealth(gives->health, toucher))
        return;
    giveMana(gives->mana, toucher);
    giveAmmunition(gives->ammo, toucher);
    announce(action, toucher);
    if (gives->respawnTime != 0)
        powerup_Hide(powerUp, gives->respawnTime * kPumpsPerSecond);
    else
        obj_Delete(&powerUp);
}

void powerup_respawn(const ActionDef& action, WorldObject& powerUp, WorldObject&)
{
    if (powerUp.item)
        powerUp.model = powerUp.item->model;
    announce(action, powerUp);
    // powerup_Hide deleted the light, so it is made anew. The model has to be back first, because
    // its light points are what is tested.
    if (powerUp.inUse() && powerUp.model && !powerUp.model->lightPoints.empty())
        model_AttachLights(powerUp);
}
