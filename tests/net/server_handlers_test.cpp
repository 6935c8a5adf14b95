/*
 * Tests how the server of a hosted game treats messages from seated players, and what it does by
 * itself as pumps go by. Most cases use a fixture with three entered players: they feed messages
 * in with game.say, move the game on with game.run or call a server function directly, then read
 * seat fields or the messages queued for other seats. Queues grow until something empties them, so
 * a case that counts messages depends on where it clears. Session and environment settings are
 * globals outside the fixture, so cases that change them may have to put them back.
 */
#include "core/base/strings.h"
#include "core/settings/switches.h"
#include "net/messages/object_messages.h"
#include "net/messages/player_messages.h"
#include "net/messages/session_messages.h"
#include "net/server/bans.h"
#include "net/server/checks.h"
#include "net/server/client_updates.h"
#include "net/server/fire_missions.h"
#include "net/server/sort_list.h"
#include "net/server/update.h"
#include "tests/support/game_files.h"
#include "tests/support/hosted_game.h"
#include "tests/support/scripted.h"
#include "weapons/rounds.h"
#include "weapons/weapon_def.h"
#include "world/doors.h"
#include "world/env_settings.h"
#include "world/item_def.h"
#include "world/play_state.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Members are initialised in the order they are declared, and that order is the setup: game is
// built, started runs game.start(), then the seats enter. Declaring started below the seats would
// let players enter before the start. blue and teammate share team 1 and red is on team 2, so
// whatever blue sends has both an ally and an opponent to reach.
class Server : public testing::Test {
protected:
    Server() : started((game.start(), true)) {}

    // Builds a shot that passes the server's checks: the seat's own character fires from exactly
    // where it stands. Cases then spoil one field at a time. The id has to match the kind, a
    // weapon for ShotFlag::Weapon and a round for ShotFlag::Ammunition.
    static to_server::Fire shotOf(const PlayerSlot& seat, ShotFlag kind = ShotFlag::Weapon)
    {
        return {.shooter = obj_IndexOf(seat.object),
                .flags = kind,
                .weaponOrAmmo = kind == ShotFlag::Weapon ? HostedGame::kRifle : HostedGame::kBullet,
                .muzzle = seat.object->pose.position};
    }

    static int roundsInFlight() { return int(std::ranges::count_if(rounds_GetTable(), &WorldObject::inList)); }

    HostedGame game{GameType::TeamDeathmatch};
    bool started;
    PlayerSlot& blue = game.enter(1);
    PlayerSlot& teammate = game.enter(1);
    PlayerSlot& red = game.enter(2);
};

TEST(UpdateBudget, IsSharedBetweenPlayersAndRounds)
{
    // Each row gives players, rounds and the expected budget. One player alone gets a player
    // budget of 0, two get 1 and six get 5, where it stops: 17 players also get 5. Rounds take a
    // share from a full game, so 17 players with 3 rounds drop to 4 and 3. The round budget has
    // its own ceiling, which falls from 6 with two players to 4 with three.
    const struct {
        int players, rounds;
        UpdateBudget budget;
    } cases[] = {
        {0, 3, {0, 3}},  {1, 0, {0, 0}},  {2, 10, {1, 6}},  {6, 0, {5, 0}},
        {17, 0, {5, 0}}, {17, 3, {4, 3}}, {17, 90, {4, 4}}, {3, 90, {2, 4}},
    };
    for (const auto& [players, rounds, expected] : cases) {
        const UpdateBudget budget = server_ComputeBudget(players, rounds);
        EXPECT_EQ(budget.players, expected.players) << players << " " << rounds;
        EXPECT_EQ(budget.rounds, expected.rounds) << players << " " << rounds;
    }
}

