// The campaign's mission, fought through with nothing but the controls.

#include "core/base/format.h"
#include "mission/game_loop.h"
#include "net/mission_tally.h"
#include "net/round_results.h"
#include "sample/content/maps.h"
#include "sample/content/missions/campaign.h"
#include "sample/content/scenery.h"
#include "tests/support/scenario.h"
#include "tests/support/world_fixture.h"
#include "weapons/ammo_pools.h"
#include "weapons/rounds.h"
#include "world/event_bits.h"
#include "world/geometry.h"
#include "world/line_of_sight.h"
#include "world/local_player.h"
#include "world/object_ops.h"

#include <random>
#include <set>

namespace {

using namespace sample;
using namespace sample::campaign;

// He keeps to the road, notices a raider late, stands in the open to shoot, and does not aim well.
class Newcomer {
public:
    // Must be made after the mission has started, because the reference to the player's object is
    // bound here and kept for the whole fight.
    explicit Newcomer(Scenario& scenario) : game(scenario) {}

    // Fights whoever shows on the way. False when he dies or does not get there.
    bool walkTo(const Place& place, double east, double north)
    {
        const FixedVec3 goal = at(place.x + east, place.y + north, 0);
        // A stride and a burst each use up one of the 300 steps, so a place he cannot reach ends
        // the walk instead of hanging the test.
        for (int step = 0; step < 300 && isPlaying(); ++step) {
            if (WorldObject* raider = raiderInSight()) {
                shoot(*raider);
                // The count runs on over all his walks. After bursts 1 to 4 he looks for a raider
                // again at once; after the 5th he falls through to the walking code, even with a
                // raider still in sight.
                if (++bursts % 5 != 0) // He closes in on one whom he keeps missing.
                    continue;
            }
            // Height is zeroed on both sides, so hills on the way do not keep him from arriving.
            if (isNear({me.pose.position.x, me.pose.position.y, 0}, goal, 2))
                return true;
            look(geo_Bearing(me.pose.position, goal), 0);
            game.keyDown('W');
            pass(24);
            game.keyUp('W');
        }
        // Reached when the steps run out, he dies or the mission ends. An ended mission with him
        // alive counts as arrival, whichever side won, so the test has to check the winner itself.
        return me.health > 0 && gameloop_State.gameOver;
    }

    void shoot(WorldObject& target)
    {
        // The pause comes before the aim is taken, so he shoots at where the target stands after
        // it, not at where he first saw it.
        pass(kPumpsPerSecond);
        const FixedVec3 way = obj_GetTargetPoint(target) - geo_Raised(me.pose.position, player_State.eyeHeight);
        // The line runs from the eye, not the feet. Heading and pitch draw a wobble each, so a
        // burst can be off sideways and in height by different amounts.
        look(geo_Bearing({}, way) + wobble(), math_Atan2(way.z, geo_Length({way.x, way.y, 0})) + wobble());
        pass(8);
        game.buttonDown();
        pass(20);
        game.buttonUp();
        if (weapon_ClipCount(*me.weaponSlot, me) == 0) {
            game.keyDown('R');
            pass(4);
            game.keyUp('R');
        }
    }

    // Advances the game by whole pumps of four ticks each, and samples health after every pump. A
    // dip that heals before the fight is over still shows in lowestHealth; time spent in the
    // scenario's own wait is not sampled.
    void pass(int pumps)
    {
        while (pumps-- > 0) {
            gameloop_Pump();
            for (int tick = 0; tick < 4; ++tick)
                gameloop_Tick();
            lowestHealth = std::min<int>(lowestHealth, me.health);
        }
    }

    bool isPlaying() const { return me.health > 0 && !gameloop_State.gameOver; }

    int lowestHealth = INT16_MAX;

private:
    WorldObject* raiderInSight() const
    {
        WorldObject* nearest = nullptr;
        // Starts as the range of his sight and shrinks to the nearest raider found so far. The
        // distance is tested before the line of sight, so no sight line is traced to anyone
        // farther off than that.
        Fixed least = units(40);
        for (WorldObject& other : obj_Store.characters) {
            const Fixed distance = math_ApproxDistPoints(me.pose.position, other.pose.position);
            if (other.team == 2 && other.health > 0 && distance < least && los_ObjectToObject(me, other)) {
                nearest = &other;
                least = distance;
            }
        }
        return nearest;
    }

