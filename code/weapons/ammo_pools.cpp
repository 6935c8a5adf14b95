/*
 * Counts ammunition in pools by class and in clips, and moves it between them on a reload. Each
 * call first settles where the count lives: in an emplaced gun, in the owner's seat on the server,
 * or in the local player's state. Mana is the exception, being kept in an object's second
 * condition. A clip likewise lives in the weapon slot, or in a shared array when the weapon names
 * a clip slot other than 0.
 */
#include "weapons/ammo_pools.h"

#include "net/server/seats.h"
#include "weapons/emplaced.h"
#include "weapons/weapon_def.h"
#include "world/local_player.h"
#include "world/net_link.h"
#include "world/object_store.h"
#include "world/play_state.h"
#include "world/session.h"

#include <algorithm>

namespace {

bool isGun(const WorldObject& owner)
{
    return obj_HasAttribute(owner, ItemAttribute::EmplacedWeapon);
}

// The gun whose one count stands for all of the owner's pools and clips, if any.
const WorldObject* gunOf(const WorldObject& owner)
{
    return owner.mountedObject ? owner.mountedObject : isGun(owner) ? &owner : nullptr;
}

bool isClass(int ammoClass)
{
    return ammoClass >= 0 && ammoClass < kAmmoClasses;
}

bool isClip(int clipSlot)
{
    return clipSlot >= 0 && clipSlot < kSharedClips;
}

// An owner without a seat is answered with the local player's pools, whoever that owner is;
// clipsOf does the same.
AmmoPools& poolsOf(const WorldObject& owner)
{
    PlayerSlot* seat = netlink_Server().findPlayerByObject(owner);
    return seat ? seat->ammoPools : player_State.ammoPools;
}

SharedClips& clipsOf(const WorldObject& owner)
{
    PlayerSlot* seat = netlink_Server().findPlayerByObject(owner);
    return seat ? seat->clips : player_State.clips;
}

// Works in 64 bits so that the difference can't overflow, and stops at zero: 5 taken from 3 leaves
// 0.
int less(int count, int amount)
{
    return int(std::clamp<std::int64_t>(std::int64_t(count) - amount, 0, INT32_MAX));
}

// Adding 10 to 295 with a limit of 300 gives 300. A negative amount may take the count below zero,
// down to the 16-bit minimum.
int more(int count, int amount, int most)
{
    return int(std::clamp<std::int64_t>(std::int64_t(count) + amount, INT16_MIN, most));
}

WeaponSlot* slotToReload(WorldObject& owner, int slotIndex)
{
    if (isGun(owner))
        return &emplaced_GetSlot(owner);
    if (slotIndex < 0 || slotIndex >= kWeaponSlots)
        return nullptr;
    // While hosting, only seated owners have slots; there is no fallback to the local player as in
    // poolsOf. Otherwise only the local player's own object has them.
    if (net_Session.hosting) {
        PlayerSlot* seat = netlink_Server().findPlayerByObject(owner);
        return seat ? &seat->weaponSlots[slotIndex] : nullptr;
    }
    return &owner == player_State.object && player_State.slots ? &(*player_State.slots)[slotIndex] : nullptr;
}

bool reload(WeaponSlot& slot, WorldObject& owner)
{
    // The units per round are divided by below, so zero must be refused here.
    if (!slot.weapon || !slot.weapon->hasClip() || slot.weapon->unitsPerRound <= 0)
        return false;
    const WeaponDef& weapon = *slot.weapon;
    // Rounds left in the clip go back to the pool before it is measured. With one unit per round,
    // 12 left, 50 in the pool and a full clip of 30, the pool rises to 62, then 30 are loaded and
    // 32 remain. An empty pool loads 0 and still counts as a reload.
    if (const int left = weapon_ClipCount(slot, owner); left > 0)
        weapon_AddAmmo(weapon.unitsPerRound * left, weapon.ammoClass, owner);

    const int load = std::max(std::min(weapon_GetAmmoPool(weapon.ammoClass, owner), weapon.fullClipUnits()), 0);
    weapon_TakeAmmo(load, weapon.ammoClass, owner);
    if (weapon.clipSlot == 0)
        slot.clip = load / weapon.unitsPerRound;
    else
        weapon_SetClip(weapon.clipSlot, owner, load / weapon.unitsPerRound);
    return true;
}

} // namespace