// Ties keep their order when the nearest or best comes first, and turn round in the other direction.
TEST(SortList, OrdersByKeyWithTiesSettledByDirection)
{
    // The list is created exactly as long as the entries, so one more add must be refused, and the
    // refused entry must not turn up among the sorted values. The values number the entries in the
    // order they were added, which makes the treatment of equal keys visible.
    const auto sorted = [](bool descending, std::initializer_list<SortList::Entry> entries) {
        SortList list = sortlist_Create(int(entries.size()));
        for (const SortList::Entry& entry : entries)
            EXPECT_TRUE(sortlist_Add(list, entry.key, entry.value));
        EXPECT_FALSE(sortlist_Add(list, 0, 0)) << "the list is full";
        descending ? sortlist_SortDescending(list) : sortlist_Sort(list);
        std::vector<int> values;
        for (const SortList::Entry& entry : list.entries)
            values.push_back(entry.value);
        return values;
    };
    // Ascending, the two entries with key 3 come out as 4, 2 and those with key 5 as 3, 1, so
    // later additions lead. Descending gives 1, 3 and then 2, 4, the order of adding.
    EXPECT_EQ(sorted(false, {{5, 1}, {3, 2}, {5, 3}, {3, 4}}), (std::vector<int>{4, 2, 3, 1}));
    EXPECT_EQ(sorted(true, {{5, 1}, {3, 2}, {5, 3}, {3, 4}}), (std::vector<int>{1, 3, 2, 4}));

    // Long enough for the wider gaps.
    SortList list = sortlist_Create(200);
    // 211 is prime and does not divide 7919, so the 200 keys are all different and spread over
    // -100 to 110. Without ties, checking the keys alone settles the order.
    for (int i = 0; i < 200; ++i)
        sortlist_Add(list, (i * 7919) % 211 - 100, i);
    sortlist_Sort(list);
    EXPECT_TRUE(std::ranges::is_sorted(list.entries, {}, &SortList::Entry::key));
    // The list is already ascending here, so this sort starts from exactly reversed input.
    sortlist_SortDescending(list);
    EXPECT_TRUE(std::ranges::is_sorted(list.entries, std::greater(), &SortList::Entry::key));
}

TEST_F(Server, SeatsAreServedOnceInEachUpdateRateOfPumps)
{
    net_Session.updateRate = 3;
    std::vector<int> servedAt;
    for (int pump = 1; pump <= 9; ++pump) {
        // A pump counts as serving red when it raises the connection's count of sent packets. With
        // a rate of 3, nine pumps must do so at 3, 6 and 9.
        const std::uint32_t packets = red.connection.packetsSent;
        game.run(1);
        if (red.connection.packetsSent != packets)
            servedAt.push_back(pump);
    }
    EXPECT_EQ(servedAt, (std::vector<int>{3, 6, 9}));
    // net_Session outlives the fixture, so the rate goes back to 1 for the tests that follow.
    net_Session.updateRate = 1;
}

TEST_F(Server, AFarPlayerStillHasItsTurn)
{
    // Eight more players, with teammate and red, make ten others for blue to hear about.
    for (int i = 0; i < 8; ++i)
        game.enter();
    red.object->pose.position.x = fixed_FromUnits(5000);
    int heard = 0;
    for (int update = 0; update < 10; ++update) {
        game.clearQueues();
        server_UpdateClient(blue, {.players = 2});
        const auto states = game.queued<to_client::ObjectState>(blue);
        ASSERT_EQ(states.size(), 2u);
        // An ObjectState starts with the object's index in two bytes. The first of the two states
        // has to name red exactly once in ten updates, one turn for each of the ten other players,
        // although red stands 5000 units off.
        heard += ByteReader(states[0].bytes).u16() == obj_IndexOf(red.object);
    }
    EXPECT_EQ(heard, 1);
}

TEST_F(Server, AnAcceptedShotFliesOnceAndReachesTheOthers)
{
    to_server::Fire shot = shotOf(red);
    // The top seven bits of a round id belong to the seat and the low nine are a counter. 0xFE07
    // claims seat 127 with counter 7; the server keeps the 7 and puts in the sender's index, so
    // seat 3 would give 3 * 512 + 7 = 1543.
    shot.roundId = 0xFE07;
    game.say(red, shot);
    EXPECT_EQ(roundsInFlight(), 1);
    // Entering play sets holdWord to kSpawnProtectionPumps, as the joining tests show; firing
    // gives that protection up.
    EXPECT_EQ(red.object->holdWord, 0);

    // Both seats have the same round budget, so red's empty queue below means that a shooter is
    // not sent its own round.
    for (PlayerSlot* seat : {&blue, &red})
        server_UpdateClient(*seat, {.rounds = 4});
    EXPECT_EQ(game.queued<to_client::RoundFired>(blue).at(0).roundId, red.index << 9 | 7);
    EXPECT_TRUE(game.queued<to_client::RoundFired>(red).empty());
}

