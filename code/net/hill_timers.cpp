/*
 * Keeps the hold times of seats and teams in the hill and ends the game when one is long enough.
 * The update must run before the team sum, which relies on the inHill marks it sets; the win
 * checks then compare the times with the limit.
 */
#include "net/hill_timers.h"

#include "net/server/rules.h"
#include "net/server/scores.h"
#include "world/game_settings.h"
#include "world/geometry.h"
#include "world/item_ids.h"
#include "world/object_store.h"
#include "world/play_state.h"

namespace {

// Counted in calls of the update: a hillLimit of 5 gives 300.
int holdLimit()
{
    return game_Settings.hillLimit * 60;
}

bool isInHill(const WorldObject& player)
{
    // Heights are zeroed, so only the distance on the ground counts. With radius 10, an offset of
    // 8 by 8 passes the cube test but is about 11.3 long, and so outside.
    const FixedVec3 foot{player.pose.position.x, player.pose.position.y, 0};
    return std::ranges::any_of(obj_Store.markers, [&foot](const WorldObject& marker) {
        const FixedVec3 centre{marker.pose.position.x, marker.pose.position.y, 0};
        return obj_ItemId(marker) == kItemHillMarker && geo_WithinCube(centre, foot, marker.radius) &&
               geo_Length(centre - foot) <= marker.radius;
    });
}

} // namespace

void mpgame_UpdateHillTimers()
{
    for (PlayerSlot& seat : server_Seats()) {
        if (!seat.inGame())
            continue;
        SeatScore& score = seat.score;
        score.inHill = seat.object && !seat.object->has(ObjectFlag::Dead) && isInHill(*seat.object);
        // Time outside is taken off step by step and stops at 0.
        score.hillTime = std::max(score.hillTime + (score.inHill ? 1 : -1), 0);
    }
}

void mpgame_SumHillTeamTimes()
{
    // Stricter than the update: a player outside loses his whole time.
    for (PlayerSlot& seat : server_Seats())
        if (seat.inGame() && !seat.score.inHill)
            seat.score.hillTime = 0;
    // Teams are judged separately, so two can gain time at once.
    for (int team = 1; team <= kMaxTeams; ++team) {
        const bool holds = std::ranges::any_of(server_Seats(), [team](const PlayerSlot& seat) {
            return seat.inGame() && seat.team == team && seat.score.inHill;
        });
        int& time = server_GetTeam(team).hillTime;
        time = holds ? time + 1 : 0;
    }
}

void mpgame_CheckHillPlayerWin()
{
    const auto hasWon = [](const PlayerSlot& seat) { return seat.inGame() && seat.score.hillTime >= holdLimit(); };
    if (gameloop_State.timeLeft == 0 || std::ranges::any_of(server_Seats(), hasWon))
        server_EndGame(kNoWinner);
}

void mpgame_CheckHillTeamWin()
{
    // Without an outcome the game goes on.
    if (const auto winner = server_RaceOutcome([](const TeamRecord& team) { return team.hillTime; }, holdLimit()))
        server_EndGame(*winner);
}
