/*
 * Runs a server and its host player in one process through Scenario and checks the server's state
 * as the game sees it. One test kills the player, waits for the other team's win and queues a
 * restart; the other turns the running mission into a team game, adds seats and judges the status
 * screen by counting coloured pixels. Both need the mission started before they touch the global
 * state.
 */
#include "core/input/command_queue.h"
#include "net/round_results.h"
#include "net/server/joining.h"
#include "net/server/seats.h"
#include "tests/support/scenario.h"
#include "world/game_settings.h"
#include "world/local_player.h"
#include "world/play_state.h"
#include "world/world_object.h"

#include <gtest/gtest.h>

namespace {

TEST(LocalServer, LetsThePlayerInAndStartsALostMissionAgain)
{
    Scenario game;
    ASSERT_TRUE(game.startMission("C04M01.bms"));
    const auto isPlaying = [] {
        return server_HostSeat().inGame() && !player_State.object->has({ObjectFlag::Inactive, ObjectFlag::Dead});
    };
    ASSERT_TRUE(game.waitUntil(isPlaying));
    game.wait(100);
    EXPECT_EQ(player_State.object->holdWord, 0);

    player_State.object->health = 0;
    ASSERT_TRUE(game.waitUntil([] { return client_Results.winningTeam == 2; }));
    cmd_Queue({CommandId::Restart});
    EXPECT_TRUE(game.waitUntil([&] { return !gameloop_State.gameOver && isPlaying(); }));
}

TEST(LocalServer, TheStatusScreenListsTheSeatsInTheirTeamsColours)
{
    Scenario game;
    ASSERT_TRUE(game.startMission("C04M01.bms"));
    net_Session.multiplayer = true;
    net_Session.gameType = GameType::TeamDeathmatch;
    game_Settings.maxPlayers = 9;
    gameloop_State.timeLeft = 10 * kPumpsPerMinute;
    gameloop_State.statusScreen = true;
    for (std::uint32_t id : {11, 12, 13}) {
        // The seats come from calling the server's own handlers directly, so no client has to
        // connect.
        server_PlayerAddedCB(id, {});
        server_HandleJoin(*server_FindPlayerById(id), {});
    }
    game.wait(600);
    const Frame frame = captureFrame("server_status");
    const int blue = countColor(frame, 0x00AFFF, 20);
    EXPECT_GT(blue, 50);
    // Each team's lines add to its colour: with 100 blue pixels for the host's team, red needs
    // more than 150.
    EXPECT_GT(countColor(frame, 0xFF0000, 20), blue * 3 / 2); // The host is blue, so two of the three went to red.
    EXPECT_TRUE(isColor(averageColor(frame, {300, 100, 600, 400}), 0));
}

} // namespace
