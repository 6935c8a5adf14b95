/*
 * Plays short games against the server's rules and compares scores, respawns, winners and mission
 * ends with expected numbers. Settings live in globals such as game_Settings and net_Session,
 * which a test changes after making its HostedGame and before start(); players enter after that.
 * Deaths go through kill(), and the end of a game is looked for by hand through winnerAfter() or
 * winnerAtTimeOut(). What a client would be told is read from the queues that the game keeps per
 * player.
 */
#include "net/mission_tally.h"
#include "net/server/rules.h"
#include "net/server/scores.h"
#include "net/server/sending.h"
#include "net/server/update.h"
#include "tests/support/hosted_game.h"
#include "world/item_ids.h"
#include "world/local_player.h"
#include "world/play_state.h"

#include <gtest/gtest.h>

namespace {

// Shares the expected columns with team numbers and kNoWinner, so it must equal none of them.
constexpr int kStillOn = -1;

// The marks go on before server_PlayerKilled, which takes the worth of the kill from them. Without
// a killer the victim's field is cleared, so that one from an earlier death is not credited again.
void kill(PlayerSlot& victim, PlayerSlot* killer, ObjectFlags marks = {})
{
    victim.object->killer = killer ? killer->object : nullptr;
    victim.object->flags.set(marks | ObjectFlag::Dead);
    victim.object->health = 0;
    server_PlayerKilled(*victim.object);
}

void killAndRespawn(PlayerSlot& victim, PlayerSlot* killer, ObjectFlags marks = {})
{
    kill(victim, killer, marks);
    server_RespawnPlayer(victim);
}

// A game that ended at an earlier check still gives its winner here. In the hill games one check
// is one unit of hill time, so winnerAfter(50) puts 50 on the holder's clock.
int winnerAfter(int checks = 1)
{
    while (checks-- > 0)
        server_CheckGameEnd();
    return gameloop_State.gameOver ? server_GetResults().winner : kStillOn;
}

int winnerAtTimeOut()
{
    gameloop_State.timeLeft = 0;
    return winnerAfter();
}

TEST(Scoring, EachKindOfKillHasItsWorth)
{
    HostedGame game(GameType::TeamDeathmatch);
    game.start();
    PlayerSlot& blue = game.enter(1);
    PlayerSlot& teammate = game.enter(1);
    PlayerSlot& red = game.enter(2);
    const struct {
        PlayerSlot& victim;
        ObjectFlags marks;
        int gain;
        int firstEvent;
    } cases[] = {
        {red, {}, 1, 4},
        {red, ObjectFlag::HeadShot, 2, 10},
        {red, ObjectFlag::Knifed, 3, 13},
        {red, {ObjectFlag::BonusKill, ObjectFlag::HeadShot}, 5, 32},
        {red, {}, 1, 4},
        {teammate, {}, -4, 7},
        {blue, {}, -1, 1},
    };
    for (const auto& [victim, marks, gain, firstEvent] : cases) {
        game.clearQueues();
        const int before = server_GetPlayerScore(blue);
        kill(victim, &blue, marks);
        // kill() has already reported this death. The second report must add nothing, neither to
        // the gain nor to the queue, where a single event is expected.
        server_PlayerKilled(*victim.object);
        EXPECT_EQ(server_GetPlayerScore(blue) - before, gain);
        const auto events = game.queued<to_client::GameEvent>(red);
        ASSERT_EQ(events.size(), 1u);
        // Each kind of kill has three codes in a row, one of which is sent. The cast makes a code
        // below the first wrap round to a huge number, so one comparison checks both ends.
        EXPECT_LT(unsigned(int(events[0].code) - firstEvent), 3u);
        server_RespawnPlayer(victim);
    }
    // The five rows with red as victim count; killing a teammate or oneself costs points but is no
    // kill.
    EXPECT_EQ(blue.score.kills, 5);
    EXPECT_EQ(red.score.deaths, 5);
}

TEST(Respawning, WaitsItsTimeAndAvoidsTheOthers)
{
    HostedGame game;
    game_Settings.respawnDelay = 2;
    game.add(kItemSoloStart, 0);
    game.add(kItemSoloRespawn, 10);
    const WorldObject& far = game.add(kItemSoloRespawn, 300);
    game.start();
    PlayerSlot& killer = game.enter();
    PlayerSlot& victim = game.enter();
    kill(victim, &killer);
    // Asked before the delay has passed, so the server must leave him dead.
    game.say(victim, to_server::StartOver{});
    EXPECT_TRUE(victim.object->has(ObjectFlag::Dead));

    game.run(2 * kPumpsPerPeriod);
    game.say(victim, to_server::StartOver{});
    EXPECT_FALSE(victim.object->has(ObjectFlag::Dead));
    EXPECT_EQ(victim.object->health, 100);
    EXPECT_EQ(victim.object->holdWord, 620);
    // The killer is still near the start at 0, so the respawn point at 300 is taken and not the
    // one at 10.
    EXPECT_EQ(game.queued<to_client::Respawn>(killer).at(0).pose.position, far.pose.position);
    EXPECT_EQ(victim.score.deaths, 1);
}

TEST(GameEnd, ADeathmatchEndsAtTheLimitAndTheNextMissionFollows)
{
    HostedGame game;
    game_Settings.scoreLimit = 2;
    game_Settings.replay = ReplayRule::NextMission;
    game.start();
    PlayerSlot& second = game.enter();
    PlayerSlot& third = game.enter();
    PlayerSlot& first = game.enter();
    killAndRespawn(third, &first);
    EXPECT_EQ(winnerAfter(), kStillOn);
    killAndRespawn(third, &first);
    // The second kill reaches the limit of 2. No team can win a deathmatch, so kNoWinner means
    // over, and the order of the results tells who came first.
    EXPECT_EQ(winnerAfter(), kNoWinner);

    const auto results = game.queued<to_client::Results>(second).at(0);
    ASSERT_EQ(results.players.size(), 3u);
    EXPECT_EQ(results.players[0].object, obj_IndexOf(first.object));
    // Second and third both have no kills, but third has died twice and is listed last.
    EXPECT_EQ(results.players[1].object, obj_IndexOf(second.object));

    game.run(1919);
    EXPECT_EQ(gameloop_State.missionEnd, MissionEnd::Running);
    game.run(1);
    EXPECT_EQ(gameloop_State.missionEnd, MissionEnd::NextMission);
    server_ResetSlotsForNextMission();
    EXPECT_EQ(first.state, SeatState::Idle);
    EXPECT_EQ(first.score.kills, 0);
}

TEST(GameEnd, TeamDeathmatch)
{
    const struct {
        int limit, blueKills, redKills, winner, atTimeOut;
    } cases[] = {
        {2, 1, 2, 2, 2}, {5, 2, 1, kStillOn, 1}, {5, 1, 1, kStillOn, kNoWinner}, {0, 3, 0, kStillOn, kStillOn}};
    // Row by row: red reaches the limit of 2; blue leads 2 to 1 and wins only when time runs out;
    // a tie has no winner; with a limit of 0 neither points nor time end the game.
    for (const auto& [limit, blueKills, redKills, winner, atTimeOut] : cases) {
        HostedGame game(GameType::TeamDeathmatch);
        game_Settings.scoreLimit = limit;
        game.start();
        game.enter(1).score.points = blueKills;
        game.enter(2).score.points = redKills;
        EXPECT_EQ(winnerAfter(), winner);
        EXPECT_EQ(winnerAtTimeOut(), atTimeOut);
        // In the first row the game is checked again after it has ended, and the win must still be
        // counted once.
        EXPECT_EQ(server_Games.wins[2], atTimeOut == 2);
    }
}

TEST(GameEnd, TheHillIsHeldAloneOrAsATeam)
{
    for (GameType type : {GameType::KingOfTheHill, GameType::TeamKingOfTheHill}) {
        HostedGame game(type);
        game_Settings.hillLimit = 1;
        WorldObject& hill = game.add(kItemHillMarker, 100);
        hill.radius = fixed_FromUnits(10);
        game.start();
        game.enter(1);
        FixedVec3& position = game.enter(2).object->pose.position;
        position = hill.pose.position;
        EXPECT_EQ(winnerAfter(50), kStillOn);

        // Inside the square but outside the circle. One player loses a second, and a team all it had.
        position += {fixed_FromUnits(8), fixed_FromUnits(8), 0};
        // The offset of 8 and 8 is about 11.3 from the centre, more than the radius of 10.
        winnerAfter();
        position = hill.pose.position;
        const bool alone = type == GameType::KingOfTheHill;
        // A limit of 1 is reached at 60 counted checks. Alone, 50 less 1 plus 10 makes 59, and the
        // next check ends the game. A team fell from 50 to 0 and needs the full 60.
        EXPECT_EQ(winnerAfter(alone ? 10 : 59), kStillOn);
        EXPECT_EQ(winnerAfter(), alone ? kNoWinner : 2);
    }
}

TEST(GameEnd, ADeadPlayerOnTheHillLosesHisTime)
{
    HostedGame game(GameType::KingOfTheHill);
    game_Settings.hillLimit = 1;
    WorldObject& hill = game.add(kItemHillMarker, 100);
    hill.radius = fixed_FromUnits(10);
    game.start();
    game.enter(1);
    PlayerSlot& holder = game.enter(2);
    holder.object->pose.position = hill.pose.position;
    winnerAfter(3);
    EXPECT_EQ(holder.score.hillTime, 3);

    holder.object->flags.set(ObjectFlag::Dead);
    // Four checks against a time of 3: it has to stop at 0 and not go below. He still lies inside
    // the circle, so it is his death that takes him off the hill.
    winnerAfter(4);
    EXPECT_EQ(holder.score.hillTime, 0);
    EXPECT_FALSE(holder.score.inHill);
}

TEST(GameEnd, TargetsCountForTheOtherTeam)
{
    for (bool attackersSucceed : {true, false}) {
        HostedGame game(GameType::AttackAndDefend);
        WorldObject& first = game.add(HostedGame::kTargetId, 1, 0, 2);
        WorldObject& second = game.add(HostedGame::kTargetId, 2, 0, 2);
        game.start();
        PlayerSlot& blue = game.enter(1);
        server_BroadcastObjectDestroyed(blue.object, first);
        EXPECT_EQ(winnerAfter(), kStillOn);
        EXPECT_EQ(server_GetPlayerScore(blue), 1);
        // A target destroyed by nobody counts for the attackers as well. With one target left
        // standing, the defenders win when time runs out.
        if (attackersSucceed)
            server_BroadcastObjectDestroyed(nullptr, second);
        EXPECT_EQ(attackersSucceed ? winnerAfter() : winnerAtTimeOut(), attackersSucceed ? 1 : 2);
    }
}

TEST(GameEnd, FlagGames)
{
    const struct {
        GameType type;
        int flag;
        int deliveries, winner, atTimeOut;
    } cases[] = {
        {GameType::CaptureTheFlag, kItemTeam1Flag, 0, kStillOn, kNoWinner},
        {GameType::CaptureTheFlag, kItemTeam1Flag, 1, kStillOn, 2},
        {GameType::CaptureTheFlag, kItemTeam1Flag, 2, 2, 2},
        {GameType::Flagball, kItemNeutralFlag, 1, kStillOn, 2},
        {GameType::Flagball, kItemNeutralFlag, 2, 2, 2},
        {GameType::Flagmatch, kItemNeutralFlag, 1, kStillOn, kNoWinner},
        {GameType::Flagmatch, kItemNeutralFlag, 2, kNoWinner, kNoWinner},
    };
    for (const auto& [type, flag, deliveries, winner, atTimeOut] : cases) {
        HostedGame game(type);
        game_Settings.scoreLimit = 2;
        WorldObject* flags[] = {&game.add(flag, 1), &game.add(flag, 2)};
        game.add(kItemTeam2Flag, 3);
        game.start();
        PlayerSlot& seat = game.enter(2);
        // Three points are already more than the limit of 2, so a game that goes on after no or
        // one delivery shows that deliveries are measured against the limit, not points.
        seat.score.points = 3;
        WorldObject& carrier = *seat.object;
        for (WorldObject* taken : std::span(flags).first(deliveries)) {
            carrier.carriedObject = taken;
            server_ItemDelivered(carrier, *taken);
            // Capture the flag takes a delivered flag out of the world; the other two games keep
            // it in use.
            EXPECT_EQ(taken->inUse(), type != GameType::CaptureTheFlag);
        }
        // The running list shows points, whatever decides the game.
        game.clearQueues();
        server_SendScoreList();
        const auto list = game.queued<to_client::ScoreList>(seat).at(0);
        EXPECT_EQ(list.ownValue, 3) << int(type);
        ASSERT_EQ(list.players.size(), 1u);
        EXPECT_EQ(list.players[0].value, 3) << int(type);
        EXPECT_EQ(winnerAfter(), winner) << int(type);
        EXPECT_EQ(winnerAtTimeOut(), atTimeOut) << int(type);
    }
}

TEST(SinglePlayer, KillsAreTalliedAndDeathEndsTheMission)
{
    HostedGame game(GameType::Cooperative);
    net_Session.multiplayer = false;
    net_Session.hostPlays = true;
    game_Settings.difficulty = Difficulty::Hard;
    WorldObject& enemy = game.add(5304, 1, 0, 2);
    WorldObject& friendly = game.add(5304, 2, 0, 1);
    WorldObject& target = game.add(HostedGame::kTargetId, 3);
    WorldObject& enemyStore = game.add(4133, 4, 0, 2);
    enemy.item->score = 100;
    target.item->score = 1000;
    game.start();
    server_CountMissionTargets();
    PlayerSlot& host = server_HostSeat();
    player_State.object = host.object;
    game.say(host, to_server::Ready{});
    EXPECT_FALSE(host.object->has(ObjectFlag::Inactive));

    for (WorldObject* victim : {&enemy, &friendly, &target, &enemyStore})
        server_CreditKill(host.object, *victim);
    // The player has no part in this kill, so the tally must stay as it was: two ordinary kills,
    // the enemy and the store.
    server_CreditKill(&friendly, enemy);
    server_SinglePlayerScore(0, 200);
    EXPECT_EQ(server_Tally.ordinary.killed, 2);
    EXPECT_EQ(server_Tally.ordinary.present, 2) << "all that can be destroyed";
    EXPECT_EQ(server_Tally.friendlyKills, 1);
    // Hard difficulty multiplies by one and a half: 100 for the enemy gives 150, the friendly of
    // the same item takes 150 away, the target's 1000 gives 1500 and the 200 added directly gives
    // 300.
    EXPECT_EQ(server_Tally.score(), 150 - 150 + 1500 + 300);

    host.object->flags.set(ObjectFlag::Dead);
    EXPECT_EQ(winnerAfter(), 2);
    game.say(host, to_server::StartOver{});
    EXPECT_EQ(gameloop_State.missionEnd, MissionEnd::NextMission);
}

TEST(SinglePlayer, SceneryOfNoSideIsNobodysLossButAnythingElseOfNoSideIs)
{
    const struct {
        const char* why;
        ItemCategory category;
        int team;
        bool target;
        int friendly;
        int enemy;
        int targets;
    } cases[] = {
        {"a felled tree", ItemCategory::Decoration, 0, false, 0, 0, 0},
        {"a fallen hut", ItemCategory::Building, 0, false, 0, 0, 0},
        {"a hut that is a mission target", ItemCategory::Building, 0, true, 0, 0, 1},
        {"one of our own huts", ItemCategory::Building, 1, false, 1, 0, 0},
        {"an enemy hut", ItemCategory::Building, 2, false, 0, 1, 0},
        {"a crate of no side", ItemCategory::Object, 0, false, 1, 0, 0},
        {"a vehicle of no side", ItemCategory::Vehicle, 0, false, 1, 0, 0},
    };
    // Being a mission target goes before the side. Otherwise a building or decoration of no side
    // counts for nothing, while an object or vehicle of no side counts as a friendly loss.
    for (const auto& [why, category, team, target, friendly, enemy, targets] : cases) {
        HostedGame game(GameType::Cooperative);
        net_Session.multiplayer = false;
        net_Session.hostPlays = true;
        WorldObject& victim = game.add(4133, 4, 0, team);
        victim.item->category = category;
        victim.item->attributes.set(ItemAttribute::Objective, target);
        game.start();
        PlayerSlot& host = server_HostSeat();
        player_State.object = host.object;
        // The rows take team 1 as the player's own side and would mean something else if the host
        // sat elsewhere.
        ASSERT_EQ(host.object->team, 1);
        server_CreditKill(host.object, victim);
        EXPECT_EQ(server_Tally.friendlyKills, friendly) << why;
        EXPECT_EQ(server_Tally.ordinary.killed, enemy) << why;
        EXPECT_EQ(server_Tally.targets.killed, targets) << why;
    }
}

TEST(Rotation, GoesOnFromTheChosenMissionAndWraps)
{
    rotation_Init(2);
    rotation_Add("a.bms");
    rotation_Add("b.bms");
    rotation_Select("b.bms");
    FixedText<36> next;
    rotation_Next(next);
    // The chosen mission was the last one added, so the next is the first.
    EXPECT_EQ(next.view(), "a.bms");
}

} // namespace