    void look(Angle heading, Angle pitch)
    {
        // The present and the desired angle are set together, so no difference is left for the
        // game to turn him through before he fires.
        me.pose.heading = me.desiredHeading = heading;
        me.pose.pitch = me.desiredPitch = pitch;
    }

    // Up to a degree and a half.
    Angle wobble() { return angle_FromDegrees((int(random() % 301) - 150) / 100.0); }

    Scenario& game;
    int bursts = 0;
    WorldObject& me = *player_State.object;
    // The fixed seed gives the same row of wobbles in every run. The draw is made signed before
    // 150 is taken off, as it would wrap otherwise: remainders 0 and 300 become -1.5 and 1.5
    // degrees.
    std::mt19937 random{1};
};

// Walks from the camp to the village and the jammer, fighting on the way, then checks that the
// player's side won, the operator took no harm and the raiders really did go for the player.
TEST(CampaignFight, ANewcomerIsAttackedButWins)
{
    using island::kCamp, island::kVillage;
    Scenario game;
    ASSERT_TRUE(game.startMission("C04M01.bms"));
    game.wait(200);
    const int fullHealth = player_State.object->health;
    const int captiveHealth = obj_FindById(kOperator)->health;
    Newcomer player(game);

    ASSERT_TRUE(player.walkTo(kCamp, 0, -40));
    game.wait(48);
    captureFrame("fight_camp");
    ASSERT_TRUE(player.walkTo(kCamp, 0, 5));
    // The offset leads to the camp's x and the village's y, a corner from which the next leg runs
    // straight along the x axis.
    ASSERT_TRUE(player.walkTo(kCamp, 0, kVillage.y - kCamp.y));
    ASSERT_TRUE(player.walkTo(kVillage, -55, 0));
    game.wait(48);
    captureFrame("fight_village");
    ASSERT_TRUE(player.walkTo(kVillage, 2, 0));
    ASSERT_TRUE(player.walkTo(kVillage, 16, -4));
    // At most 20 bursts, with the jammer looked up and checked before each, so a player who keeps
    // missing fails the checks below rather than looping.
    for (int burst = 0; burst < 20 && obj_IsAliveById(kJammer); ++burst)
        player.shoot(*obj_FindById(kJammer));
    game.wait(48);
    captureFrame("fight_jammer");
    // The mission may take a while to end after its last goal; this gives it up to 20 seconds and
    // stops early once it is over or he is dead.
    for (int second = 0; second < 20 && player.isPlaying(); ++second)
        player.pass(kPumpsPerSecond);
    player.pass(1);

    EXPECT_EQ(client_Results.winningTeam, 1);
    EXPECT_EQ(obj_FindById(kOperator)->health, captiveHealth);
    EXPECT_GE(server_Tally.ordinary.killed, 5);
    for (const Group raiders : {kSentries, kPatrol, kGarrison})
        EXPECT_TRUE(trig_Bits.targeted.groupToGroup.test(raiders, kPlayers)) << raiders;
    // The lowest point of the fight counts, not the health at its end: with 100 to begin with, he
    // must never have been down to 25.
    EXPECT_GT(player.lowestHealth, fullHealth / 4);
}

} // namespace

TEST(CampaignFight, ATreeThePlayerFellsIsNobodysLoss)
{
    Scenario game;
    ASSERT_TRUE(game.startMission("C04M01.bms"));
    game.wait(200);
    WorldObject& me = *player_State.object;
    WorldObject* palm = nullptr;
    for (WorldObject& decoration : obj_Store.decorations)
        if (obj_ItemId(decoration) == kPalmTree &&
            (!palm || math_ApproxDistPoints(me.pose.position, decoration.pose.position) <
                          math_ApproxDistPoints(me.pose.position, palm->pose.position)))
            palm = &decoration;
    ASSERT_TRUE(palm);
    // With one point left, the first hit that does damage fells the tree.
    palm->health = 1;

    // Aims two units above the foot of the trunk, from the height of the player's eyes.
    const FixedVec3 way =
        geo_Raised(palm->pose.position, units(2)) - geo_Raised(me.pose.position, player_State.eyeHeight);
    me.pose.heading = me.desiredHeading = geo_Bearing({}, way);
    me.pose.pitch = me.desiredPitch = math_Atan2(way.z, geo_Length({way.x, way.y, 0}));
    game.wait(200);
    game.buttonDown();
    ASSERT_TRUE(game.waitUntil([&] { return palm->health <= 0; }, 3000));
    game.buttonUp();
    game.wait(500);
    captureFrame("fight_felled_palm");
    EXPECT_EQ(server_Tally.friendlyKills, 0);
    EXPECT_EQ(server_Tally.friendlyPenalty, 0);
}

