// The campaign's mission played by someone who knows only what his screen shows him.

#include "core/base/format.h"
#include "net/round_results.h"
#include "sample/content/maps.h"
#include "sample/content/missions/campaign.h"
#include "tests/support/camera.h"
#include "tests/support/human_player.h"
#include "tests/support/match.h"
#include "tests/support/match_play.h"
#include "tests/support/world_fixture.h"
#include "world/geometry.h"
#include "world/local_player.h"
#include "world/object_ops.h"
#include "world/play_state.h"
#include "world/world_object.h"

#include <algorithm>
#include <cstdio>

namespace {

using namespace sample;
using namespace sample::campaign;

FixedVec3 near(const Place& place, double east, double north)
{
    return at(place.x + east, place.y + north, 0);
}

struct Outcome {
    bool won = false;
    bool warned = false; // Told that he is under fire.
    HumanRecord record;
};

// Up the road from the beach to the camp, on along it to the village and the jammer; then he waits for the end.
Outcome playFirstLight(Scenario& game, unsigned seed)
{
    using island::kCamp, island::kVillage;
    EXPECT_TRUE(game.startMission("C04M01.bms"));
    game.wait(200);
    HumanPlayer player(game, {.seed = seed});
    const FixedVec3 way[] = {near(kCamp, 0, -40),    near(kCamp, 0, 5),    near(kCamp, 0, kVillage.y - kCamp.y),
                             near(kVillage, -55, 0), near(kVillage, 2, 0), near(kVillage, 16, -4)};
    for (const FixedVec3& point : way)
        if (!player.walkTo(point))
            break;
    if (WorldObject* jammer = obj_FindById(kJammer); jammer && player.isPlaying())
        player.destroy(*jammer, 20);
    player.stand(30);
    game.wait(1000); // For the results to reach the player.
    return {client_Results.winningTeam == 1 && player_State.object->health > 0, hasShown("You are under fire"),
            player.record};
}

std::string seconds(const std::optional<int>& pumps, const std::optional<int>& from)
{
    return pumps && from ? str_Format("%.1f s", double(*pumps - *from) / kPumpsPerSecond) : std::string("never");
}

// How he fared, for those who tune the mission.
void describe(unsigned seed, const Outcome& outcome)
{
    const HumanRecord& record = outcome.record;
    std::printf("seed %2u: %s; first hit %s after his first sighting, killed %s after it; %i hits, lowest health %i\n",
                seed, outcome.won ? "won " : "lost", seconds(record.firstHit, record.firstSighting).c_str(),
                seconds(record.death, record.firstHit).c_str(), record.hits, record.lowestHealth);
}

} // namespace

TEST(FirstLight, APlayerWhoActsOnlyOnWhatHeSeesWinsMostTimes)
{
    constexpr unsigned kSeeds = 10;
    int wins = 0;
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        // Each in a game of its own.
        Machine machine(str_Format("seed%u", seed), {});
        const Outcome outcome = machine.run([seed](Scenario& game) { return playFirstLight(game, seed); });
        wins += outcome.won;
        EXPECT_EQ(outcome.warned, outcome.record.hits > 0) << seed;
        describe(seed, outcome);
    }
    EXPECT_GE(wins, 7) << "of " << kSeeds;
}

namespace {

// How bright a colour looks; it stays apart when the screen flashes red as the player is hit.
double brightness(std::uint32_t pixel)
{
    return 0.299 * ::redOf(pixel) + 0.587 * ::greenOf(pixel) + 0.114 * ::blueOf(pixel);
}

FixedVec3 away(const FixedVec3& spot)
{
    return spot - FixedVec3{units(300), 0, 0};
}

// The mean colour of the pixels where the soldier is drawn: the frame with him against the frame without him.
struct Looks {
    double brightness = 0;
    int pixels = 0;
};

Looks looksOf(Scenario& game, WorldObject& soldier, const FixedVec3& eye, const FixedVec3& spot,
              const std::string& name)
{
    const auto standAt = [&](const FixedVec3& place) {
        soldier.pose.position = soldier.previous.position = place;
        soldier.pose.heading = soldier.desiredHeading = geo_Bearing(spot, eye);
        game.wait(50);
    };
    standAt(spot);
    const Frame with = photographFrom(eye, geo_Raised(spot, kFixedOne), name);
    standAt(away(spot));
    const Frame without = photographFrom(eye, geo_Raised(spot, kFixedOne), name + "_without");
    Looks looks;
    double sum = 0;
    for (std::size_t pixel = 0; pixel < with.pixels.size(); ++pixel)
        if (colorDistance(with.pixels[pixel], without.pixels[pixel]) > 24) {
            sum += brightness(with.pixels[pixel]);
            ++looks.pixels;
        }
    looks.brightness = looks.pixels ? sum / looks.pixels : 0;
    return looks;
}

} // namespace

// Both stand in the sun on the open road, as far off as the raiders open fire from.
TEST(FirstLight, TheComradeLooksUnlikeTheRaiders)
{
    Scenario game;
    ASSERT_TRUE(game.startMission("C04M01.bms"));
    game.wait(200);
    WorldObject* comrade = nullptr;
    WorldObject* raider = nullptr;
    for (WorldObject& other : obj_Store.characters) {
        if (!other.inUse() || &other == player_State.object)
            continue;
        if (other.team == 1 && !comrade)
            comrade = &other;
        else if (other.team == 2 && !raider)
            raider = &other;
    }
    ASSERT_TRUE(comrade && raider);

    const double x = island::kCamp.x + 60, y = island::kVillage.y;
    const FixedVec3 spot = island::map().groundAt(float(x), float(y));
    const FixedVec3 eye = geo_Raised(island::map().groundAt(float(x + 25), float(y)), fixed_FromFloat(1.6));
    for (WorldObject* soldier : {comrade, raider})
        soldier->pose.position = soldier->previous.position = away(spot);
    const Looks his = looksOf(game, *comrade, eye, spot, "first_light_comrade");
    const Looks theirs = looksOf(game, *raider, eye, spot, "first_light_raider");
    ASSERT_GT(his.pixels, 100);
    ASSERT_GT(theirs.pixels, 100);
    // One looks at least a third brighter than the other.
    EXPECT_GT(std::max(his.brightness, theirs.brightness) / std::min(his.brightness, theirs.brightness), 1.33)
        << his.brightness << " against " << theirs.brightness;
}
