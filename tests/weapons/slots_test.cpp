/*
 * Puts weapons into a player's hands and steps their actions pump by pump, to check shots,
 * reloads, switches, mounted guns and pick-ups. The fixture loads two weapons: the player holds
 * GUN, number 1, while OTHER, number 2, is there to be added or picked up. What a pull or a switch
 * begins is carried on by tick, which works on whatever slot the player holds at that moment.
 * Spare ammunition lies in the global player state and the loaded rounds in the slot, so a test
 * sets up both.
 */
#include "characters/player.h"
#include "tests/weapons/armoury.h"
#include "weapons/ammo_pools.h"
#include "weapons/emplaced.h"
#include "weapons/weapon_slots.h"
#include "world/draw_types.h"
#include "world/env_settings.h"

namespace {

// Must be the pool index of CLASS_556MM, the class that GUN draws on, or the tests would watch the
// wrong pool.
constexpr int kClass = 6;

class Slots : public Armoury {
protected:
    Slots()
    {
        net_Session = {.multiplayer = true, .hostPlays = true};
        player_State.slots = &slots;
        loadAmmo("ammo BALL|end");
    }

    // Defines the weapons anew and hands GUN to the player. The given lines come after the default
    // ones, so a test can replace the clip size of 30. The clip starts empty, and a test that
    // wants to shoot has to fill it.
    WeaponSlot& arm(const std::string& lines)
    {
        loadWeapons("ammoclass_max_carry CLASS_556MM 100|weapon GUN|clipsize 30|ammoclass CLASS_556MM 1|"
                    "round_type BALL|" +
                    lines + "|end|weapon OTHER|category 1|clipsize -1|end");
        player.currentWeapon = 1;
        return *(player.weaponSlot = wpnslots_AddWeapon(slots, *weapon_GetByIndex(1), &player));
    }

    // The slot is read again in each pump, because a switch changes it partway through.
    void tick(int pumps)
    {
        for (int pump = 0; pump < pumps; ++pump)
            weapon_TickCurrentAction(player.weaponSlot);
    }

