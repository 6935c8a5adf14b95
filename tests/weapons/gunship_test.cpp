/*
 * Checks which target a gunship locks and which launcher it fires from. In the lock tests each
 * call of lock() asks for the next target, and what has been locked before is remembered between
 * calls, so their order matters. The station test fills a bare object and needs no world.
 */
#include "tests/weapons/armoury.h"

#include "weapons/gunship/controls.h"
#include "weapons/gunship/gunnery.h"
#include "weapons/gunship/stations.h"
#include "world/game_settings.h"
#include "world/line_of_sight.h"
#include "world/local_player.h"

namespace {

// The local player's gunship, facing along +x, with three enemies ahead of it at 30, 40 and 50.
class GunshipLock : public Armoury {
protected:
    // The members below are placed before this body runs, so the player's object already exists
    // here. The weapon table has to be loaded before the cannon's index is looked up. The pilot
    // state is global and is not cleared by the base fixtures.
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
    // The refused try has used up no target, so the nearest is still the first to be locked.
    EXPECT_EQ(lock(), &first);
}

TEST(GunshipStations, TheSideLeftHeavierFiresFirstAndTheWingsBeforeTheBays)
{
    using enum HeliWeapon;
    constexpr std::uint8_t kPod = 0x43, kPodOfThree = 0x33, kStingers = 0x21, kHellfire = 0x15;
    // In these cases 0 is in the left bay, 1 and 3 in the right one, 6 on the left wing, 7 and 9
    // on the right. Bay and wing are weighed together as one side, so a Hellfire at 0 sends wing
    // station 6 ahead of 7, which would win a tie.
    const struct {
        const char* why;
        std::vector<std::pair<int, std::uint8_t>> loaded;
        HeliWeapon wanted;
        int station;
    } cases[] = {
        {"equal bays, equal rounds: the right", {{0, kPod}, {1, kPod}}, Hydra, 1},
        {"then the left, now heavier", {{0, kPod}, {1, kPodOfThree}}, Hydra, 0},
        {"within a bay the last station", {{0, kHellfire}, {1, kPod}, {3, kPod}}, Hydra, 3},
        {"the wings before the bays", {{0, kPod}, {6, kPod}}, Hydra, 6},
        {"equal wings: the right", {{6, kPod}, {7, kPod}}, Hydra, 7},
        {"the heavier right wing, from its first station", {{6, kPod}, {9, kPod}, {7, kPod}}, Hydra, 7},
        {"a heavier left bay sends the left wing first", {{0, kHellfire}, {6, kPod}, {7, kPod}}, Hydra, 6},
        {"any Stinger", {{2, kStingers}}, AnyStinger, 2},
        {"none of the kind", {{2, kStingers}}, Hellfire, kNoStation},
        {"an emptied launcher", {{2, station_Make(Stinger, 0)}}, Stinger, kNoStation},
    };
    for (const auto& [why, loaded, wanted, station] : cases) {
        // A new object for each case keeps the loads of earlier cases out.
        WorldObject heli;
        for (const auto& [index, byte] : loaded)
            heli.gunship.stations[index] = byte;
        EXPECT_EQ(heli_PickWeaponSlot(heli, wanted), station) << why;
    }
}

} // namespace