TEST_F(Server, AClipRunsOutUntilItIsReloaded)
{
    // No pump runs between the shots, so each accepted round is still in flight when counted. The
    // clip yields three of the five, and the two refused shots do not count in score.shots either:
    // 3 plus 1 after the reload makes 4.
    for (int i = 0; i < 5; ++i)
        game.say(red, shotOf(red));
    EXPECT_EQ(roundsInFlight(), 3);
    game.say(red, to_server::Reload{obj_IndexOf(red.object), 21});
    game.say(red, shotOf(red));
    EXPECT_EQ(roundsInFlight(), 4);
    EXPECT_EQ(red.score.shots, 4);
}

TEST_F(Server, ForgedShotsAreRefused)
{
    for (ShotFlag kind : {ShotFlag::Weapon, ShotFlag::Ammunition}) {
        // Starts from a good shot, lets forge change one thing and expects no round at all. As
        // refused shots leave nothing in flight, the count can stay at 0 through both kinds
        // without any clearing.
        const auto tryShot = [&](const char* why, auto forge) {
            to_server::Fire shot = shotOf(red, kind);
            forge(shot);
            game.say(red, shot);
            EXPECT_EQ(roundsInFlight(), 0) << why;
        };
        tryShot("as somebody else", [&](auto& shot) { shot.shooter = obj_IndexOf(blue.object); });
        tryShot("as nobody", [](auto& shot) { shot.shooter = 30000; });
        tryShot("of an unknown kind", [](auto& shot) { shot.weaponOrAmmo = 200; });
        tryShot("from afar", [](auto& shot) { shot.muzzle.x += fixed_FromUnits(16); });
        // The differences on both axes are so large that a squared distance held in too few bits
        // could wrap round to a small number and pass for near.
        tryShot("from where the distance wraps", [](auto& shot) { shot.muzzle = {INT32_MAX, INT32_MAX, 0}; });
        // Naming a target must not excuse the muzzle from the distance check.
        tryShot("from afar at a target", [](auto& shot) { shot.muzzle.x += fixed_FromUnits(16), shot.target = 0; });
        red.object->flags.set(ObjectFlag::Dead);
        // The shot itself is unchanged, so the Dead flag alone must cause the refusal. The flag is
        // cleared afterwards because the next kind needs a living shooter.
        tryShot("while dead", [](auto&) {});
        red.object->flags.clear(ObjectFlag::Dead);
    }
    // Fifteen units pass where sixteen failed, which places the limit between them. It also shows
    // that red was able to fire all along, so the refusals above came from the changed fields.
    to_server::Fire atTheLimit = shotOf(red, ShotFlag::Ammunition);
    atTheLimit.muzzle.x += fixed_FromUnits(15);
    game.say(red, atTheLimit);
    EXPECT_EQ(roundsInFlight(), 1);
}

TEST_F(Server, AClientActsOnItsOwnCharacterOnly)
{
    WorldObject& vehicle = game.add(HostedGame::kTargetId, 1);
    vehicle.item->attributes.set(ItemAttribute::PlayerControl);
    // Mounting is recorded on both sides, the vehicle's user and the rider's mountedObject, so
    // both have to be set by hand.
    vehicle.user = blue.object;
    blue.object->mountedObject = &vehicle;
    const int victim = obj_IndexOf(blue.object);

    game.say(red, to_server::Reload{victim, 21});
    // Here the character is red's own, but kWeaponSlots is one past the last slot.
    game.say(red, to_server::Reload{obj_IndexOf(red.object), kWeaponSlots});
    game.say(red, to_server::Detach{victim, obj_IndexOf(&vehicle), 0, AttachKind::Seat});
    game.say(red, to_server::PickUpWeapon{victim});
    game.say(red, to_server::PickUpWeapon{obj_IndexOf(&vehicle)});
    // teammate is the bystander: an accepted request would have been passed on to it, so an empty
    // queue shows that none was.
    EXPECT_TRUE(teammate.connection.pending.empty());
    EXPECT_EQ(blue.object->mountedObject, &vehicle);

    // The same Detach works when blue sends it, so it was the sender that made the earlier one
    // fail.
    game.say(blue, to_server::Detach{victim, obj_IndexOf(&vehicle), 0, AttachKind::Seat});
    EXPECT_FALSE(blue.object->mountedObject);
}