    WorldObject& player = placePlayer(at(0, 0, 11));
    WeaponSlotTable slots;
    // A reference into the global pools, so that setting it changes what a reload finds.
    int& pool = player_State.ammoPools[kClass];
};

TEST_F(Slots, OnePullFiresOneRoundOrABurstOfThree)
{
    for (const auto& [lines, rounds] : {std::pair{"rank 0", 1}, {"rank 1|flags Burst", 3}}) {
        // Rounds left over from the first row would be counted again in the second.
        rounds_Clear();
        WeaponSlot& slot = arm(lines);
        slot.clip = 10;
        EXPECT_TRUE(weapon_TryRepeatFire(slot));
        tick(20);
        EXPECT_EQ(inFlight(), rounds);
        EXPECT_EQ(slot.clip, 10 - rounds);
    }
}

TEST_F(Slots, ItClicksUnderWater)
{
    WeaponSlot& slot = arm("");
    slot.clip = 10;
    // The player stands at 11, a unit below this surface, so the pull ends in the empty action
    // although ten rounds are loaded.
    env_Settings.waterHeight = units(12);
    weapon_TryRepeatFire(slot);
    tick(2);
    EXPECT_EQ(slot.currentAction, WeaponAction::Empty);
    EXPECT_EQ(inFlight(), 0);
}

TEST_F(Slots, AnEmptyClipWaitsForAFullOne)
{
    WeaponSlot& slot = arm("");
    // One round short of a clip of 30 starts no reload by itself.
    pool = 29;
    tick(2);
    EXPECT_EQ(slot.currentAction, WeaponAction::EmptyIdle);
    pool = 30;
    tick(2);
    EXPECT_EQ(slot.currentAction, WeaponAction::Reload);
}

TEST_F(Slots, AReloadReturnsTheOldClipToThePool)
{
    WeaponSlot& slot = arm("");
    // The old clip goes back before the new one is taken. 12 + 20 makes 32, so 30 are loaded and 2
    // stay. 20 + 90 makes 110, which the carrying limit cuts to 100, and 70 stay.
    const struct {
        int clip, pool, newClip, newPool;
    } cases[] = {{12, 20, 30, 2}, {5, 0, 5, 0}, {20, 90, 30, 70}};
    for (const auto& row : cases) {
        slot.clip = row.clip;
        pool = row.pool;
        EXPECT_TRUE(weapon_ReloadSlot(player, 0));
        EXPECT_EQ(slot.clip, row.newClip);
        EXPECT_EQ(pool, row.newPool);
    }
    EXPECT_FALSE(weapon_ReloadSlot(player, 84));
    slot.weapon->unitsPerRound = 0;
    EXPECT_FALSE(weapon_ReloadSlot(player, 0));
}

TEST_F(Slots, ASwitchTakesThirtyOneStepsEachWay)
{
    WeaponSlot& first = arm("clipsize -1");
    WeaponSlot* second = wpnslots_AddWeapon(slots, *weapon_GetByIndex(2), &player);
    player_SwitchToSlot(second);
    tick(32);
    EXPECT_EQ(player.weaponSlot, &first);
    // 31 steps of 30 each. The old weapon is still in hand at the lowest point and the next pump
    // swaps it.
    EXPECT_EQ(player_State.weaponLowering, -930);
    tick(1);
    EXPECT_EQ(player.weaponSlot, second);
    EXPECT_EQ(player.currentWeapon, 2);
    tick(34);
    EXPECT_EQ(player_State.weaponLowering, 0);
    EXPECT_EQ(second->currentAction, WeaponAction::Idle);
}

TEST_F(Slots, ASwitchResumesAReloadButNeverAShot)
{
    for (const bool reloading : {false, true}) {
        rounds_Clear();
        WeaponSlot& first = arm("rank 1|flags Burst");
        WeaponSlot* second = wpnslots_AddWeapon(slots, *weapon_GetByIndex(2), &player);
        first.clip = 10;
        pool = 60;
        if (reloading)
            wpnslots_RequestReload(first);
        else
            weapon_TryRepeatFire(first);
        tick(2);
        player_SwitchToSlot(second);
        // Enough for the whole change, which the test above shows to be over within 67 pumps.
        tick(80);
        ASSERT_EQ(player.weaponSlot, second);
        player_SwitchToSlot(&first);
        bool reloadedAgain = false;
        for (int pump = 0; pump < 300; ++pump) {
            tick(1);
            // Looked at in each pump, since the reload is over and the weapon idle again by the
            // end of the loop.
            reloadedAgain |= first.currentAction == WeaponAction::Reload;
        }
        EXPECT_EQ(reloadedAgain, reloading);
        // One round of the three had left before the switch. Had the burst been resumed, there
        // would be more than one.
        EXPECT_EQ(inFlight(), reloading ? 0 : 1) << "the burst that the switch cut short stays cut";
        EXPECT_EQ(first.currentAction, WeaponAction::Idle);
        wpnslots_Clear(slots, &player);
    }
}

TEST_F(Slots, AMountedGunHasOneUserAndItsOwnAmmunition)
{
    // Also loads the definition of GUN, which the mounted item refers to by name further down.
    arm("startrounds 100");
    ItemDef& item = newItem(ItemCategory::Object, ItemAttribute::EmplacedWeapon);
    WorldObject& gun = place(item, at(1, 0, 10));
    item.primaryWeapon = "MISSING";
    emplaced_Init(gun);
    EXPECT_FALSE(emplaced_Attach(player, gun));

    item.primaryWeapon = "GUN";
    // Set up a second time, because the changed weapon name has to be looked up again before
    // anyone can attach.
    emplaced_Init(gun);
    EXPECT_TRUE(emplaced_Attach(player, gun));
    EXPECT_FALSE(emplaced_Attach(placePerson(at(2, 0, 11)), gun));
    weapon_TakeAmmo(10, kClass, player);
    // While the player is attached, his pool functions work on the gun's rounds: 100 less 10.
    EXPECT_EQ(weapon_GetAmmoPool(kClass, player), 90);
    // 90 + 50 stops at the starting 100.
    EXPECT_EQ(emplaced_AddAmmo(gun, 50), 100);
    EXPECT_TRUE(emplaced_Detach(player, gun));
    // His own pool was empty all along and comes back untouched.
    EXPECT_EQ(weapon_GetAmmoPool(kClass, player), 0);
}

TEST_F(Slots, AMountedGunsAmmunitionNeverGoesBelowNoneOrAboveItsStart)
{
    arm("startrounds 100");
    ItemDef& item = newItem(ItemCategory::Object, ItemAttribute::EmplacedWeapon);
    item.primaryWeapon = "GUN";
    WorldObject& gun = place(item, at(1, 0, 10));
    emplaced_Init(gun);
    EXPECT_EQ(emplaced_GetAmmo(gun), 100);

    // Taking 10 from 4 leaves 0, and adding 50 to 90 stops at 100. A count of -1 is changed by
    // neither.
    const struct {
        int had, taken, added, afterTake, afterAdd;
    } cases[] = {
        {4, 10, 0, 0, 0},
        {90, 0, 50, 90, 100},
        {-1, 10, 50, -1, -1},
        {30, 5, 20, 25, 45},
    };
    for (const auto& [had, taken, added, afterTake, afterAdd] : cases) {
        gun.emplaced.ammunition = had;
        // The two functions take the amount and the gun in opposite orders.
        EXPECT_EQ(emplaced_TakeAmmo(taken, gun), afterTake) << had;
        EXPECT_EQ(emplaced_AddAmmo(gun, added), afterAdd) << had;
        EXPECT_EQ(emplaced_GetAmmo(gun), afterAdd) << had;
    }
}

TEST_F(Slots, OnlyTheHurtTakeAPowerUpAndItComesBack)
{
    // Replaces the whole session, so the multiplayer setting made by the fixture falls back to its
    // default.
    net_Session = {.hosting = true, .hostPlays = true};
    arm("");
    loadPowerUps("powerup BOX|ammo CLASS_556MM 40|respawn_time 2|end");
    WorldObject& box = placeBox(ItemCategory::Object, at(0, 0, 10), at(1, 1, 1));
    box.item->attributes.set(ItemAttribute::PowerUp);
    // The name is matched without regard to case; the definition spells it BOX.
    box.item->kind.setPowerUpName("box");
    effect_SpawnAll();

    powerup_OnTouch(player, box);
    EXPECT_EQ(pool, 0);
    player.health = 50;
    powerup_OnTouch(player, box);
    // The box was used up by the touch before, so the pool stays at 40 instead of going to 80.
    powerup_OnTouch(player, box);
    EXPECT_EQ(pool, 40);
    EXPECT_EQ(player.health, 50);

    int hidden = 0;
    for (; !box.model && hidden < 1000; ++hidden)
        box.think(box);
    // Two seconds are 124 pumps, and the model is back after one more. The limit of 1000 ends the
    // loop if it never returns.
    EXPECT_EQ(hidden, 125);
}

TEST_F(Slots, ADroppedWeaponIsTakenByTouchOnceItLiesStill)
{
    arm("");
    WorldObject& dropped = place(*item_Get(item_FindById(weapon_GetByIndex(2)->pickUpItemId)), at(0, 0, 10));
    dropped.currentWeapon = 2;
    // A weapon that still has a bounce to come cannot be taken.
    dropped.bounceCount = 1;
    powerup_OnTouch(player, dropped);
    // The table holds kWeaponRanks slots for each category, so OTHER, with category 1 and no rank
    // given, belongs in the first slot of the second group.
    EXPECT_EQ(slots[kWeaponRanks].weapon, nullptr);
    dropped.bounceCount = 0;
    powerup_OnTouch(player, dropped);
    EXPECT_EQ(slots[kWeaponRanks].weapon, weapon_GetByIndex(2));
}

} // namespace
