/*
 * Ranks the players, sums their counters into team records, and builds the final results and the
 * running score list from both. The counters live in the seats; server_SumTeamScores rebuilds the
 * teams' sums from them and has to run before a sum or playersInHill is read, as both message
 * builders do. The same comparison orders the players in both messages. The last results built are
 * kept, and server_GetResults gives a reference to them that the next server_BuildResults
 * overwrites.
 */
#include "net/server/scores.h"

#include "core/base/format.h"
#include "core/files/text_lookup.h"
#include "net/server/rules.h"
#include "net/server/sending.h"
#include "world/game_settings.h"
#include "world/object_store.h"
#include "world/play_state.h"

#include <algorithm>

using to_client::ScoreList;
using to_client::ScoreListFlag;

namespace {

// Holds kills and deaths to three decimal digits each, so that neither spills into the part of the
// sort key above it.
constexpr int kMaxCountInSortKey = 999;

struct ScoreState {
    std::array<TeamRecord, kTeamRecords> teams;
    to_client::Results results;
} scores;

bool isHillGame()
{
    return net_Session.gameType == GameType::KingOfTheHill || net_Session.gameType == GameType::TeamKingOfTheHill;
}

// This value decides the ranking and can differ from the one shown during play: in capture the
// flag it is the deliveries, while runningScoreOf gives the net points.
int scoreOf(const SeatScore& score)
{
    switch (net_Session.gameType) {
    case GameType::Deathmatch:
    case GameType::TeamDeathmatch:
    case GameType::Cooperative: return score.netPoints();
    case GameType::TeamKingOfTheHill:
    case GameType::KingOfTheHill: return score.hillTime;
    case GameType::SearchAndDestroy:
    case GameType::AttackAndDefend: return score.targetsDestroyed;
    case GameType::CaptureTheFlag:
    case GameType::Flagball:
    case GameType::Flagmatch: return score.flagDeliveries;
    default: return 0;
    }
}

// A counter added to ScoreCounters has to be added here as well, or the team sums leave it out.
void add(ScoreCounters& sum, const ScoreCounters& part)
{
    sum.points += part.points;
    sum.suicides += part.suicides;
    sum.teamKills += part.teamKills;
    sum.kills += part.kills;
    sum.deaths += part.deaths;
    sum.pointValueSum += part.pointValueSum;
    sum.shots += part.shots;
}

BoundedList<PlayerSlot*, kMaxSeats> rank(bool (*isListed)(const PlayerSlot&))
{
    BoundedList<PlayerSlot*, kMaxSeats> ranking;
    for (PlayerSlot& seat : server_Seats())
        if (isListed(seat))
            ranking.add(&seat);
    // Best first. The sort is stable, so players who tie stay in seat order.
    std::ranges::stable_sort(ranking, [](PlayerSlot* a, PlayerSlot* b) { return server_ComparePlayers(*a, *b) > 0; });
    return ranking;
}

ScoreList::Team teamEntry(int number)
{
    const TeamRecord& team = server_GetTeam(number);
    // The goal is what the other side began with: if team 2 started with 3 flags, team 1's entry
    // has a goal of 3.
    const int opponent = number == 1 ? 2 : 1;
    switch (net_Session.gameType) {
    case GameType::TeamKingOfTheHill: return {.value = team.hillTime, .onHill = team.playersInHill};
    case GameType::SearchAndDestroy:
    case GameType::AttackAndDefend: return {.value = team.targetsDestroyed, .goal = server_Goals.targets[opponent]};
    case GameType::CaptureTheFlag: return {.value = team.flagCaptures, .goal = server_Goals.flags[opponent]};
    case GameType::Flagball: return {.value = team.flagCaptures};
    default: return {.value = team.sum.netPoints()};
    }
}

// What stands beside a player's name while the game runs: the time on the hill, or else the points.
int runningScoreOf(const SeatScore& score)
{
    return isHillGame() ? score.hillTime : score.netPoints();
}

} // namespace

void server_LoadTeamNames()
{
    // Team 7 is looked up as TEAM007.
    for (int team = 0; team < kTeamRecords; ++team)
        scores.teams[team].name = text_Get("Team Names", str_Format("TEAM%03i", team));
}

TeamRecord& server_GetTeam(int team)
{
    return scores.teams[team >= 0 && team < kTeamRecords ? team : 0];
}

