// What fighting and engines leave behind in a mission in play: marks, broken glass, trails, debris, dust and wakes.

#include "effects/debris.h"
#include "effects/particles/particle_manager.h"
#include "effects/scars.h"
#include "effects/wakes.h"
#include "mission/game_loop.h"
#include "sample/content/maps.h"
#include "sample/content/scenery.h"
#include "sample/content/vehicles.h"
#include "tests/support/camera.h"
#include "tests/support/game_files.h"
#include "tests/support/scenario.h"
#include "weapons/ammodef.h"
#include "weapons/rounds.h"
#include "world/env_settings.h"
#include "world/local_player.h"
#include "world/object_ops.h"
#include "world/object_store.h"

#include <algorithm>
#include <optional>

namespace {

namespace island = sample::island;

FixedVec3 inVillage(float east, float north, float height)
{
    // The height counts from the z that the village reports for the spot, not from zero.
    return geo_Raised(island::kVillage.at(east, north), fixed_FromFloat(height));
}

FixedVec3 offsetBy(const FixedVec3& point, int east, int north, int up)
{
    return point + FixedVec3{fixed_FromUnits(east), fixed_FromUnits(north), fixed_FromUnits(up)};
}

// Plays missions in a full game. A test calls start first, since the helpers below work on the
// object store, the player and the particle manager of the running mission.
class BattleMarks : public testing::Test {
protected:
    void start(std::string_view missionFile = "proving.bms")
    {
        game.emplace(std::vector<std::string>{"/D"});
        // A failed assertion leaves just this function, so the tests wrap their call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(game->startMission(missionFile));
        game->setFrameTime(200);
        game->wait(600);
        gameloop_State.flags.set(GameFlag::PlayerIgnored);
    }

    // Without drawing. False when the time runs out.
    static bool playUntil(double seconds, const std::function<bool()>& done)
    {
        // The condition is tested before each pump and once more for the result, so it should have
        // no side effects.
        for (int pump = 0; pump < seconds * kPumpsPerSecond && !done(); ++pump)
            gameloop_Pump();
        return done();
    }

    static void play(double seconds)
    {
        playUntil(seconds, [] { return false; });
    }

    // Gives the first object with this item id. The mission must contain one.
    static WorldObject& exhibit(int itemId)
    {
        return *std::ranges::find_if(obj_Store.block,
                                     [=](const WorldObject& object) { return obj_ItemId(object) == itemId; });
    }

    // The target sets only the bearing and elevation, so a round that hits nothing there flies on
    // past it. The player's object is passed along with the round.
    static WorldObject& fire(std::string_view ammunition, const FixedVec3& from, const FixedVec3& at)
    {
        return *rounds_Spawn({from, geo_Bearing(from, at), geo_Elevation(from, at)}, player_State.object,
                             ammodef_FindByName(ammunition));
    }

    // Of all the effects whose names start so.
    static int particlesOf(std::string_view name)
    {
        int live = 0;
        for (const auto& effect : ptcl_State.manager->instances) {
            // Names match by their beginning, so Effect_Rw counts the particles of Effect_RwWater
            // too. Empty system slots add nothing.
            for (const auto& system : effect->systems)
                live += effect->definition.id.view().starts_with(name) ? system->live : 0;
        }
        return live;
    }

