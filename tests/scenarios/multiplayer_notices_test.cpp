#include "mission/game_loop.h"
#include "net/client/scores.h"
#include "net/server/seats.h"
#include "tests/support/match_play.h"

namespace {

// The host who plays hears of every arrival and departure as the guests do, and a newcomer counts the players at
// once rather than at the next round of scores.
TEST(MultiplayerNotices, TheHostHearsWhoComesAndGoesAndANewcomerCountsThePlayers)
{
    Match match;
    Machine& ada = match.host("Ada", {});
    Machine& ben = match.join("Ben");
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(match.waitUntil(
        ben, [] { return client_Scores.rows.size() == 2; }, 1000))
        << "the scores come with the entry";
    EXPECT_TRUE(match.waitUntil(ada, [] { return hasShown("Ben has joined"); }));

    ben.quit();
    EXPECT_TRUE(match.waitUntil(ada, [] { return hasShown("Ben has left"); }));
    match.photograph(ada, "multiplayer_guest_left");
}

// The guest of a host who ends the game is told so where he stands, and leaves for the menus when he chooses.
TEST(MultiplayerNotices, AGuestIsToldThatTheHostHasGoneAndLeavesForTheMenus)
{
    constexpr std::uint32_t kNoticeRed = 0xFF0101;
    const auto redInView = [] { return countColor(readFrame(), kNoticeRed, 24); };
    const auto isInTheMenus = [](Scenario& game) { return game.stateName() == "MainMenu"; };
    const auto leave = [](Scenario& game) {
        game.press(VirtualKey::Escape);
        game.press('Y');
    };
    Match match;
    Machine& ada = match.host("Ada", {});
    Machine& ben = match.join("Ben");
    ASSERT_FALSE(HasFailure());
    match.photograph(ben, "multiplayer_before_the_host_ends");
    const int redBefore = ben.run(redInView);

    ada.run(leave);
    EXPECT_TRUE(match.waitUntil(ada, isInTheMenus));
    ASSERT_TRUE(match.waitUntil(ben, [] { return server_State.sessionEnded; }));
    match.wait(1000);
    match.photograph(ben, "multiplayer_host_ended");
    EXPECT_EQ(ben.run([](Scenario& game) { return game.stateName() == "Game Loop"; }), true)
        << "not taken away before he has read it";
    EXPECT_GT(ben.run(redInView), redBefore + 200) << "the notice is up";

    ben.run(leave);
    EXPECT_TRUE(match.waitUntil(ben, isInTheMenus));
}

} // namespace
