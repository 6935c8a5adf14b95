/*
 * Runs small missions through the main loop on scripted time, and checks pausing, mouse input,
 * recordings, mission changes, area triggers and heap use. A test first edits the fixture's
 * mission, then start() writes it to disk and loads it. From there the tests steer the loop by
 * writing to the global gameloop_State, above all its end code, and read the outcome from the same
 * state, the player object or the heap figures.
 */
#include "app/game_state.h"
#include "characters/player.h"
#include "core/base/errors.h"
#include "core/base/memory.h"
#include "mission/commands/recording.h"
#include "mission/loading_screen.h"
#include "platform/clock.h"
#include "sample/content/maps.h"
#include "sample/formats/mission.h"
#include "tests/support/game_files.h"
#include "tests/support/scenario.h"
#include "world/game_settings.h"
#include "world/geometry.h"
#include "world/play_state.h"
#include "world/world_object.h"

namespace {

constexpr int kStartMarkerItem = 6094;

// Plays a loose mission that is no more than a place to stand.
class GameLoop : public testing::Test {
protected:
    void SetUp() override
    {
        mission.header.terrainName = sample::island::kName;
        mission.header.environmentName = sample::kDayEnvironment;
        MissionRecord& start = mission.markers.emplace_back();
        start.itemId = kStartMarkerItem;
        start.position = sample::island::kLanding.at(0, 0);
    }

    // Writes the file anew at each call, so changes to the mission count only if they are made
    // before this.
    bool start()
    {
        writeFile("bare.bms", sample::writeMission(mission));
        return game.startMission("bare.bms");
    }

    // Succeeds only for an end that leads to the main menu. Tests of ends that run straight into
    // another mission wait for the code to return to Running instead.
    bool end(MissionEnd how)
    {
        gameloop_State.missionEnd = how;
        return game.waitUntil([this] { return game.stateName() == "MainMenu"; });
    }