void server_SumTeamScores()
{
    for (TeamRecord& team : scores.teams) {
        // Only the summed fields are reset. Hill time, captures and destroyed targets are counted
        // as they happen and could not be rebuilt from here.
        team.sum = {};
        team.playersInHill = 0;
    }
    for (const PlayerSlot& seat : server_Seats()) {
        // The points of a player who is no longer in the game drop out of the team's sum.
        if (!seat.inGame())
            continue;
        TeamRecord& team = server_GetTeam(seat.team);
        add(team.sum, seat.score);
        team.playersInHill += seat.score.inHill;
    }
}

void server_ClearTeamScores()
{
    // The names are loaded separately by server_LoadTeamNames, so they are carried over.
    for (TeamRecord& team : scores.teams)
        team = {.name = team.name};
}

std::optional<int> server_RaceOutcome(int (*valueOf)(const TeamRecord&), int limit)
{
    int leader = kNoWinner;
    // Starts at the lowest value so that a team with a negative score can lead.
    int lead = INT32_MIN;
    for (int team = 1; team <= game_TeamCount(); ++team) {
        const int value = valueOf(scores.teams[team]);
        // If two teams have reached the limit by the same check, the lower number wins, even with
        // the smaller value.
        if (value >= limit)
            return team;
        // A tie for the lead leaves no leader: values 5, 8, 8 under a limit of 10 make the leader
        // team 1, then team 2, then nobody.
        if (value >= lead)
            leader = value > lead ? team : kNoWinner;
        lead = std::max(lead, value);
    }
    return gameloop_State.timeLeft == 0 ? std::optional(leader) : std::nullopt;
}

int server_GetPlayerScore(PlayerSlot& seat)
{
    SeatScore& score = seat.score;
    score.value = scoreOf(score);
    // A score of 12 with 7 kills and 3 deaths gives 12,007,003. The score is widened first, since
    // 2,148 times a million no longer fits 32 bits.
    score.sortKey = std::int64_t(score.value) * 1'000'000 + std::min(score.kills, kMaxCountInSortKey) * 1000 +
                    std::min(score.deaths, kMaxCountInSortKey);
    return score.value;
}

int server_ComparePlayers(const PlayerSlot& a, const PlayerSlot& b)
{
    // A seat in use ranks above a free one, and two free seats are equal.
    if (!a.inUse || !b.inUse)
        return a.inUse - b.inUse;
    if (net_Session.gameType == GameType::Unknown)
        return 0;
    // Arrays compare element by element: score, then kills, then deaths, negated so that fewer is
    // better.
    const auto merit = [](const SeatScore& score) { return std::array{scoreOf(score), score.kills, -score.deaths}; };
    return (merit(a.score) > merit(b.score)) - (merit(a.score) < merit(b.score));
}

void server_BuildResults(bool ranked, int winner)
{
    // Replaces the whole table, so the rows of the previous game are gone even when no ranking
    // follows.
    to_client::Results& results = scores.results = {.winner = winner};
    if (!ranked)
        return;
    server_SumTeamScores();
    // The character is required because a row names the player by its object index.
    for (PlayerSlot* seat : rank([](const PlayerSlot& each) { return server_SeatHasPlayer(each) && each.object; })) {
        const SeatScore& score = seat->score;
        results.players.add({obj_IndexOf(seat->object), server_GetPlayerScore(*seat), score.pointValueSum, score.kills,
                             std::min(score.deaths, UINT8_MAX), score.flagReturns});
    }
    // Record 0 is included, so that a row's position is its team number.
    for (const TeamRecord& team : std::span(scores.teams).first(kMaxTeams + 1))
        results.teams.add({team.sum.netPoints(), team.sum.pointValueSum, team.sum.deaths, team.sum.kills,
                           team.sum.shots, team.flagCaptures});
}

const to_client::Results& server_GetResults()
{
    return scores.results;
}

void server_SendScoreList()
{
    server_SumTeamScores();
    ScoreList list;
    list.flags.set(ScoreListFlag::TeamValues, game_TeamCount() >= 2 && net_Session.gameType != GameType::Unknown);
    list.flags.set(ScoreListFlag::HillTimes, net_Session.gameType == GameType::KingOfTheHill);
    for (const PlayerSlot* seat : rank([](const PlayerSlot& each) { return each.inGame() && each.object; }))
        list.players.add({obj_IndexOf(seat->object), runningScoreOf(seat->score)});
    // Fills position 0, which again keeps positions equal to team numbers.
    list.teams.add({});
    for (int team = 1; team <= std::max(game_TeamCount(), 2); ++team)
        list.teams.add(teamEntry(team));

    for (const PlayerSlot& seat : server_Seats()) {
        if (seat.inGame()) {
            // The list is built once; only this value differs from one receiver to the next.
            list.ownValue = runningScoreOf(seat.score);
            server_SendToSeat(seat, list, kSendOnce);
        }
    }
}
