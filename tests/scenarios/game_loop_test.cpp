#include "core/app/game_state.h"
#include "core/base/errors.h"
#include "core/base/memory.h"
#include "mission/game_loop.h"
#include "mission/loading_screen.h"
#include "net/game_settings.h"
#include "platform/clock.h"
#include "sample/content/maps.h"
#include "sample/formats/mission.h"
#include "tests/support/game_files.h"
#include "tests/support/scenario.h"

namespace {

constexpr int kStartMarkerItem = 6094;

// Plays a loose mission that is no more than a place to stand.
class GameLoop : public testing::Test {
protected:
    void SetUp() override
    {
        sample::MissionFile mission;
        mission.header.terrainName = sample::island::kName;
        mission.header.environmentName = sample::kDayEnvironment;
        MissionRecord& start = mission.markers.emplace_back();
        start.itemId = kStartMarkerItem;
        start.position = sample::island::kLanding.at(0, 0);
        writeFile("bare.bms", sample::writeMission(mission));
    }

    bool start() { return game.startMission("bare.bms"); }

    bool end(MissionEnd how)
    {
        gameloop_State.missionEnd = how;
        return game.waitUntil([this] { return game.stateName() == "MainMenu"; });
    }

    Scenario game{{"/D"}};
};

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

TEST_F(GameLoop, TheEndCodeChoosesWhatFollows)
{
    ASSERT_TRUE(start());
    const auto runsAgain = [] { return gameloop_State.missionEnd == MissionEnd::Running; };

    game.wait(160);
    gameloop_State.missionEnd = MissionEnd::NextMission;
    ASSERT_TRUE(game.waitUntil(runsAgain));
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
    err_AddCritical(CriticalError::FileNotFound, "Polytrn", "colormap");
    const std::uint32_t before = platform::tickCount();
    EXPECT_FALSE(start());
    EXPECT_GE(platform::tickCount() - before, 5000u);
    EXPECT_EQ(game.stateName(), "MainMenu");
    EXPECT_TRUE(start());
}

TEST_F(GameLoop, TenStartsLeaveTheHeapAsTheFirstDid)
{
    std::vector<std::uint32_t> used;
    for (int round = 0; round < 10; ++round) {
        ASSERT_TRUE(start());
        ASSERT_TRUE(end(MissionEnd::ToMenus));
        used.push_back(mem_GetStats().usedBytes);
    }
    EXPECT_EQ(used, std::vector(10, used[0]));
}

} // namespace
