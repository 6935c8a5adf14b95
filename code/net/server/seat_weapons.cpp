// A seat's weapons: the list of names that outlasts its character, and the slots and ammunition made from it.

#include "core/base/error_log.h"
#include "net/server/seats.h"
#include "weapons/ammo_pools.h"
#include "weapons/weapon_def.h"
#include "weapons/weapon_slots.h"
#include "world/weapon_list.h"

// Changes only the list of names; the slots follow when server_SetPlayerWeapons runs.
void server_SetDefaultWeapons(PlayerSlot& seat)
{
    profile_SetWeaponList(seat.weaponList, kDefaultWeaponList);
}

void server_CachePlayerWeapons(PlayerSlot& seat)
{
    // Emptied first, so that no earlier names linger. Empty slots are skipped, which closes the
    // gaps, and weapons beyond the list's length are left out.
    seat.weaponList = {};
    auto entry = seat.weaponList.begin();
    for (const WeaponSlot& slot : seat.weaponSlots)
        if (slot.weapon && entry != seat.weaponList.end())
            *entry++ = {true, slot.weapon->name.view()};
    errlog_Write("server_Cache Player Weapons");
}

void server_UncachePlayerWeapons(PlayerSlot& seat)
{
    // Adds to the slots without clearing them. An entry that is disabled or yields no weapon is
    // passed over, as is the whole list while the seat has no character.
    for (const WeaponListEntry& entry : seat.weaponList) {
        WeaponDef* weapon = entry.enabled ? weapon_GetByIndex(weapon_FindByName(entry.name)) : nullptr;
        if (!weapon || !seat.object)
            continue;
        wpnslots_AddWeapon(seat.weaponSlots, *weapon, seat.object);
        if (weapon->startRounds > 0)
            weapon_AddAmmo(weapon->startRounds, weapon->ammoClass, *seat.object);
    }
    errlog_Write("server_Uncache Player Weapons");
}

void server_SetPlayerWeapons(PlayerSlot& seat)
{
    wpnslots_Clear(seat.weaponSlots, seat.object);
    wpnslots_loadall(seat.weaponSlots, seat.object, seat.weaponList);
}

void server_IssueWeapons(PlayerSlot& seat)
{
    // The order matters: the slots are filled from the list, the list is rewritten from the slots,
    // and the ammunition is summed last, from the finished slots.
    server_SetPlayerWeapons(seat);
    server_CachePlayerWeapons(seat);
    server_UncachePlayerWeapons(seat);
    wpnslots_SumAmmoByClass(seat.weaponSlots, seat.ammoPools);
    seat.clips = {};
}

void server_LoadClips(PlayerSlot& seat)
{
    if (seat.object)
        weapon_RefillAllClips(seat.weaponSlots, *seat.object);
}