namespace {

// One raider and the player alone on the road east of the camp, where it is level and open, facing each other.
struct Standoff {
    // Needs a started mission. The sentries are the raiders left after the removals: the first
    // living one becomes the opponent and the others are set 300 units off on both axes. The
    // raider stays null if none is alive, so check it before placing anyone.
    explicit Standoff(Scenario& game) : game(game)
    {
        for (const Group group : {kPatrol, kGarrison, kComrades})
            obj_RemoveGroup(group);
        for (WorldObject& other : obj_Store.characters) {
            if (other.team == 2 && other.health > 0 && !raider)
                raider = &other;
            else if (other.team == 2)
                other.pose.position = at(island::kCamp.x - 300, island::kCamp.y + 300, 0);
        }
    }

    // Puts the raider at a fixed spot and the player the given distance east of him, both half a
    // unit above the ground and face to face. Health is refilled first, then a second passes for
    // them to settle; its shots and hits are dropped, but damage taken in it stays.
    void placeApart(double distance)
    {
        const double x = island::kCamp.x + 60, y = island::kVillage.y;
        const FixedVec3 his = island::map().groundAt(float(x), float(y));
        const FixedVec3 mine = island::map().groundAt(float(x + distance), float(y));
        raider->pose.position = geo_Raised(his, kFixedOne / 2);
        me.pose.position = geo_Raised(mine, kFixedOne / 2);
        raider->pose.heading = raider->desiredHeading = geo_Bearing(his, mine);
        me.pose.heading = me.desiredHeading = geo_Bearing(mine, his);
        me.health = me.item->hp;
        stand(1);
    }

    struct Exchange {
        int shots = 0;
        int hits = 0;
    };

    // Lets the player stand still and counts what the raider does, stopping early if the player
    // dies. A round can stay in the table over several pumps, so shots are counted by distinct id.
    // A hit is a pump in which health fell; two rounds landing in one pump make one hit.
    Exchange stand(int seconds)
    {
        std::set<std::uint16_t> shots;
        int hits = 0;
        for (int pump = 0; pump < seconds * kPumpsPerSecond && me.health > 0; ++pump) {
            const int health = me.health;
            gameloop_Pump();
            for (int tick = 0; tick < 4; ++tick)
                gameloop_Tick();
            for (const WorldObject& round : rounds_GetTable())
                if (round.owner == raider)
                    shots.insert(round.round.id);
            hits += me.health < health;
        }
        return {int(shots.size()), hits};
    }

    Scenario& game;
    WorldObject& me = *player_State.object;
    WorldObject* raider = nullptr;
};

// The raiders' aim sweeps across the target over half a minute, so each stand lasts that long; the cases start it
// at different points of the sweep.
class RaiderAim : public testing::TestWithParam<int> {};

TEST_P(RaiderAim, IsDeadlyUpCloseButLeavesAStandingPlayerAliveAtFiftyUnits)
{
    Scenario game;
    ASSERT_TRUE(game.startMission("C04M01.bms"));
    game.wait(GetParam());
    Standoff standoff(game);
    ASSERT_TRUE(standoff.raider);

    constexpr int kStand = 30;
    standoff.placeApart(50);
    // Without a clear view the raider would miss for the wrong reason, and the low hit count below
    // would prove nothing.
    ASSERT_TRUE(los_ObjectToObject(*standoff.raider, standoff.me));
    const Standoff::Exchange far = standoff.stand(kStand);
    EXPECT_GT(far.shots, 20) << "he sees the player and fires";
    EXPECT_LE(far.hits, 4) << "of " << far.shots;
    EXPECT_GT(standoff.me.health, standoff.me.item->hp * 3 / 4);

    // The same pair is used again at half the distance. Placing them refills the player's health,
    // so the first stand does not weigh on the second.
    standoff.placeApart(25);
    const Standoff::Exchange near = standoff.stand(kStand);
    EXPECT_GE(near.hits, 10) << "of " << near.shots;
}

INSTANTIATE_TEST_SUITE_P(CampaignFight, RaiderAim, testing::Values(200, 2700));

} // namespace
