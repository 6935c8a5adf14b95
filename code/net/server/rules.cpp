/*
 * Starts the rules of a mission, decides by game type when the game is over and who has won, and
 * keeps the order of missions. server_StartMission resets the tally and the countdowns and counts
 * the goals that the raid games are measured against. server_CheckGameEnd then picks the check for
 * the session's type; the outcome helpers give an empty optional while the game goes on and a team
 * number or kNoWinner once it is over. server_EndGame builds and sends the results and sets
 * gameOver, after which further checks return at once.
 */
#include "net/server/rules.h"

#include "net/hill_timers.h"
#include "net/mission_tally.h"
#include "net/provider.h"
#include "net/server/fire_missions.h"
#include "net/server/scores.h"
#include "net/server/sending.h"
#include "world/game_link.h"
#include "world/game_settings.h"
#include "world/item_ids.h"
#include "world/mission_header.h"
#include "world/object_store.h"
#include "world/play_state.h"

#include <algorithm>

MissionGoals server_Goals;
GameTallies server_Games;

namespace {

constexpr int kPeriodsPerMinute = 62;
// Added on top of the start countdown, so the grace outlasts it by this many periods.
constexpr int kMovementGracePeriods = 31;
constexpr int kResultsPumps = 1920;

struct Rotation {
    std::vector<FixedText<32>> missions;
    // -1 means that no mission is selected; rotation_Next adds one first, so it then begins at row
    // 0.
    int current = -1;
} rotation;

// The winner, once the game is over.
using Outcome = std::optional<int>;

bool timeIsUp()
{
    return gameloop_State.timeLeft == 0;
}

void countGoals()
{
    server_Goals = {};
    for (const ObjectArray* array : {&obj_Store.items, &obj_Store.decorations}) {
        for (const WorldObject& object : *array) {
            // An unused record gets id 0, so its attributes are not looked up.
            const int id = object.inUse() ? obj_ItemId(object) : 0;
            if (id == kItemTeam1Flag || id == kItemTeam2Flag)
                ++server_Goals.flags[id == kItemTeam1Flag ? 1 : 2];
            // A flag's owner follows from its item id, a target's from the object's team. The test
            // for team 1 or 2 also keeps the index inside the array.
            if (id != 0 && obj_HasAttribute(object, ItemAttribute::Objective) && (object.team == 1 || object.team == 2))
                ++server_Goals.targets[object.team];
        }
    }
}

// Outcomes are team numbers, so a player who reaches the limit still ends the game with kNoWinner.
// A limit of 0 leaves only the clock to end it.
Outcome soloOutcome(int (*scoreOf)(const SeatScore&))
{
    const int limit = game_Settings.scoreLimit;
    const auto hasWon = [&](const PlayerSlot& seat) { return seat.inUse && scoreOf(seat.score) >= limit; };
    return timeIsUp() || (limit != 0 && std::ranges::any_of(server_Seats(), hasWon)) ? Outcome(kNoWinner)
                                                                                     : std::nullopt;
}

// A team wins by taking all that the other has: flags, or targets. Having nothing is a loss when the time is up.
Outcome raidOutcome(int TeamRecord::*taken, const std::array<int, 3>& owned, bool mostWins)
{
    const int first = server_GetTeam(1).*taken;
    const int second = server_GetTeam(2).*taken;
    // Without the test for 0, a team that owns nothing would be beaten at once, as 0 >= 0. Team 1
    // is looked at first and wins if both finish in the same check.
    if (owned[2] != 0 && first >= owned[2])
        return 1;
    if (owned[1] != 0 && second >= owned[1])
        return 2;
    if (!timeIsUp())
        return std::nullopt;
    // If only team 2 owns targets and time runs out before team 1 has them all, owned[1] is 0 and
    // team 2 wins. Team 2 also wins if neither owns anything.
    if (owned[1] == 0 || owned[2] == 0)
        return owned[1] == 0 ? 2 : 1;
    // With mostWins, 2 captures against 1 give team 1 the game; without it, running out of time is
    // a draw.
    return !mostWins || first == second ? kNoWinner : first > second ? 1 : 2;
}

Outcome teamDeathmatchOutcome()
{
    // The race below reads team.sum, so the sums are taken fresh from the seats first.
    server_SumTeamScores();
    if (game_Settings.scoreLimit == 0)
        return std::nullopt;
    return server_RaceOutcome([](const TeamRecord& team) { return team.sum.netPoints(); }, game_Settings.scoreLimit);
}

Outcome flagballOutcome()
{
    // A limit of 0 passed on as it is would be reached by a team without captures.
    const int limit = game_Settings.scoreLimit != 0 ? game_Settings.scoreLimit : kNoScoreLimit;
    return server_RaceOutcome([](const TeamRecord& team) { return team.flagCaptures; }, limit);
}

Outcome multiplayerOutcome()
{
    switch (net_Session.gameType) {
    case GameType::Deathmatch: return soloOutcome([](const SeatScore& score) { return score.points - score.suicides; });
    case GameType::Flagmatch: return soloOutcome([](const SeatScore& score) { return score.flagDeliveries; });
    case GameType::TeamDeathmatch: return teamDeathmatchOutcome();
    case GameType::Flagball: return flagballOutcome();
    case GameType::SearchAndDestroy:
    case GameType::AttackAndDefend: return raidOutcome(&TeamRecord::targetsDestroyed, server_Goals.targets, false);
    case GameType::CaptureTheFlag: return raidOutcome(&TeamRecord::flagCaptures, server_Goals.flags, true);
    default: return std::nullopt;
    }
}

void checkHill()
{
    // No hill time is counted and no win is looked for until the start countdown has run out.
    if (server_State.startCountdown != 0)
        return;
    mpgame_UpdateHillTimers();
    if (net_Session.gameType == GameType::KingOfTheHill)
        return mpgame_CheckHillPlayerWin();
    mpgame_SumHillTeamTimes();
    server_SumTeamScores();
    mpgame_CheckHillTeamWin();
}

void countGame(int winner)
{
    ++server_Games.played;
    // A game without a winner raises only the number played.
    if (winner >= 1 && winner <= kMaxTeams)
        ++server_Games.wins[winner];
}

} // namespace