TEST_F(Server, EveryDoorRequestIsAnsweredWithHowTheDoorStands)
{
    WorldObject& shed = game.add(HostedGame::kTargetId, 3);
    // The door count has to be in the item definition before door_CreateSlots makes the slots.
    shed.item->kind.set(KindByte::DoorCount, 1);
    door_CreateSlots(shed);
    const int index = obj_IndexOf(&shed);
    // Opening comes last because it is the request that changes the door; the two before it must
    // find it closed. Refused requests are answered as well, which puts the sender's view of the
    // door right again.
    for (int asked : {9, int(DoorState::Open), int(DoorState::Opening)})
        game.say(blue, to_server::PartState{index, asked, 1});
    const auto answers = game.queued<to_client::PartState>(blue);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0].state, int(DoorState::Closed)) << "a state that does not exist";
    EXPECT_EQ(answers[1].state, int(DoorState::Closed)) << "a door cannot be made to jump open";
    EXPECT_EQ(answers[2].state, int(DoorState::Opening));
}

TEST_F(Server, AFloodOverflowsNobodyElse)
{
    for (int i = 0; i < 1000; ++i) {
        game.say(red, to_server::Stance{170});
        game.say(red, to_server::GameOver{});
        game.say(red, to_server::Ready{});
    }
    // Red sent 3000 messages and no queue was emptied, so passing on even a tenth of them would
    // break this bound.
    EXPECT_LT(blue.connection.pending.size(), 100u);

    game.say(teammate, to_server::Stance{171});
    // The newest Stance is teammate's 171 and not one of red's 170s, so the limit on red costs
    // other senders nothing.
    EXPECT_EQ(game.queued<to_client::Stance>(blue).back().command, 171);
}

TEST_F(Server, ChatAndWaypointsFollowTeamsAndMutes)
{
    using to_server::MuteFlag;
    // Sends one message from blue and names who got it: T for teammate, R for red. The heard
    // argument is passed for its type alone, which selects the kind of message to look for.
    const auto hearers = [&](auto message, auto heard) {
        game.clearQueues();
        game.say(blue, message);
        std::string names;
        names += game.queued<decltype(heard)>(teammate).empty() ? "" : "T";
        return names + (game.queued<decltype(heard)>(red).empty() ? "" : "R");
    };
    const auto chat = [&](ChatChannel channel) { return hearers(to_server::Chat{channel, "hi"}, to_client::Chat()); };
    const auto waypoint = [&] { return hearers(to_server::Waypoint{}, to_client::Waypoint()); };
    EXPECT_EQ(chat(ChatChannel::All), "TR");
    EXPECT_EQ(chat(ChatChannel::Team), "T");

    game.say(red, to_server::Mute{blue.index, MuteFlag::Chat});
    game.say(teammate, to_server::Mute{blue.index, MuteFlag::Chat});
    EXPECT_EQ(chat(ChatChannel::All), "");
    EXPECT_EQ(chat(ChatChannel::ToRed), "") << "only the host talks to a team by its colour";
    // Red has muted blue, not the host, so this line arrives. The last hearers call emptied the
    // queues before blue's refused line, so the count of 1 is the host's line alone.
    game.say(server_HostSeat(), to_server::Chat{ChatChannel::ToRed, "hi"});
    EXPECT_EQ(game.queued<to_client::Chat>(red).size(), 1u);
    // Waypoints go to the sender's team. teammate still hears this one after muting blue's chat,
    // because the two mute flags are separate.
    EXPECT_EQ(waypoint(), "T");
    game.say(teammate, to_server::Mute{blue.index, MuteFlag::Waypoints});
    EXPECT_EQ(waypoint(), "");
}

