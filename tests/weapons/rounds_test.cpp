/*
 * Fires rounds and sets off blasts among a few boxes and people, then checks where the rounds went
 * and how much health was lost. The fixture builds thin walls and sturdy people; a test loads
 * ammunition from text, fires, steps the flight with fly and reads the objects back. Blasts and
 * slashes are queued first and take effect when the impacts are processed. A second is 62 pumps,
 * so a ball that covers 62 units in 62 pumps moves one unit a pump. The weather and the client's
 * seat are global, and the tests that change them put them back at the end.
 */
#include "core/base/random.h"
#include "effects/weather.h"
#include "net/client/state.h"
#include "tests/weapons/armoury.h"
#include "weapons/round_hits.h"
#include "world/game_settings.h"
#include "world/object_sieve.h"

namespace {

class Rounds : public Armoury {
protected:
    // A box thin along x, with two faces close together in the path of a round. The surface is set
    // polygon by polygon, so a round meets the same material going in and coming out.
    WorldObject& wall(double x, SurfaceType surface = SurfaceType::Stone)
    {
        WorldObject& object = placeBox(ItemCategory::Building, at(x, 0, 12), at(0.25, 4, 4));
        for (CollisionPolygon& polygon : object.model->collision.nodes[0].polygons)
            polygon.surfaceKind = std::uint8_t(surface);
        return object;
    }