bool server_CountsGames()
{
    const GameType type = net_Session.gameType;
    return type == GameType::TeamDeathmatch || type == GameType::TeamKingOfTheHill || type == GameType::CaptureTheFlag;
}

void server_StartMission()
{
    server_Tally = {};
    server_ClearKillTimes();
    const bool multiplayer = net_Session.multiplayer;
    // A start delay of 2 gives a countdown of 124 periods and a movement grace of 155; a negative
    // delay counts as 0.
    server_State.startCountdown = multiplayer ? std::max(game_Settings.startDelay, 0) * kPeriodsPerMinute : 0;
    server_State.movementGrace = multiplayer ? server_State.startCountdown + kMovementGracePeriods : 0;
    countGoals();
    server_ResetFireMissions(mission_Header.fireMissions);
    server_BuildSpawnList();
    server_MarkParachuteSpawns();
    server_ApplyCharAbilityOptions();
}

void server_CheckGameEnd()
{
    if (gameloop_State.gameOver)
        return;
    if (!net_Session.multiplayer) {
        if (const WorldObject* player = server_HostSeat().object; player && player->has(ObjectFlag::Dead))
            server_EndGame(2);
    } else if (net_Session.gameType == GameType::KingOfTheHill || net_Session.gameType == GameType::TeamKingOfTheHill) {
        checkHill();
    } else if (const Outcome winner = multiplayerOutcome()) {
        // The condition asks whether there is an outcome, not whether it is nonzero, so kNoWinner
        // ends the game too.
        server_EndGame(*winner);
    }
}

void server_EndGame(int winner)
{
    server_State.missionRunning = false;
    if (gameloop_State.gameOver)
        return;
    // Must come before the loop, which sends this table to the seats.
    server_BuildResults(true, winner);
    if (net_Session.multiplayer)
        server_State.endCountdown = kResultsPumps;
    for (PlayerSlot& seat : server_Seats()) {
        if (seat.state == SeatState::SendingMission || seat.state == SeatState::SendingObjects)
            server_SetPlayerState(seat, SeatState::GameOver);
        if (seat.state != SeatState::AwaitingJoin)
            server_SendToSeat(seat, server_GetResults());
    }
    if (server_CountsGames())
        countGame(winner);

    gameloop_State.gameOver = true;
    if (net_Session.networkMode == NetworkMode::OnlineService)
        net_GameCycleNotify();
    if (!net_Session.multiplayer && winner == 1)
        gamelink_Game().startEpilogue();
}

void server_EndGameNoWinner()
{
    if (!net_Session.hosting)
        return;
    server_EndGame(kNoWinner);
    // Cleared after server_EndGame, which may just have counted this very game.
    server_Games.played = server_Games.wins[1] = server_Games.wins[2] = 0;
}

void rotation_Init(int capacity)
{
    rotation = {};
    // Only reserves room; rotation_Add does not check the capacity, and the vector grows past it.
    rotation.missions.reserve(std::max(capacity, 1));
}

void rotation_Add(std::string_view missionFile)
{
    rotation.missions.emplace_back(missionFile);
}

void rotation_Select(std::string_view missionFile)
{
    const auto row = std::ranges::find(rotation.missions, missionFile, &FixedText<32>::view);
    // The first of several equal names is taken. An unknown name gives -1, so the next mission is
    // the first row.
    rotation.current = row != rotation.missions.end() ? int(row - rotation.missions.begin()) : -1;
}

void rotation_Next(FixedText<36>& missionFile)
{
    if (rotation.missions.empty())
        return;
    // With three missions, row 2 is followed by (2 + 1) % 3 = 0.
    rotation.current = (rotation.current + 1) % int(rotation.missions.size());
    missionFile = rotation.missions[rotation.current].view();
}
