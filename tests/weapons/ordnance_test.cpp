/*
 * Fires rockets, missiles, flares and a fire mission in an empty world and follows them pump by
 * pump. The fixture gives the main kinds an item and an ammunition record of the same name. A
 * missile gets its target from its own search, from a query set on the launcher's item, or from
 * bytes as a client receives them. References to a round are still read after it has left the
 * list, to see that it is gone.
 */
#include "tests/support/bytes.h"
#include "tests/weapons/armoury.h"
#include "weapons/gunship/gunship.h"
#include "weapons/missiles.h"
#include "weapons/ordnance.h"
#include "world/geometry.h"
#include "world/object_net_state.h"
#include "world/object_store.h"
#include "world/play_state.h"

namespace {

class Ordnance : public Armoury {
protected:
    Ordnance()
    {
        std::string items;
        for (const std::string code : {"rokt", "stng", "hlfr", "arty", "aflr"})
            items += "begin " + code + "\ntype object\nhp 1\nheatsig 3000\nai_function " + code + "\nmove_function " +
                     code + "\nend\n";
        // This replaces the item table, so it has to come before aircraft are placed, which add
        // items of their own.
        loadItems(items);
        // At 62 pumps a second, a velocity of 124 is two units a pump.
        const std::string warhead = "|type_id 9|velocity 124|kztype rounds_kz_C4|kz_damage 500|kz_maxradius 8|"
                                    "turnrate_maxpit 120|turnrate_maxyaw 120|";
        // Records are numbered in this order after FIRST, so rokt is 1.
        loadAmmo("ammo rokt" + warhead + "end|ammo hlfr" + warhead + "end|ammo stng" + warhead +
                 "heat_det_range 900|boresight_maxang 20|end|ammo aflr|type_id 9|velocity 0|flag useownmove|end|"
                 "ammo arty|type_id 9|arm_age 1|end|ammo ARTYRND|end");
    }