    // Health of 10000 outlasts the blasts in these tests, so a loss can be read as 10000 minus
    // what is left.
    WorldObject& person(double x, double y = 0)
    {
        WorldObject& object = placePerson(at(x, y, 11), 2);
        object.model = &newModel();
        object.health = 10000;
        return object;
    }
};

TEST_F(Rounds, TheyDropAndDriftUntilTheirTimeIsUp)
{
    loadAmmo("ammo BALL|max_age 1|end|ammo FEATHER|drag 0.5|flag nogravity|end");
    weather_State.wind = at(0, 0.25, 0);
    const WorldObject& ball = fire("BALL", at(0, 0, 50));
    const WorldObject& feather = fire("FEATHER", at(0, 0, 50));
    fly(62);
    // Gravity takes 167 fixed-point steps off the speed in a pump, after the move. The drops add
    // up to 167 * (0 + 1 + ... + 61) = 167 * 61 * 31, about 4.8 units.
    EXPECT_TRUE(isNear(ball.pose.position, at(62, 0, 50 - 167 * 61 * 31 / 65536.0)));
    // Drag pulls the velocity towards the wind vector with its sign turned round, not towards the
    // vector itself.
    EXPECT_TRUE(isNear(feather.velocity, at(0, -0.25, 0)));
    fly(1);
    EXPECT_FALSE(ball.inList);
    weather_State = {};
}

TEST_F(Rounds, TheRingReusesTheOldestAndRefusesUnknownAmmunition)
{
    loadAmmo("ammo BALL|end|ammo SHOT|flag shotgun|spread_count 40|end");
    // Two kinds are loaded and they are numbered from 1, so 3 is one past the last.
    EXPECT_EQ(rounds_Spawn({}, nullptr, 3), nullptr);
    EXPECT_EQ(rounds_Spawn({}, nullptr, -1), nullptr);
    const WorldObject* first = &fire("BALL", at(0, 0, 50));
    fire("SHOT", at(0, 0, 50));
    // One ball and 32 pellets: the spread of 40 is cut to 32.
    EXPECT_EQ(inFlight(), 33);
    for (int shot = 33; shot < kMaxRounds; ++shot)
        fire("BALL", at(0, 0, 50));
    // The ring is full, so this ball takes the slot of the very first one. The pointer now shows
    // the new round, whose id must lead back to the same slot.
    EXPECT_EQ(&fire("BALL", at(0, 0, 50)), first);
    EXPECT_EQ(rounds_FindById(first->round.id), first);

    client_State.ownSeat = 3;
    // The seat sits above the low nine bits, so ids made by seat 3 run from 1536 to 2047.
    EXPECT_EQ(fire("BALL", at(0, 0, 50)).round.id >> 9, 3) << "an id tells whose client made the round";
    client_State.ownSeat = 0;
}

TEST_F(Rounds, ClothSlowsThemAndStoneStopsThem)
{
    loadAmmo("ammo BALL|velocity 310|impact_damage 30|flag nogravity|end");
    const WorldObject& tent = wall(10, SurfaceType::Cloth);
    const WorldObject& stone = wall(30);
    const WorldObject& behind = wall(32);
    const WorldObject& round = fire("BALL", at(1, 0.3, 12));
    fly(4);
    // 310 units a second are 5 a pump. Each cloth face takes 4 off the square of the speed, so 25
    // becomes 17 and the round goes on at about 4.12.
    EXPECT_NEAR(round.velocity.x, units(std::sqrt(25 - 4 - 4)), units(0.02)) << "in at one face and out at the other";
    fly(10);
    EXPECT_FALSE(round.inList);
    // Both faces of the cloth were hit for 30, while the stone took one hit and shielded the wall
    // behind it.
    EXPECT_EQ(tent.health, 40);
    EXPECT_EQ(stone.health, 70);
    EXPECT_EQ(behind.health, 100);
}

TEST_F(Rounds, ArmourAndTeamsDecideTheDamageWhichNeverHeals)
{
    // Damage equal to the armour passes in full and one point less does nothing; armour of -1
    // stops everything here. In the last row 100 - 60000 stops at -32768, the lowest 16-bit value;
    // wrapped to 16 bits it would have come out as 5636, a gain in health.
    const struct {
        int damage, armour;
        bool teammate;
        int health;
    } cases[] = {
        {30, 30, false, 70}, {30, 31, false, 100}, {30, -1, false, 100}, {30, 0, true, 100}, {60000, 0, false, -32768}};
    net_Session.multiplayer = true;
    game_Settings.attributes = GameAttribute::TeamProtection;
    WorldObject& target = wall(5);
    WorldObject& shooter = placePerson(at(0, 0, 11), 1);
    for (const auto& row : cases) {
        loadAmmo("ammo BALL|impact_damage " + std::to_string(row.damage) + "|end");
        target.health = 100;
        target.item->roundArmor = std::int16_t(row.armour);
        target.team = row.teammate ? 1 : 2;
        fire("BALL", at(0, 0.3, 12), &shooter);
        fly(10);
        EXPECT_EQ(target.health, row.health) << row.damage << " against " << row.armour;
    }
}

TEST_F(Rounds, ATimedGrenadeBouncesAndComesToRest)
{
    loadAmmo("ammo CAN|velocity 20|flag tgrenade|end");
    const WorldObject& can = fire("CAN", at(0, 0, 16), nullptr, -45);
    bool rose = false;
    for (int pump = 0; pump < 300; ++pump) {
        fly(1);
        // The can is thrown downwards, so an upward speed can only come from a bounce.
        rose |= can.velocity.z > 0;
    }
    EXPECT_TRUE(rose);
    EXPECT_TRUE(can.inList);
    // The flag is set on the round in flight, which stays in the list after it has come to rest.
    EXPECT_TRUE(can.round.flags.has(AmmoFlag::Ignore));
    EXPECT_NEAR(can.pose.position.z, units(10), units(0.5));
}

TEST_F(Rounds, AnUnarmedShellVanishesInTheGround)
{
    // Arming takes 0.2 * 62, a little over 12 pumps. From 15 the shell meets the ground at 10
    // after about 5 pumps, still unarmed; from 28 it falls for about 18 and goes off.
    loadAmmo("ammo SHELL|arm_age 0.2|kztype rounds_kz_M406HE|kz_damage 1|end");
    const WorldObject& bystander = person(3);
    fire("SHELL", at(0, 0, 15), nullptr, -90);
    fly(20);
    EXPECT_EQ(bystander.health, 10000);
    fire("SHELL", at(0, 0, 28), nullptr, -90);
    fly(20);
    EXPECT_LT(bystander.health, 10000);
}

TEST_F(Rounds, TheWaterIsCrossedOnlyFromOneSideToTheOther)
{
    ground.setWaterHeight(8);
    // Start height, end height and the distance at which the surface at 8 is met. A start exactly
    // on the surface is no crossing.
    for (const auto& [from, to, distance] : {std::tuple{10, 5, 2}, {5, 10, 3}, {8, 5, 0}}) {
        RoundTrace trace = rounds_MakeTrace(at(0, 0, from), at(0, 0, to - from), units(std::abs(to - from)), nullptr);
        EXPECT_EQ(rounds_TestWaterCrossing(trace), distance != 0);
        EXPECT_NEAR(trace.hitDistance, units(distance), 16);
    }
    // Rises from one fixed-point step below the surface to one above it over 30 units, which is
    // too flat to count.
    RoundTrace grazing = rounds_MakeTrace({0, 0, units(8) - 1}, {units(30), 0, 2}, units(30), nullptr);
    EXPECT_FALSE(rounds_TestWaterCrossing(grazing));
}

TEST_F(Rounds, TheSieveChangesNoResult)
{
    const auto anywhere = [] { return at(rand_Next() % 300 - 150, rand_Next() % 300 - 150, 12.3); };
    const auto placeSome = [&](int boxes) {
        for (int count = 0; count < boxes; ++count)
            placeBox(ItemCategory::Decoration, anywhere(), at(1 + count % 9, 2, 3), rand_Next() << 17);
    };
    placeSome(200);
    ObjectSieve sieve;

    // Built again over the same sieve after boxes have moved, gone and come, as the world does between rounds.
    int hits = 0;
    for (int pass = 0; pass < 3; ++pass) {
        if (pass > 0) {
            // The first change starts at box 1 and the second at box 2, in steps of three, so
            // different boxes are touched; even ones go and odd ones move.
            for (int index = pass; index < obj_Store.decorations.count; index += 3) {
                WorldObject& box = obj_Store.decorations[index];
                if (index % 2 == 0) {
                    obj_Delete(&box);
                } else {
                    box.pose.position = anywhere();
                    obj_RefreshStaticMatrix(box);
                }
            }
            placeSome(30);
        }
        sieve.build(obj_Store.decorations.counted());
        for (int shot = 0; shot < 300; ++shot) {
            const FixedVec3 velocity = rounds_VelocityAlong(rand_Next() << 17, 0, units(40));
            RoundTrace plain = rounds_MakeTrace(anywhere(), velocity, units(40), nullptr);
            // Both searches must start from equal traces, because a search writes its hit into the
            // trace it is given.
            RoundTrace sieved = plain;
            hits += rounds_HitModels(obj_Store.decorations.counted(), plain);
            rounds_HitModels(obj_Store.decorations.counted(), sieved, &sieve);
            ASSERT_EQ(std::tie(plain.hitDistance, plain.polygon), std::tie(sieved.hitDistance, sieved.polygon))
                << "pass " << pass;
        }
    }
    // Guards against a comparison of misses with misses: at least 151 of the 900 shots have to hit
    // a box.
    EXPECT_GT(hits, 150);
}

TEST_F(Rounds, CoverDoublesTheDistanceFromABlast)
{
    const WorldObject& open = person(-5);
    const WorldObject& covered = person(5);
    const WorldObject& safe = person(6.5);
    wall(2.5);
    rounds_QueueBlast(KillZone::Satchel, at(0, 0, 11), nullptr);
    rounds_ProcessImpacts();
    // The losses fit 512 for each unit short of 12. In the open that is 512 * (12 - 5) = 3584;
    // behind the wall 5 counts as 10, which leaves 512 * 2 = 1024, and 6.5 counts as 13, out of
    // reach.
    EXPECT_EQ(10000 - open.health, 3584);
    EXPECT_EQ(10000 - covered.health, 1024);
    EXPECT_EQ(safe.health, 10000);
}

TEST_F(Rounds, ASlashFadesWithDistanceAndReachesOnlyAhead)
{
    loadAmmo("ammo CLAW|flag instantkillzone|kztype rounds_kz_Slash|kz_damage 400|kz_minradius 2|kz_maxradius 6|end");
    WorldObject& beast = placePerson(at(0, 0, 11), 1);
    const WorldObject* victims[] = {&person(1), &person(5), &person(7), &person(0, 1)};
    // An instant kill zone makes no round, so null is the right answer here and the slash waits in
    // the queue.
    EXPECT_EQ(rounds_Spawn(beast.pose, &beast, 1), nullptr);
    rounds_ProcessImpacts();
    // Full damage up to 2 units, then a straight fall to none at 6: at 5 units a quarter of 400 is
    // left. The last victim is only one unit away but stands to the side.
    const int losses[] = {400, 100, 0, 0};
    for (int index = 0; index < 4; ++index)
        EXPECT_EQ(10000 - victims[index]->health, losses[index]) << index;
}

TEST_F(Rounds, ABlastThatABlastSetsOffIsNotLost)
{
    WorldObject& barrel = placeBox(ItemCategory::Object, at(8, 0, 10), at(0.5, 0.5, 0.5));
    barrel.periodicHook = [](WorldObject& object, HookReason) {
        object.flags.set(ObjectFlag::Dead);
        // The hook runs while a blast is being dealt with, so this one joins the queue in the
        // middle of its processing. It lies at x 9, 5 units from the bystander, where the first
        // was 14 away.
        rounds_QueueBlast(KillZone::RadiusBlast, object.pose.position + at(1, 0, 1), nullptr);
    };
    const WorldObject& bystander = person(14);
    rounds_QueueBlast(KillZone::RadiusBlast, at(0, 0, 11), nullptr);
    fly(2);
    EXPECT_EQ(10000 - bystander.health, 768);
}

} // namespace
