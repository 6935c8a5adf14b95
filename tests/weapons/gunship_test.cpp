#include "tests/weapons/armoury.h"

#include "characters/player.h"
#include "net/game_settings.h"
#include "weapons/gunship/controls.h"
#include "weapons/gunship/gunnery.h"
#include "world/line_of_sight.h"

namespace {

// The local player's gunship, facing along +x, with three enemies ahead of it at 30, 40 and 50.
class GunshipLock : public Armoury {
protected:
    GunshipLock()
    {
        loadWeapons("weapon WPN_20MM|end");
        heli_Pilot = {};
        heli.weaponCategory = std::int16_t(HeliWeapon::Cannon);
        heli.currentWeapon = heli_WeaponIndex(HeliWeapon::Cannon);
        game_Settings.allowed.autotargeting = true;
        player_State.targetingMode = int(SensorRanking::NearestLock);
    }

    WorldObject* lock()
    {
        heli_UpdateTargetLock(heli);
        return heli_LockedTarget(heli);
    }

    WorldObject& heli = placePlayer(at(0, 0, 15));
    WorldObject& first = placePerson(at(30, 0, 15), 2);
    WorldObject& second = placePerson(at(40, 0, 15), 2);
    WorldObject& third = placePerson(at(50, 0, 15), 2);
};

TEST_F(GunshipLock, StartsAgainFromTheNearestWhenALockedTargetHasLeftTheView)
{
    ASSERT_EQ(lock(), &first);
    ASSERT_EQ(lock(), &second);
    ASSERT_EQ(lock(), &third);
    third.pose.position = at(-50, 0, 15);
    EXPECT_EQ(lock(), &first) << "the two left in view have both been locked";
    EXPECT_EQ(lock(), &second);
}

TEST_F(GunshipLock, IsOnlyTakenWhereTheGameAllowsIt)
{
    game_Settings.allowed.autotargeting = false;
    EXPECT_EQ(lock(), nullptr);
    game_Settings.allowed.autotargeting = true;
    EXPECT_EQ(lock(), &first);
}

} // namespace
