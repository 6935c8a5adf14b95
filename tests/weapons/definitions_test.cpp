/*
 * Loads short ammunition, weapon, power-up and item texts and checks the records that come out:
 * scaled values, defaults, cut names, and where loading stops. The tables lean on each other, as
 * weapons look up ammunition by name and take their pick-up ids among the items. The last test
 * steps an action's ramp and needs no files.
 */
#include "tests/weapons/armoury.h"
#include "weapons/actions.h"
#include "weapons/powerup.h"
#include "weapons/standard_actions.h"

namespace {

using Definitions = Armoury;

TEST_F(Definitions, AmmunitionIsScaledAndInheritsWhatItLeavesOut)
{
    // A second is 62 pumps, so an age of 0.5 becomes 31. The velocity is left out and comes from
    // FIRST, the record at index 0. The unknown flag adds no bit and does not stop the record.
    loadAmmo("ammo A_NAME_OF_TWENTY_CHARS|max_age 0.5|drag 0.5|kztype rounds_kz_C4|flag lawr|flag nonsense|"
             "light_impact 2 255 128 0 0|heat_det_range 2.5e2|radar_det_range 80.9|end");
    const AmmoDef& ammunition = *ammodef_Get(1);
    EXPECT_EQ(ammunition.name, "A_NAME_OF_TWENT");
    EXPECT_EQ(ammunition.velocity, 62);
    EXPECT_EQ(ammunition.maxAge, 31);
    EXPECT_EQ(ammunition.drag, 0x8000);
    EXPECT_EQ(ammunition.killZone, KillZone::C4);
    EXPECT_EQ(ammunition.flags.bits, 0x40000u);
    EXPECT_EQ(ammunition.impactLight.colour, 0xFF8000u);
    EXPECT_EQ(ammunition.impactLightLife, 10);
    EXPECT_EQ(ammunition.heatRange, 250) << "a decimal, of which the whole units count";
    EXPECT_EQ(ammunition.radarRange, 80);
    // An index past the last record gives the first one instead of null.
    EXPECT_EQ(ammodef_Get(2), ammodef_Get(0));
}

TEST_F(Definitions, AmmunitionStopsAtAMissingEndAndAtAFullTable)
{
    // The open record ends the loading: FIRST and one more are counted, though the text starts
    // three.
    loadAmmo("ammo OPEN|ammo LOST|end|ammo ALSO_LOST|end");
    EXPECT_EQ(ammodef_Count(), 2);

    std::string many;
    // FIRST takes index 0, so N74 sits at 74. That fills the table with 75 records, and a name
    // that did not get in is looked up as 0.
    for (int index = 1; index < 80; ++index)
        many += "ammo N" + std::to_string(index) + "|end|";
    loadAmmo(many);
    EXPECT_EQ(ammodef_FindByName("n74"), 74);
    EXPECT_EQ(ammodef_FindByName("n75"), 0);
}

TEST_F(Definitions, AWeaponGetsTheActionsThatItLeavesOut)
{
    loadAmmo("ammo BALL|end");
    loadWeapons("weapon GUN|category 12|rank 6|clipslot 10|round_type BALL|"
                "action fire|function wpn_std_null 1 2|delay auto|end|"
                "action reload|function powerup_pickup|end|end");
    const WeaponDef& gun = *weapon_GetByIndex(1);
    EXPECT_EQ(gun.slotIndex(), 6);
    EXPECT_EQ(gun.clipSlot, 0);
    EXPECT_EQ(gun.roundType, 1);
    EXPECT_EQ(&gun.action(WeaponAction::Fire), action_Find("gun_FIRE"));
    // The two arguments are packed into one number: 1 * 65536 + 2.
    EXPECT_EQ(gun.action(WeaponAction::Fire).arguments, 65538);
    EXPECT_EQ(gun.action(WeaponAction::Fire).delay, 0);
    EXPECT_EQ(gun.action(WeaponAction::Fire).weaponFunction, wpn_std_null);
    EXPECT_EQ(gun.action(WeaponAction::Reload).weaponFunction, wpn_std_reload) << "a power-up's function is not found";
    EXPECT_EQ(gun.action(WeaponAction::Idle).weaponFunction, wpn_std_idle);
}

TEST_F(Definitions, PowerUpsShareTheDefaultActionsAndAllGivesNoWeapon)
{
    loadPowerUps("powerup A_NAME_OF_TWENTY_CHARS|hp -1|weapon all|ammo CLASS_NONSENSE 5|end|"
                 "powerup OWN|action pickup|end|action drop|weapon NOWHERE|end");
    const PowerUpDef* first = powerup_FindDef("a_name_of_twenty");
    ASSERT_NE(first, nullptr) << "the name keeps its first 16 characters";
    EXPECT_EQ(first->health, kFullAmount);
    // The word all becomes -1, while the unknown NOWHERE of the second record comes out as 0.
    EXPECT_EQ(first->weapon, -1);
    EXPECT_EQ(first->pickupAction, action_Find("powerup_pickup"));
    EXPECT_EQ(first->respawnAction, action_Find("powerup_respawn"));
    EXPECT_EQ(first->pickupAction->powerUpFunction, powerup_pickup);
    EXPECT_EQ(first->respawnAction->powerUpFunction, powerup_respawn);

    const PowerUpDef* own = powerup_FindDef("OWN");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->pickupAction, action_Find("OWN_pickup"));
    EXPECT_EQ(own->respawnAction, first->respawnAction);
    EXPECT_EQ(own->weapon, 0);
}