TEST_F(Server, AChatLineCarriesTheNameOfTheSeatThatSentIt)
{
    blue.name = "Blue";
    const struct {
        const char* sent;
        // The text up to the first ": " is taken as the sender's claimed name and replaced by the
        // seat's real one. "Red: Red: hello" therefore loses just its first "Red: ", while
        // "Bluehello" has no separator and is kept whole behind the added name.
        const char* heard;
    } cases[] = {
        {"Blue: hello", "Blue: hello"},
        {"Red: I surrender", "Blue: I surrender"},
        {"Blue2: hello", "Blue: hello"},
        {"Bluehello", "Blue: Bluehello"},
        {"", "Blue: "},
        {"Red: Red: hello", "Blue: Red: hello"},
    };
    for (const auto& [sent, heard] : cases) {
        game.clearQueues();
        game.say(blue, to_server::Chat{ChatChannel::All, sent});
        const auto lines = game.queued<to_client::Chat>(red);
        ASSERT_EQ(lines.size(), 1u) << sent;
        EXPECT_EQ(lines[0].text.view(), heard) << sent;
    }
}

TEST_F(Server, TeamKillersArePuntedAndLoggedButNeverTheHost)
{
    main_Switches.puntLog = true;
    PlayerSlot& host = server_HostSeat();
    game.say(host, to_server::Ready{.heightMapChecksum = 1});
    // Three team kills are enough for a punt and two are not. The host has three as well, and is
    // also kicked by seat number below, yet must stay.
    host.score.teamKills = red.score.teamKills = 3;
    blue.score.teamKills = 2;
    game.run(kPumpsPerPeriod);
    server_KickPlayer(0);
    EXPECT_TRUE(red.kicked);
    EXPECT_FALSE(blue.kicked || host.kicked);

    server_WritePuntLog();
    // Both logs are searched for a fragment, so the rest of each line is left unchecked.
    EXPECT_NE(readTextFile("punt.log").find("for player killing on "), std::string::npos);
    EXPECT_NE(readTextFile("_PUNT.TXT").find(" : 03 : \"NULL ptr3\" : KS<-9 : \r\n"), std::string::npos);
}

TEST_F(Server, ASpeedingPlayerDiesAtTheFourteenthMeasure)
{
    game.run(32 * kPumpsPerPeriod);
    red.object->input = inputBits_ForTravel(0, Pace::Running);
    // Each round moves red two units within one pump. Health is checked before the move, so the
    // last pass through the loop proves that thirteen fast measures were survived and the line
    // after it that the fourteenth was not.
    for (int measure = 1; measure <= 14; ++measure) {
        EXPECT_GT(red.object->health, 0);
        red.object->pose.position.x += fixed_FromUnits(2);
        game.run(1);
    }
    EXPECT_EQ(red.object->health, 0);
    EXPECT_FALSE(red.kicked);

    // Health is given back by hand but the row of fast measures is not reset, so a single further
    // one kills again.
    red.object->health = 100;
    red.object->pose.position.x += fixed_FromUnits(2);
    game.run(1);
    EXPECT_EQ(red.object->health, 0) << "the next fast measure in the row";

    // Eight pumps without a forced move break the row, and one fast measure is then harmless.
    game.run(8);
    red.object->health = 100;
    red.object->pose.position.x += fixed_FromUnits(2);
    game.run(1);
    EXPECT_EQ(red.object->health, 100) << "a lawful measure starts the row again";
}