    WorldObject& aircraft(FixedVec3 position, int team)
    {
        // Each call makes a new item, so a targetQuery set through one launcher does not touch the
        // other aircraft.
        WorldObject& object = placeBox(ItemCategory::Vehicle, position, at(2, 2, 2));
        object.team = std::uint8_t(team);
        object.heatSignature = 900;
        return object;
    }
};

TEST_F(Ordnance, ARocketFliesStraight)
{
    const WorldObject& rocket = fire("rokt", at(0, 0, 50));
    fly(100);
    EXPECT_TRUE(isNear(rocket.pose.position, at(200, 0, 50)));
}

TEST_F(Ordnance, AHeatSeekerFollowsItsTarget)
{
    WorldObject& target = aircraft(at(300, 40, 70), 2);
    // The missile starts 5 ahead, clear of the launcher's box, which reaches 2 from its middle.
    fire("stng", at(5, 0, 50), &aircraft(at(0, 0, 50), 1));
    // The target starts 40 to the side and drifts up to 50 further, so a straight flight would
    // miss it.
    for (int pump = 0; pump < 250; ++pump) {
        target.pose.position.y += units(0.2);
        fly(1);
    }
    EXPECT_LT(target.health, 0);
}

// A target that leaves the world is lost as one that dies is: the missile looks for another on the next pump.
TEST_F(Ordnance, AHeatSeekerWhoseTargetIsDeletedTurnsToAnotherAtOnce)
{
    WorldObject& first = aircraft(at(200, 0, 50), 2);
    WorldObject& second = aircraft(at(400, 20, 50), 2);
    const WorldObject& missile = fire("stng", at(5, 0, 50), &aircraft(at(0, 0, 50), 1));
    const GuidanceState& guidance = missile.round.guidance;
    // The lock may come on any of the first 40 pumps, so the loop waits for it instead of relying
    // on a fixed number.
    for (int pump = 0; pump < 40 && guidance.target != &first; ++pump)
        fly(1);
    ASSERT_EQ(guidance.target, &first);

    obj_Delete(&first);
    fly(1);
    EXPECT_EQ(guidance.target, &second);
    EXPECT_TRUE(guidance.state.has(GuidanceFlag::Locked));
}

TEST_F(Ordnance, AHeatSeekerGoesOffOnceItsTargetIsBehindIt)
{
    // The query below captures nothing, so the target it hands over is kept in a static.
    static WorldObject* given;
    for (const auto& [x, flies] : {std::pair{300, true}, std::pair{-100, false}}) {
        rounds_Clear();
        WorldObject& launcher = aircraft(at(0, 0, 50), 1);
        given = &aircraft(at(x, 0, 50), 2);
        launcher.item->targetQuery = [](WorldObject&, int, PosAngles* point, WorldObject** target) -> const PosAngles* {
            *target = given;
            point->position = given->pose.position;
            return nullptr;
        };
        const WorldObject& missile = fire("stng", at(5, 0, 50), &launcher);
        fly(4);
        EXPECT_EQ(missile.inList, flies) << x;
        EXPECT_TRUE(!flies || missile.round.guidance.state.has(GuidanceFlag::Locked)) << x;
    }
}

TEST_F(Ordnance, AFlareDrawsAHeatSeekerOff)
{
    WorldObject& target = aircraft(at(400, 40, 60), 2);
    // The flare is nearer to the missile than its owner is, and hotter: 3000 against 900.
    const WorldObject& flare = fire("aflr", at(300, 0, 60), &target);
    const WorldObject& missile = fire("stng", at(5, 0, 60), &aircraft(at(0, 0, 60), 1));
    fly(16);
    // A missile drawn off by a flare has a target point but no target object.
    EXPECT_EQ(missile.round.guidance.target, nullptr);
    EXPECT_TRUE(isNear(missile.round.guidance.targetPoint.position, flare.pose.position, 2));
    fly(600);
    EXPECT_FALSE(flare.inList);
}

TEST_F(Ordnance, OnlyAGunshipsGuidedMissileLoftsOntoItsTarget)
{
    WorldObject& launcher = aircraft(at(-200, 0, 40), 1);
    WorldObject& target = aircraft(at(250, 60, 12), 2);
    launcher.item->targetQuery = [](WorldObject&, int, PosAngles* point, WorldObject**) -> const PosAngles* {
        point->position = at(250, 60, 12);
        return nullptr;
    };
    // Fifty pumps at two units take it from -195 to -95 at an even height, although the query
    // gives a point lower down.
    const WorldObject& unguided = fire("hlfr", at(-195, 0, 40), &launcher);
    fly(50);
    EXPECT_TRUE(isNear(unguided.pose.position, at(-95, 0, 40)));

    rounds_Clear();
    // This hook is what makes the launcher count as a gunship.
    launcher.subStepThink = heli_Frame;
    const WorldObject& missile = fire("hlfr", at(-195, 0, 40), &launcher);
    Fixed highest = 0;
    while (missile.inList) {
        highest = std::max(highest, missile.pose.position.z);
        fly(1);
    }
    EXPECT_GT(highest, units(120));
    EXPECT_LT(target.health, 0);
}

// The loft is measured once, when the missile takes its target after its straight start, and kept within bounds.
TEST_F(Ordnance, AGuidedMissileLoftsByItsTargetsDistanceWithinBounds)
{
    static Fixed reach;
    const struct {
        double distance;
        double loft;
    } cases[] = {{2000, 1000}, {100, 300}, {600, 600}};
    // The loft is the distance to the target, held between 300 and 1000.
    for (const auto [distance, loft] : cases) {
        rounds_Clear();
        WorldObject& launcher = aircraft(at(0, 0, 40), 1);
        launcher.subStepThink = heli_Frame;
        reach = units(distance);
        launcher.item->targetQuery = [](WorldObject& self, int, PosAngles* point, WorldObject**) -> const PosAngles* {
            point->position = self.pose.position + FixedVec3{reach, 0, 0};
            return nullptr;
        };
        const WorldObject& missile = fire("hlfr", at(5, 0, 40), &launcher);
        fly(7);
        // The missile starts 5 nearer and flies at most 7 * 2 = 14 before the distance is taken,
        // so 600 may come out as 581. The tolerance of 20 covers that.
        EXPECT_NEAR(missile.round.guidance.loftDistance, units(loft), units(20)) << distance;
    }
}

// The side is kept for the whole run, so the first kick of this test may go either way.
TEST_F(Ordnance, AirFlaresKickToEitherSideInTurn)
{
    WorldObject& launcher = aircraft(at(0, 0, 60), 1);
    const Fixed first = fire("aflr", at(0, 0, 60), &launcher).velocity.y;
    EXPECT_EQ(std::abs(first), 0x79EB);
    for (const Fixed side : {-first, first, -first}) {
        const WorldObject& flare = fire("aflr", at(0, 0, 60), &launcher);
        EXPECT_EQ(flare.velocity.x, 0);
        EXPECT_EQ(flare.velocity.y, side);
        EXPECT_EQ(flare.itemIndex, -1);
        // The ammunition text gives no heat; the 3000 is that of the item named aflr, though the
        // flare carries no item index.
        EXPECT_EQ(flare.heatSignature, 3000);
    }
}

TEST_F(Ordnance, AFireMissionDropsTenShellsAroundItself)
{
    gameloop_State.frameCounter = 5;
    WorldObject& mission = fire("arty", at(0, 0, 10), &placePerson(at(300, 0, 11)));
    std::vector<int> launches;
    for (int pump = 0; pump < 500; ++pump, ++gameloop_State.frameCounter) {
        const int before = inFlight();
        // The mission's think is called directly, without fly, so the shells stay as they were
        // launched and can be checked after the loop. The frame counter is therefore stepped by
        // hand.
        mission.think(mission);
        if (inFlight() > before)
            launches.push_back(pump);
    }
    // Ten launches 32 pumps apart, 64 + 9 * 32 = 352, and none in the 147 pumps left.
    EXPECT_EQ(launches, (std::vector{64, 96, 128, 160, 192, 224, 256, 288, 320, 352}));
    for (const WorldObject& shell : rounds_GetTable()) {
        if (shell.inList && &shell != &mission) {
            // The shells start 700 above the mission's height of 10, scattered about the mission
            // and not about its owner at 300. ARTYRND takes its velocity of 62 from FIRST, which
            // makes one unit a pump, here downward.
            EXPECT_TRUE(isNear(shell.pose.position, at(0, 0, 710), 100));
            EXPECT_TRUE(isNear(shell.velocity, at(0, 0, -1)));
        }
    }
}

TEST_F(Ordnance, AClientTakesOnlyWholeNewsOfAMissile)
{
    net_Session = {.multiplayer = true, .hostPlays = true};
    WorldObject& missile = fire("stng", at(0, 0, 50));
    const GuidanceState& guidance = missile.round.guidance;
    const auto hear = [&missile](MissileNews news, std::string_view data) {
        const Bytes bytes = hex(data);
        ByteReader in(bytes);
        NetStateContext context{.object = missile, .mode = NetStateMode::ClientApplies, .part = int(news), .in = &in};
        return ordnance_SerializeState(context);
    };
    // An index without an object, an index cut short and a detonation without its data must all
    // leave the state empty.
    hear(MissileNews::Locked, "FF FF 00 00");
    hear(MissileNews::Locked, "02 00");
    hear(MissileNews::Detonate, "");
    EXPECT_FALSE(guidance.state.any());
    hear(MissileNews::Locked, "02 00 00 00");
    EXPECT_EQ(guidance.target, obj_AtIndex(2));
    // Three numbers of four bytes, low byte first: 00 00 01 00 is 0x10000, or one unit. News of a
    // decoy also drops the target.
    hear(MissileNews::Decoyed, "00 00 01 00 00 00 02 00 00 00 03 00");
    EXPECT_EQ(guidance.target, nullptr);
    EXPECT_EQ(guidance.targetPoint.position, at(1, 2, 3));
    EXPECT_FALSE(hear(MissileNews(10), ""));
}

TEST_F(Ordnance, TheLeadIsTheTargetsWayDuringTheFlight)
{
    AmmoDef ammunition = *ammodef_Get(1);
    // The target is 100 away, from 60 and 80, and the round makes 124 / 62 = 2 units a pump. The
    // flight takes 50 pumps, in which the target moves 50 * 0.5 = 25.
    EXPECT_EQ(ordnance_LeadOffset({}, at(0, 0.5, 0), at(60, 80, 0), ammunition), at(0, 25, 0));
    ammunition.velocity = 0;
    // Without velocity there is no flight time to work out, so the lead is zero.
    EXPECT_EQ(ordnance_LeadOffset({}, at(0, 0.5, 0), at(60, 80, 0), ammunition), FixedVec3{});
}

} // namespace
