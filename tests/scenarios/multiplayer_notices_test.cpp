#include "net/client/scores.h"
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

} // namespace