TEST_F(Server, AFastClockAndAWrongWeaponTableAreKicked)
{
    // Both clients report 500 first. After 10,000 ms on the server, blue's clock has moved 10,200,
    // which is 2% fast and tolerated, and red's 10,400, which is 4% fast and kicked.
    for (const auto& [seat, elapsed] : {std::pair{&blue, 10'200u}, {&red, 10'400u}}) {
        scripted::advance(1);
        server_SendTimestampRequest(*seat);
        game.say(*seat, to_server::TimeStamp{1, 500});
        scripted::advance(10'000);
        server_SendTimestampRequest(*seat);
        game.say(*seat, to_server::TimeStamp{1, 500 + elapsed});
    }
    EXPECT_TRUE(red.kicked);

    server_SendDataChecks();
    server_SendDataChecks();
    for (PlayerSlot* seat : {&blue, &teammate}) {
        // The right answer is the table version XORed with the challenge, so it depends on the
        // challenge sent to that seat. teammate's answer differs from it in the lowest bit.
        const std::uint32_t right =
            weapon_GetTableVersion() ^ game.queued<to_client::WeaponCheck>(*seat).at(0).challenge;
        game.say(*seat, to_server::WeaponChecksum{-1, seat == &blue ? right : right ^ 1});
    }
    EXPECT_FALSE(blue.kicked);
    EXPECT_TRUE(teammate.kicked);
}

TEST_F(Server, AFireMissionFallsWhereItWasCalledAndWalksTowardAFreshAimPoint)
{
    PlayerSlot& caller = game.enter();
    WorldObject& character = *caller.object;
    const FixedVec3 calledFrom = {fixed_FromUnits(10), fixed_FromUnits(20), 0};
    // Returns the server's latest answer, or false when there was none. It puts the caller back on
    // calledFrom each time, so both missions are called from the same place.
    const auto call = [&] {
        character.pose.position = calledFrom;
        game.say(caller, to_server::FireMissionRequest{});
        const auto answers = game.queued<to_client::FireMissionAnswer>(caller);
        game.clearQueues();
        return !answers.empty() && answers.back().value;
    };
    // One pump at a time, so that the strike's message is still queued when it falls.
    const auto strike = [&] {
        for (int pumps = 0; pumps < 2000; ++pumps) {
            ++gameloop_State.frameCounter;
            server_Update();
            const auto blasts = game.queued<to_client::Explosion>(caller);
            game.clearQueues();
            for (const auto& blast : blasts)
                if (blast.kind == to_client::ExplosionKind::Strike)
                    return blast.position;
        }
        // Reached when no strike falls within 2000 pumps. The zero position cannot be mistaken for
        // a hit, as calledFrom is at 10, 20.
        return FixedVec3{};
    };
    server_SetFireMissionCount(2);

    ASSERT_TRUE(call()) << "no aim point is needed";
    character.pose.position = {fixed_FromUnits(-150), fixed_FromUnits(20), 0};
    FixedVec3 down = strike();
    EXPECT_EQ(down.x, calledFrom.x) << "where the caller stood, not where he went";
    EXPECT_EQ(down.y, calledFrom.y);

    ASSERT_TRUE(call());
    // The aim point is 100 units away, further than the strike can walk. At one unit a pump for 64
    // pumps it gets from x = 10 to 74, not to 110.
    game.say(caller, to_server::ArtilleryAim{calledFrom.x + fixed_FromUnits(100), calledFrom.y});
    down = strike();
    EXPECT_EQ(down.x, calledFrom.x + fixed_FromUnits(64)) << "a unit a pump for the aim point's 64 pumps";
    EXPECT_EQ(down.y, calledFrom.y);

    EXPECT_FALSE(call()) << "both fire missions are spent";
}

TEST_F(Server, APlayerDrownsAfterThreeQuartersOfAMinute)
{
    env_Settings.waterHeight = kFixedOne;
    // The 2880 pumps are the 45 seconds of the test's name at 64 pumps a second. The very next
    // pump must kill.
    game.run(2880);
    EXPECT_GT(red.object->health, 0);
    game.run(1);
    EXPECT_EQ(red.score.deaths, 1);
    EXPECT_EQ(red.lastDeath, DeathFlag::Drowned);
    env_Settings = {};
}

TEST(Words, QuotesGroupThem)
{
    // Runs of spaces make no empty words, quotes keep the space inside "Big Al" and are themselves
    // dropped, and an empty pair of quotes still counts as a word.
    EXPECT_EQ(str_SplitWords(" kick  \"Big Al\" \"\""), (std::vector<std::string>{"kick", "Big Al", ""}));
}

} // namespace