    sample::MissionFile mission;
    Scenario game{{"/D"}};
};

// Frames come 16 ms apart here. The 160 ms before the pause give 10 frames and take 10 off the
// time limit; the 160 ms in the pause add neither, yet the pumps go on to 20.
TEST_F(GameLoop, APauseStopsTheFramesAndTheTimeLimit)
{
    ASSERT_TRUE(start());
    EXPECT_EQ(loading_GetPercent(), 100);
    GameLoopState& state = gameloop_State;
    state.timeLeft = 100;
    const std::uint32_t frames = state.frameCounter;
    const std::uint32_t pumps = state.pumpCounter;
    game.wait(160);
    state.paused = true;
    game.wait(160);
    EXPECT_EQ(state.frameCounter - frames, 10u);
    EXPECT_EQ(state.pumpCounter - pumps, 20u);
    EXPECT_EQ(state.timeLeft, 90);
    EXPECT_EQ(game.quit(), 0);
}

// A frame of 48 ms covers three pumps of 16 ms, so one motion has to be shared among them. The
// next pass brings no motion and must read 0.
TEST_F(GameLoop, MouseMotionIsDealtOutOverThePumpsOfAPass)
{
    ASSERT_TRUE(start());
    game.setFrameTime(48);
    game.wait(96);
    scripted::queueInput({.type = platform::MessageType::MouseMove, .motion = {10, 0}});
    game.wait(48);
    EXPECT_EQ(gameloop_State.mouseX, 13 + 14);
    game.wait(48);
    EXPECT_EQ(gameloop_State.mouseX, 0);
}

TEST_F(GameLoop, TheNextMissionTakesNoMouseMotionFromTheLast)
{
    ASSERT_TRUE(start());
    game.setFrameTime(16);
    game.wait(96);
    scripted::queueInput({.type = platform::MessageType::MouseMove, .motion = {10, 0}});
    gameloop_State.missionEnd = MissionEnd::SwitchMission;
    ASSERT_TRUE(game.waitUntil([] { return gameloop_State.missionEnd == MissionEnd::Running; }));
    // Running alone does not show that the new mission has handled input. Waiting for one more
    // pump makes sure that mouseX is a value of its own and not one still to be overwritten.
    const std::uint32_t firstPump = gameloop_State.pumpCounter;
    ASSERT_TRUE(game.waitUntil([firstPump] { return gameloop_State.pumpCounter > firstPump; }));
    EXPECT_EQ(gameloop_State.mouseX, 0);
}

TEST_F(GameLoop, APlayedBackRecordingWalksThePlayerTheSameWay)
{
    rec_Request = {.record = true};
    ASSERT_TRUE(start());
    const FixedVec3 from = player_State.object->pose.position;
    game.hold('W', 1200);
    game.hold('E', 400);
    game.hold('D', 600);
    game.wait(500);
    const FixedVec3 walked = player_State.object->pose.position;
    EXPECT_GT(geo_Length(walked - from), fixed_FromUnits(3));
    ASSERT_TRUE(end(MissionEnd::ToMenus));

    rec_Request = {.playBack = true, .playbackFile = "zqlrc000.rcf"};
    ASSERT_TRUE(game.startMission("bare.bms"));
    EXPECT_TRUE(rec_IsPlayingBack());
    // As long as the recorded input: 1200 + 400 + 600 + 500 ms. The player must then stand within
    // a sixteenth of a unit of where the live walk ended.
    game.wait(2700);
    EXPECT_LT(geo_Length(player_State.object->pose.position - walked), kFixedOne / 16);
    gameloop_State.missionEnd = MissionEnd::ToMenus;
    EXPECT_TRUE(game.waitUntil([this] { return game.stateName().empty(); }))
        << "the end of a playback ends the program";
}

TEST_F(GameLoop, TheEndCodeChoosesWhatFollows)
{
    ASSERT_TRUE(start());
    const auto runsAgain = [] { return gameloop_State.missionEnd == MissionEnd::Running; };

    game.wait(160);
    gameloop_State.missionEnd = MissionEnd::NextMission;
    ASSERT_TRUE(game.waitUntil(runsAgain));
    // The 160 ms before were worth about 10 pumps, so a count below 5 shows that the counter began
    // again.
    EXPECT_LT(gameloop_State.pumpCounter, 5u);
    EXPECT_FALSE(gameloop_State.keepWeapons);

    gameloop_State.missionEnd = MissionEnd::SwitchMission;
    ASSERT_TRUE(game.waitUntil(runsAgain));
    EXPECT_EQ(game.stateName(), "Game Loop");
    EXPECT_TRUE(gameloop_State.keepWeapons);

    ASSERT_TRUE(end(MissionEnd::ToMenus));
    EXPECT_FALSE(gameloop_State.keepWeapons);
}

TEST_F(GameLoop, ACriticalErrorStopsOneStartOnly)
{
    // The error is raised before the start, which must fail after at least 5000 ms and return to
    // the menu. The second start succeeds only if the first has used the error up.
    err_AddCritical(CriticalError::FileNotFound, "Polytrn", "colormap");
    const std::uint32_t before = platform::tickCount();
    EXPECT_FALSE(start());
    EXPECT_GE(platform::tickCount() - before, 5000u);
    EXPECT_EQ(game.stateName(), "MainMenu");
    EXPECT_TRUE(start());
}

TEST_F(GameLoop, ADamageAreaHurtsOnlyWhileThePlayerIsInIt)
{
    const FixedVec3 place = sample::island::kLanding.at(0, 0);
    mission.areas.push_back({.min = place + FixedVec3{fixed_FromUnits(-9), fixed_FromUnits(3), fixed_FromUnits(-90)},
                             .max = place + FixedVec3{fixed_FromUnits(9), fixed_FromUnits(9), fixed_FromUnits(90)},
                             .kind = AreaKind::HealthRate,
                             .value = -20});
    ASSERT_TRUE(start());
    game.setFrameTime(128);
    game.wait(1000);
    WorldObject& player = *player_State.object;
    const int whole = player.health;
    // Turns him toward rising y, so that holding W takes him in at the area's near edge, 3 units
    // off, and out at the far one, 9 units off.
    player.pose.heading = kQuarterTurn;

    game.keyDown('W');
    ASSERT_TRUE(game.waitUntil([&] { return player.health < whole; }));
    EXPECT_GT(player.pose.position.y, mission.areas[0].min.y);
    ASSERT_TRUE(game.waitUntil([&] { return player.pose.position.y > mission.areas[0].max.y; }));
    const int left = player.health;
    game.wait(1000);
    EXPECT_LT(left, whole - 40);
    EXPECT_EQ(player.health, left);
}

TEST_F(GameLoop, AnAreaLeadsToAnotherMissionButNeverOutOfTheGameFolder)
{
    // Written while the mission still has no areas, so an empty area list later tells that this
    // file has been loaded.
    writeFile("next.bms", sample::writeMission(mission));
    const FixedVec3 place = sample::island::kLanding.at(0, 0);
    const FixedVec3 reach{fixed_FromUnits(4), fixed_FromUnits(4), fixed_FromUnits(90)};
    const FixedVec3 farther = place + FixedVec3{0, fixed_FromUnits(8), 0};
    // The first area spans 4 units either side of the start, so the player stands in it at once,
    // and its path out of the folder must leave the mission as it is. The second reaches from 4 to
    // 12 units north and is entered only when he is moved to 8.
    mission.areas = {{place - reach, place + reach, AreaKind::NextMission, 0, "../next"},
                     {farther - reach, farther + reach, AreaKind::NextMission, 0, "next"}};
    ASSERT_TRUE(start());
    game.setFrameTime(128);
    game.wait(1000);
    EXPECT_EQ(game_Settings.missionFile, "bare.bms");

    player_State.object->pose.position.y = farther.y;
    ASSERT_TRUE(game.waitUntil([] { return mission_Areas().empty(); }));
    game.wait(500);
    EXPECT_EQ(game_Settings.missionFile, "next.bms");
    EXPECT_EQ(game.stateName(), "Game Loop");
    EXPECT_TRUE(player_CurrentWeapon()) << "he keeps his weapons";
}

TEST_F(GameLoop, TenStartsLeaveTheHeapAsTheFirstDid)
{
    std::vector<std::uint32_t> used;
    for (int round = 0; round < 10; ++round) {
        ASSERT_TRUE(game.startMission("C04M01.bms"));
        ASSERT_TRUE(end(MissionEnd::ToMenus));
        used.push_back(mem_GetStats().usedBytes);
    }
    // The first round is the measure, so what is allocated once and kept does not count, but
    // growth in a later round does.
    EXPECT_EQ(used, std::vector(10, used[0]));
}

// Neither a restart in place nor a switch to another mission file goes through the menus, so nothing of the mission
// that ends may be left for the next one to find.
TEST_F(GameLoop, MissionsInARowWithoutTheMenusLeaveTheHeapAsTheFirstDid)
{
    ASSERT_TRUE(game.startMission("C04M01.bms"));
    const auto runsAgain = [] { return gameloop_State.missionEnd == MissionEnd::Running; };
    std::vector<std::uint32_t> used;
    for (const MissionEnd how : {MissionEnd::SwitchMission, MissionEnd::SwitchMission, MissionEnd::NextMission,
                                 MissionEnd::SwitchMission, MissionEnd::NextMission, MissionEnd::SwitchMission}) {
        game.wait(500);
        gameloop_State.missionEnd = how;
        ASSERT_TRUE(game.waitUntil(runsAgain));
        ASSERT_EQ(game.stateName(), "Game Loop");
        // Sampled after switches only, to compare like with like. Anything that a restart in place
        // leaves behind still shows, since a switch follows each one.
        if (how == MissionEnd::SwitchMission)
            used.push_back(mem_GetStats().usedBytes);
    }
    EXPECT_EQ(used, std::vector(used.size(), used[0]));
    ASSERT_TRUE(end(MissionEnd::ToMenus));
}

} // namespace
