// Choosing, picking up and dropping the local player's weapons.

#include "characters/player.h"
#include "characters/troop_controls.h"
#include "net/client/requests.h"
#include "net/server/seats.h"
#include "weapons/weapon_def.h"
#include "weapons/weapon_slots.h"
#include "world/attach.h"
#include "world/game_settings.h"
#include "world/geometry.h"
#include "world/net_link.h"
#include "world/object_store.h"
#include "world/session.h"

namespace {

int slotIndexOf(const WeaponDef& weapon)
{
    // The table holds one category after another, each kWeaponRanks slots long, so category 2 and
    // rank 1 lie at 2 * kWeaponRanks + 1.
    return weapon.category * kWeaponRanks + weapon.rank;
}

// The first slot with a weapon among that many from the first on.
WeaponSlot* firstArmed(int first, int count)
{
    for (WeaponSlot& slot : std::span(*player_State.slots).subspan(first, count)) {
        if (slot.weapon)
            return &slot;
    }
    return nullptr;
}

// Going round a run of slots, the next one with a weapon that is not the start itself.
WeaponSlot* nextArmed(int first, int count, int start, int step)
{
    for (int tried = 1; tried < count; ++tried) {
        // The start counts from the first slot of the run, not of the table. Adding count keeps
        // the sum positive when going back: with five slots and a start of 0, it tries 4, 3, 2, 1.
        WeaponSlot& slot = (*player_State.slots)[first + (start + count + tried * step) % count];
        if (slot.weapon)
            return &slot;
    }
    return nullptr;
}

bool canChooseWeapon()
{
    return player_State.object && player_State.slots && !player_State.object->mountedObject;
}

} // namespace

WeaponDef* player_CurrentWeapon()
{
    const WorldObject* player = player_State.object;
    return player && player->weaponSlot ? player->weaponSlot->weapon : nullptr;
}

void player_SwitchToSlot(WeaponSlot* slot)
{
    if (!player_State.object || !slot || !slot->weapon)
        return;
    // Remembers the wish; the weapon in hand stays until it has made way. Without a current slot
    // there is nobody to ask, and the wish is all that is recorded.
    player_State.selectedSlot = slot;
    WeaponSlot* current = player_State.object->weaponSlot;
    if (!current)
        return;
    if (current->weapon && current->weapon->category == slot->weapon->category)
        wpnslots_RequestSwitchRank(*current);
    else
        wpnslots_RequestSwitchFrom(*current);
    player_UpdateViewWeaponMatrix();
}

bool player_SelectWeaponInCategory(int category)
{
    if (!player_State.object || !player_State.slots)
        return false;
    const bool isCategory = category >= 0 && category < kWeaponCategories;
    // A category out of range, such as -1, gives null, just like an empty one, and both lead to
    // the search of the whole table.
    WeaponSlot* slot = isCategory ? firstArmed(category * kWeaponRanks, kWeaponRanks) : nullptr;
    if (!slot)
        slot = firstArmed(0, kWeaponSlots);
    if (!slot)
        return false;
    // Changes the weapon without asking the current one to make way. The slot and the weapon index
    // describe the same weapon, so they are set together.
    player_State.object->weaponSlot = slot;
    player_State.object->currentWeapon = weapon_IndexOf(slot->weapon);
    return true;
}

void player_SelectCategory(int key)
{
    if (!canChooseWeapon())
        return;
    // The unsigned remainder brings any key, even a negative one, into the range of categories.
    const int category = int(unsigned(key) % kWeaponCategories);
    // With nothing in hand, a weapon is taken at once. Past this line there is a current weapon,
    // which the code below relies on.
    if (!player_CurrentWeapon() && !player_SelectWeaponInCategory(category))
        return;
    const WorldObject& player = *player_State.object;
    if (!player.unit || player.has({ObjectFlag::Inactive, ObjectFlag::Dead}))
        return;

    const WeaponDef& current = *player_CurrentWeapon();
    const int first = category * kWeaponRanks;
    // In the same category the search starts after the current rank and wraps: with ranks 0 and 2
    // armed and 2 in hand, it finds 0. If there is no other weapon the result is null, which
    // player_SwitchToSlot ignores.
    player_SwitchToSlot(category == current.category ? nextArmed(first, kWeaponRanks, current.rank, 1)
                                                     : firstArmed(first, kWeaponRanks));
}