bool weapon_IsAmmoUnlimited()
{
    return gameloop_State.flags.has(GameFlag::UnlimitedStores);
}

int weapon_GetAmmoPool(int ammoClass, const WorldObject& owner)
{
    // Checked first because the class indexes weapon_MaxCarry and the pools.
    if (!isClass(ammoClass))
        return 0;
    if (weapon_IsAmmoUnlimited())
        return weapon_MaxCarry[ammoClass];
    if (ammoClass == kManaClass)
        return (owner.mountedObject ? *owner.mountedObject : owner).secondCondition;
    const WorldObject* gun = gunOf(owner);
    return gun ? emplaced_GetAmmo(*gun) : poolsOf(owner)[ammoClass];
}

void weapon_TakeAmmo(int amount, int ammoClass, WorldObject& owner)
{
    if (gunOf(owner))
        emplaced_TakeAmmo(amount, owner.mountedObject ? *owner.mountedObject : owner);
    else if (ammoClass == kManaClass)
        owner.secondCondition = std::int16_t(less(owner.secondCondition, amount));
    else
        weapon_TakePlayerAmmo(amount, ammoClass, owner);
}

int weapon_AddAmmo(int amount, int ammoClass, WorldObject& owner)
{
    // Asks isGun and not gunOf, so a player mounted on a gun fills their own pools, whereas
    // weapon_TakeAmmo draws from the gun.
    if (isGun(owner))
        return emplaced_AddAmmo(owner, amount);
    if (!isClass(ammoClass))
        return 0;
    const int most = weapon_MaxCarry[ammoClass];
    // The limit is also held to 16 bits, because the second condition is stored in that size.
    if (ammoClass == kManaClass)
        return owner.secondCondition = std::int16_t(more(owner.secondCondition, amount, std::min(most, INT16_MAX)));
    int& pool = poolsOf(owner)[ammoClass];
    return pool = more(pool, amount, most);
}

// Reads the player's own pool even at a gun, and ignores unlimited ammunition.
int weapon_GetPlayerAmmoPool(int ammoClass, const WorldObject& owner)
{
    return isClass(ammoClass) ? poolsOf(owner)[ammoClass] : 0;
}

void weapon_TakePlayerAmmo(int amount, int ammoClass, const WorldObject& owner)
{
    if (!isClass(ammoClass))
        return;
    int& pool = poolsOf(owner)[ammoClass];
    pool = less(pool, amount);
}

int weapon_GetClip(int clipSlot, const WorldObject& owner)
{
    if (const WorldObject* gun = gunOf(owner))
        return emplaced_GetAmmo(*gun);
    return isClip(clipSlot) ? clipsOf(owner)[clipSlot] : 0;
}

void weapon_SetClip(int clipSlot, const WorldObject& owner, int rounds)
{
    // Does nothing for a gun, whose single count stands in for the clips.
    if (!gunOf(owner) && isClip(clipSlot))
        clipsOf(owner)[clipSlot] = rounds;
}

int weapon_ClipCount(const WeaponSlot& slot, const WorldObject& owner)
{
    return slot.weapon && slot.weapon->clipSlot != 0 ? weapon_GetClip(slot.weapon->clipSlot, owner) : slot.clip;
}

void weapon_TakeShotAmmo(WeaponSlot& slot, WorldObject& owner)
{
    // The slot must hold a weapon. A shared clip at a gun costs the round's units from the gun's
    // count; any other clip loses one round and stops at 0.
    const WeaponDef& weapon = *slot.weapon;
    if (weapon.clipSlot != 0 && gunOf(owner)) {
        weapon_TakeAmmo(weapon.unitsPerRound, weapon.ammoClass, owner);
        return;
    }
    int& clip = weapon.clipSlot != 0 ? clipsOf(owner)[weapon.clipSlot] : slot.clip;
    if (clip > 0)
        --clip;
}

bool weapon_ReloadSlot(WorldObject& owner, int slotIndex)
{
    WeaponSlot* slot = slotToReload(owner, slotIndex);
    return slot && reload(*slot, owner);
}

void weapon_RefillAllClips(WeaponSlotTable& table, WorldObject& owner)
{
    // Slots are filled in table order, so when weapons share a short pool the earlier ones load
    // first.
    for (WeaponSlot& slot : table)
        reload(slot, owner);
}