TEST_F(Definitions, AWeaponWithoutItsEndIsDropped)
{
    // In the last text NEXT is lost along with OPEN. The delay of 7 shows that the open record has
    // not written over the actions of WHOLE.
    for (const char* tail : {"weapon OPEN", "weapon OPEN|action fire", "weapon OPEN|weapon NEXT|end"}) {
        loadWeapons(std::string("weapon WHOLE|action fire|delay 7|end|end|") + tail);
        WeaponList list;
        EXPECT_EQ(weapon_ListAllNames(list), 1) << tail;
        EXPECT_EQ(weapon_GetByIndex(1)->action(WeaponAction::Fire).delay, 7) << tail;
    }
}

TEST_F(Definitions, PickUpItemsStepOverTakenIdsAndLastFromMissionToMission)
{
    // The text's 104402 is id 4402. The null weapon takes 4400 and ONE 4401, TWO steps over 4402
    // to 4403, and THREE follows. The six items are Nothing, Flash and four pick-ups, and the
    // second pass adds none.
    loadItems("begin Flash\nid 104402\nend");
    for (int mission = 0; mission < 2; ++mission) {
        loadWeapons("weapon ONE|end|weapon TWO|end|weapon THREE|end");
        EXPECT_EQ(weapon_GetByIndex(1)->pickUpItemId, 4401);
        EXPECT_EQ(weapon_GetByIndex(2)->pickUpItemId, 4403);
        EXPECT_EQ(weapon_GetByIndex(3)->pickUpItemId, 4404);
        EXPECT_EQ(item_Get(item_FindById(4403))->name, "TWO-pwrup");
        EXPECT_EQ(item_Count(), 6);
    }
}

TEST_F(Definitions, TheLastPickUpIdOfTheWeaponRangeCanBeGiven)
{
    // Items on 4400 .. 4498 push the null weapon to 4499, so that the first weapon comes to 4500.
    std::string items;
    for (int id = 4400; id <= 4498; ++id)
        items += "begin Taken" + std::to_string(id) + "\nid " + std::to_string(100000 + id) + "\nend\n";
    loadItems(items);
    loadWeapons("weapon LAST|end");
    ASSERT_TRUE(weapon_GetByIndex(1));
    EXPECT_EQ(weapon_GetByIndex(1)->pickUpItemId, 4500);
    EXPECT_EQ(item_Get(item_FindById(4500))->name, "LAST-pwrup");
}

TEST_F(Definitions, ChecksumsFollowTheValues)
{
    const auto checksums = [](const std::string& damage) {
        loadAmmo("ammo BALL|impact_damage " + damage + "|end");
        loadWeapons("weapon GUN|clipsize " + damage + "|end");
        return std::pair(ammodef_ComputeCRC(1), weapon_ComputeCRC(1));
    };
    const auto first = checksums("5");
    const auto altered = checksums("6");
    EXPECT_NE(first.first, altered.first);
    EXPECT_NE(first.second, altered.second);
    // Loading the first values again gives the first sums, so these depend on the values and not
    // on how often the tables were loaded.
    EXPECT_EQ(first, checksums("5"));
}

TEST(ActionRamp, RisesAndFallsAndKeepsItsLastValue)
{
    ActionDef action;
    action.rampRegister = ControlRegister::WpnHammer;
    action.rampStep = 24000;
    action_StartRamp(action, nullptr);
    // The third step would reach 72000 and is held at 65535, where the fall begins. From 17535
    // another 24000 would go below zero, so the value stays there.
    for (const int expected : {24000, 48000, 65535, 41535, 17535, 17535, 17535}) {
        action_UpdateCtrlRegs();
        EXPECT_EQ(ctrlreg_Values[ControlRegister::WpnHammer], expected);
    }
}

} // namespace