void player_NextWeapon(int direction)
{
    // Treats the whole table as one ring, so it runs on from the last weapon of a category into
    // the next one.
    if (canChooseWeapon() && player_CurrentWeapon() && direction != 0)
        player_SwitchToSlot(nextArmed(0, kWeaponSlots, slotIndexOf(*player_CurrentWeapon()), direction > 0 ? 1 : -1));
}

bool player_PickupWeapon(WorldObject& object, const WorldObject& weaponObject)
{
    // Only the local player picks up this way, and a weapon object whose bounce count is not zero
    // is refused.
    if (&object != player_State.object || !player_State.slots || object.has(ObjectFlag::Dead) ||
        weaponObject.bounceCount != 0)
        return false;
    WeaponSlot* slot = wpnslots_AddObjectWeapon(*player_State.slots, &object, weaponObject);
    if (!slot)
        return false;
    // Sent only once the weapon has found a slot, so a refused one causes no message. The object
    // goes by its index, as a pointer means nothing to another process.
    client_SendMessage(to_server::PickUpWeapon{obj_IndexOf(&weaponObject)});
    player_SwitchToSlot(slot);
    return true;
}

bool player_TryDropWeapon(WorldObject& object)
{
    return !game_Settings.noDropWeapons && player_DropWeapon(object);
}

bool player_DropWeapon(WorldObject& object)
{
    if (!object.weaponSlot || !object.weaponSlot->weapon)
        return false;
    // Lets go of the mounted gun first, but only if this soldier is the one using it.
    if (object.mountedObject && object.mountedObject->user == &object)
        attach_SendDetach(object, *object.mountedObject, AttachKind::Gun);

    // A weapon that was selected comes before the one in hand, even if the switch to it is still
    // under way. The selected slot may have lost its weapon since, hence the null test below.
    const WeaponDef* weapon = (player_State.selectedSlot ? player_State.selectedSlot : object.weaponSlot)->weapon;
    if (!weapon || weapon->flags.has(WeaponFlag::NotDropable))
        return false;

    const PosAngles& pose = object.pose;
    // The weapon starts one unit ahead of the soldier along his heading, not inside him.
    to_server::Throw motion{pose.position + geo_Along(pose.heading, kFixedOne), pose.heading, pose.pitch,
                            to_server::ThrowFlag::Gentle};
    motion.flags.set(to_server::ThrowFlag::Dropped, object.has(ObjectFlag::Indoors));
    // Only sends the request; the slot keeps its weapon here.
    netlink_Client().sendDrop(object, weapon->pickUpItemId, weapon_IndexOf(weapon), {}, motion);
    return true;
}

void player_RefillAmmunition()
{
    if (!player_State.object || !player_State.slots)
        return;
    // A host with a seat for this player fills that seat's pools. In all other cases the local
    // ones are filled.
    PlayerSlot* seat = net_Session.hosting ? netlink_Server().findPlayerByObject(*player_State.object) : nullptr;
    wpnslots_SumAmmoByClass(*player_State.slots, seat ? seat->ammoPools : player_State.ammoPools);
}

void player_LoadAllWeapons()
{
    if (!player_State.object || !player_State.slots)
        return;
    wpnslots_Clear(*player_State.slots, player_State.object);
    // Takes the place of the loadout chosen in the options, and must come before the loading that
    // reads it.
    weapon_ListAllNames(player_State.loadout);
    wpnslots_loadall(*player_State.slots, player_State.object, player_State.loadout);
    // Last, because the sums are made from the weapons now in the table.
    player_RefillAmmunition();
}