    // Empty until start, which leaves a test time to install its own mission file first.
    std::optional<Scenario> game;
};

TEST_F(BattleMarks, BulletsAndARocketMarkAWallAndAShotPaneBreaksOnce)
{
    ASSERT_NO_FATAL_FAILURE(start());
    WorldObject& office = exhibit(sample::kOffice);
    const FixedVec3 eye = inVillage(-16, 24, 2.5f);
    const auto look = [&](const std::string& name) {
        return photographFrom(eye, inVillage(-23, 31, 4), "marks_" + name);
    };

    for (const float north : {30.6f, 31.0f, 31.3f, 31.9f, 32.4f})
        fire("AMMO_RIFLE", inVillage(-14, north, 2.5f), inVillage(-19.5f, north, 2.5f));
    play(0.2);
    look("bullets");
    // Bullet marks on the wall do not show up here; it takes the broken pane below to give the
    // office scars.
    EXPECT_EQ(office.scars, nullptr);

    fire("AMMO_RIFLE", eye, inVillage(-26, 30, 2.3f));
    play(0.25);
    look("glass");
    EXPECT_NE(office.scars, nullptr);
    EXPECT_GT(particlesOf("Effect_BldGlassExp"), 0);
    // The glass from the first shot has to be gone before the second, or the count of zero below
    // could not tell that the pane broke only once.
    play(6);
    fire("AMMO_RIFLE", eye, inVillage(-26.5f, 30, 2));
    play(0.25);
    EXPECT_EQ(particlesOf("Effect_BldGlassExp"), 0);

    const Frame beforeRocket = look("pane");
    // The pictures that follow compare the same wall, so the office has to withstand the rocket.
    office.health = 30'000;
    fire("AMMO_ROCKET", inVillage(-12, 33, 5), inVillage(-19.5f, 33, 5));
    play(12);
    const Frame scarred = look("rocket");
    EXPECT_GT(countDifferences(beforeRocket, scarred, 40), 10'000);
    // The marks must look nearly the same once the device is back, while removing them afterwards
    // has to change the picture again.
    loseDevice();
    EXPECT_LT(countDifferences(scarred, look("after_loss"), 40), 500);
    EXPECT_EQ(scar_RemoveObject(office), 5);
    EXPECT_GT(countDifferences(scarred, look("removed"), 40), 10'000);
}

TEST_F(BattleMarks, RoundsAndDebrisLeaveTrailsThatSurviveALossOfTheDevice)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const WorldObject& rocket = fire("AMMO_ROCKET", inVillage(-50, 0, 2), inVillage(0, 0, 8));
    play(0.25);
    EXPECT_GT(particlesOf("Effect_RocketTrail"), 5);
    // The rocket flies east, so looking 5 units west of it brings the trail into the picture. Its
    // position is read from the live object, which is why the wait above is short.
    photographFrom(offsetBy(rocket.pose.position, 2, -7, -1), offsetBy(rocket.pose.position, -5, 0, 0), "trail_rocket");

    const WorldObject& bullet = fire("AMMO_AI_RIFLE", inVillage(-50, 0, 2), inVillage(0, 0, 2));
    play(0.05);
    photographFrom(offsetBy(bullet.pose.position, -3, -3, 0), bullet.pose.position, "trail_tracer");

    WorldObject& truck = exhibit(sample::kParkedTruck);
    const auto look = [&](const std::string& name) {
        return photographFrom(offsetBy(truck.pose.position, 6, 15, 2), offsetBy(truck.pose.position, 0, 0, 4), name);
    };
    obj_KillById(truck.id);
    play(0.5);
    const Frame burning = look("trail_debris");
    EXPECT_GT(particlesOf("Effect_Vexp"), 0);
    loseDevice();
    EXPECT_LT(countDifferences(burning, look("trail_debris_after_loss"), 40), 2000);

    // Pieces without a model are passed over. A piece has bounced once it has fewer bounces left
    // than it was launched with.
    const auto hasBounced = [](const DebrisPiece& piece) {
        return piece.model && piece.bouncesLeft < piece.bouncesAtLaunch;
    };
    EXPECT_TRUE(playUntil(10, [&] { return std::ranges::any_of(debris_Pieces(), hasBounced); }));
    look("trail_debris_bouncing");
    // The trails have to die out by themselves; the limit of 60 seconds is a ceiling, and play
    // stops as soon as the count reaches zero.
    EXPECT_TRUE(playUntil(60, [] { return particlesOf("Effect_Vexp") == 0; }));
}

TEST_F(BattleMarks, AHelicopterRaisesDustAndRingsTheWaterAndABoatLeavesAWake)
{
    constexpr int kEnemies = 2;
    const auto fromBeach = [](double east, double north, int heading = 0) {
        return sample::Spot{island::kLanding.x + east, island::kLanding.y + north, heading};
    };
    sample::MissionBuilder mission("Shore", island::kName,
                                   [](double x, double y) { return island::map().heightAt(float(x), float(y)); });
    mission.file.header.environmentName = sample::kDayEnvironment;
    mission.playerStart(fromBeach(10, 30));
    // The right side of an assignment is evaluated first, so the route is added to the mission
    // before the vehicle that follows it.
    mission.vehicle(sample::kRaiderHelicopter, fromBeach(0, 0, 225), sample::kHunterProfile, kEnemies).route =
        mission.route({fromBeach(-120, -120), fromBeach(0, 0)}, sample::RouteEnd::Loop, sample::kHelicopterNodeRadius);
    mission.vehicle(sample::kPatrolBoat, fromBeach(-60, -90, 315), sample::kPatrolBoatProfile, kEnemies).route =
        mission.route({fromBeach(-130, -70), fromBeach(-70, -130)}, sample::RouteEnd::Loop, sample::kBoatNodeRadius);
    // The sample data and the mission file must both be in place before start looks for them.
    installSampleData();
    writeFile("shore.bms", mission.write());
    ASSERT_NO_FATAL_FAILURE(start("shore.bms"));

    const WorldObject& boat = exhibit(sample::kPatrolBoat);
    play(6);
    photographFrom(offsetBy(boat.pose.position, -6, -14, 6), boat.pose.position, "wash_boat");
    EXPECT_GT(particlesOf("Effect_sboatwake"), 10);

    // This reference follows the helicopter as it flies, while pad below is a copy that keeps the
    // place where it stood.
    const FixedVec3& helicopter = exhibit(sample::kRaiderHelicopter).pose.position;
    const FixedVec3 pad = helicopter;
    photographFrom(offsetBy(pad, 24, 8, 3), pad, "wash_idle");
    // Three units above the pad is low enough for the rotor to raise dust still, so the picture is
    // taken at that moment.
    ASSERT_TRUE(playUntil(40, [&] { return helicopter.z > pad.z + fixed_FromUnits(3); }));
    photographFrom(offsetBy(pad, 24, 8, 3), offsetBy(pad, 0, 0, 2), "wash_dust");
    EXPECT_GT(particlesOf("Effect_Rw"), 20);

    // It cruises too high to stir the sea, so it is held down.
    for (int pump = 0; pump < 2 * kPumpsPerSecond; ++pump) {
        // The position is set again before each pump because the game moves the helicopter on
        // during it.
        exhibit(sample::kRaiderHelicopter).pose.position = offsetBy(island::kLanding.at(-60, -60), 0, 0, 5);
        gameloop_Pump();
    }
    photographFrom(offsetBy(helicopter, -26, -10, 3), offsetBy(helicopter, 0, 0, -5), "wash_water");
    EXPECT_GT(particlesOf("Effect_RwWater"), 20);
    EXPECT_GE(wake_Marks().size(), 3u);
}

} // namespace
