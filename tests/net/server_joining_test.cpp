/*
 * Tests the way into a hosted game: choosing a team, answering the join request, sending the
 * world, taking and freeing seats, and keeping the banned out. A player gets a seat, asks to join,
 * is accepted or refused, and enters play when it says it is ready. The first tests use seats that
 * HostedGame makes directly. The ServerPeers tests run real endpoints over loopback, because bans
 * by address, dropped connections and the limits per address need them; there, waiting for the
 * network takes real time while the server's timers follow the scripted clock.
 */
#include "core/input/message_lines.h"
#include "core/settings/config.h"
#include "net/messages/object_messages.h"
#include "net/messages/player_messages.h"
#include "net/messages/session_messages.h"
#include "net/provider.h"
#include "net/server/bans.h"
#include "net/server/door.h"
#include "net/server/joining.h"
#include "net/server/records.h"
#include "net/server/seats.h"
#include "net/server/update.h"
#include "tests/support/game_files.h"
#include "tests/support/hosted_game.h"
#include "tests/support/owned_pages.h"
#include "tests/support/scripted.h"
#include "world/play_state.h"

#include <deque>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Sends the request and returns the oldest JoinAnswer still queued for the seat. The server has to
// answer at once, since at(0) throws on an empty queue, and an earlier answer that was not cleared
// would be returned in place of the new one.
JoinResult answerTo(PlayerSlot& seat, const to_server::JoinRequest& request = {})
{
    HostedGame::say(seat, request);
    return HostedGame::queued<to_client::JoinAnswer>(seat).at(0).result;
}

TEST(ServerTeams, PasswordsRequestsAndBalanceDecide)
{
    // Teams are numbered from 1, which leaves 0 free to mean that no team was given.
    constexpr int kRefused = 0;
    // One player is already on team 1 in each row, so with no password or usable request the
    // balance picks team 2. In the first row the newcomer has seat 2, hence 2 + 5 = 7. In the
    // last, teams 1 and 4 are open and 4 is the empty one; the request for team 2 is ignored
    // because that team is closed.
    const struct {
        const char* why;
        GameType type;
        int teams;
        std::array<FixedText<11>, 4> passwords;
        const char* given;
        int requested;
        int team;
    } cases[] = {
        {"alone: the seat plus 5", GameType::Flagmatch, 4, {}, "", 1, 7},
        {"all together", GameType::Cooperative, 2, {"a", "b"}, "b", 2, 1},
        {"the smaller team", GameType::TeamDeathmatch, 2, {}, "", 0, 2},
        {"the requested team", GameType::TeamDeathmatch, 2, {}, "", 1, 1},
        {"a request for a team that does not play", GameType::CaptureTheFlag, 4, {}, "", 3, 2},
        {"a matching password", GameType::Flagball, 4, {"a", "b", "c", "d"}, "c", 1, 3},
        {"case counts", GameType::Flagball, 4, {"a", "b", "c", "d"}, "C", 0, kRefused},
        {"both closed", GameType::TeamDeathmatch, 2, {"a", "b"}, "", 1, kRefused},
        {"the one open team", GameType::TeamDeathmatch, 2, {"", "b"}, "", 2, 1},
        {"the smallest of the open teams", GameType::Flagball, 4, {"", "b", "c", ""}, "", 2, 4},
    };
    for (const auto& [why, type, teams, passwords, given, requested, team] : cases) {
        HostedGame game(type);
        game_Settings.teamCount = teams;
        game.start();
        game.enter(1);
        // Set after the first player has entered, as that player gives no password and could be
        // refused otherwise.
        game_Settings.teamPasswords = passwords;
        const PlayerSlot& seat = game.connect(given, requested);
        EXPECT_EQ(seat.teamAccepted ? seat.team : kRefused, team) << why;
    }
}

TEST(ServerJoin, RefusalsComeInTheirOrder)
{
    // Rows combine several faults and expect the one that is tested first: protocol, then version,
    // squad password, closed game and last the ban. Version 0 is older and 2 is newer than the
    // host's, but a compatibility mismatch answers OlderVersion even for version 2.
    const struct {
        to_server::JoinRequest request;
        bool wrongPassword;
        bool locked;
        bool banned;
        JoinResult result;
    } cases[] = {
        {{}, false, false, false, JoinResult::Accepted},
        {{.protocol = 0, .version = 2}, true, true, true, JoinResult::Incompatible},
        {{.version = 0}, false, false, false, JoinResult::OlderVersion},
        {{.version = 2}, true, false, true, JoinResult::NewerVersion},
        {{.compatibilityA = 0}, false, false, true, JoinResult::OlderVersion},
        {{.version = 2, .compatibilityB = 0}, false, false, false, JoinResult::OlderVersion},
        {{}, true, true, true, JoinResult::WrongSquadPassword},
        {{}, false, true, true, JoinResult::GameClosed},
        {{}, false, false, true, JoinResult::Banned},
    };
    for (const auto& [request, wrongPassword, locked, banned, result] : cases) {
        // Both variants hold the same address and differ in the case of the name, so the name
        // decides here and its case counts.
        writeFile("banned.txt", banned ? "10.0.0.1 \"NULL ptr\"\n" : "10.0.0.1 \"null ptr\"\n");
        HostedGame game(GameType::TeamDeathmatch);
        game_Settings.teamPasswords = {"blue", "red"};
        game.start();
        server_State.locked = locked;
        PlayerSlot& seat = game.connect(wrongPassword ? "green" : "red");
        EXPECT_EQ(answerTo(seat, request), result);
        // A refused seat is marked for dismissal together with the answer.
        EXPECT_EQ(seat.dismissed, result != JoinResult::Accepted);
    }
}

TEST(ServerJoin, TheCheckCannotBeSkippedOrTriedAgain)
{
    HostedGame game;
    game.start();
    PlayerSlot& witness = game.enter();
    PlayerSlot& intruder = game.connect();
    // Sends what an accepted player might send. The seat must stay in AwaitingJoin, and the empty
    // queue of the witness shows that nothing was passed on.
    const auto pushIn = [&] {
        game.clearQueues();
        game.say(intruder, to_server::GameOver{});
        game.say(intruder, to_server::MissionInfoRequest{});
        game.say(intruder, to_server::Ready{});
        game.say(intruder, to_server::Stance{170});
        EXPECT_EQ(intruder.state, SeatState::AwaitingJoin);
        EXPECT_TRUE(witness.connection.pending.empty());
    };
    pushIn();

    server_State.locked = true;
    EXPECT_EQ(answerTo(intruder), JoinResult::GameClosed);
    // The reason for the refusal is gone now, but the seat has had its answer. A second request
    // must not be judged afresh, so the same attempts fail again.
    server_State.locked = false;
    game.say(intruder, to_server::JoinRequest{});
    pushIn();
}

TEST(ServerJoin, APlayerInPlayEntersAgainOnlyThroughAWholeReload)
{
    HostedGame game;
    game.start();
    PlayerSlot& player = game.enter();
    WorldObject& character = *player.object;
    // Puts the character on a spot and a holdWord that a new entry would overwrite, so that
    // expectUnplaced can tell whether the player was placed again.
    const auto moveAway = [&] {
        character.pose.position = {fixed_FromUnits(77), fixed_FromUnits(-33), 0};
        character.holdWord = 0;
        game.clearQueues();
    };
    const auto expectUnplaced = [&](const char* why) {
        EXPECT_EQ(character.pose.position.x, fixed_FromUnits(77)) << why;
        EXPECT_EQ(character.holdWord, 0) << why;
        EXPECT_TRUE(game.queued<to_client::PlacePlayer>(player).empty()) << why;
    };
    // Asks for one part of the world, says it is ready while that part is sent (which changes nothing), then is
    // served until the seat is idle again.
    const auto load = [&](const auto& request, SeatState during, const char* why) {
        game.say(player, request);
        EXPECT_EQ(player.state, during) << why;
        game.say(player, to_server::Ready{});
        EXPECT_EQ(player.state, during) << why;
        expectUnplaced(why);
        // Queues are emptied at each step because sending waits while they are full. The limit of
        // 100 steps turns a transfer that never ends into a failure instead of a hang.
        for (int steps = 0; player.state == during && steps < 100; ++steps) {
            game.clearQueues();
            server_ServeJoiningPlayer(player);
        }
        EXPECT_EQ(player.state, SeatState::Idle) << why;
    };

    moveAway();
    game.say(player, to_server::GameOver{});
    game.say(player, to_server::Ready{});
    EXPECT_EQ(player.state, SeatState::InGame) << "the game goes on";
    expectUnplaced("saying the game is over while it goes on");

    // A reload goes from InGame through SendingMission to Idle, then through SendingObjects to
    // Idle. Ready counts after both parts and has no effect during either.
    load(to_server::MissionInfoRequest{}, SeatState::SendingMission, "ready while the mission is sent");
    load(to_server::ObjectStateRequest{}, SeatState::SendingObjects, "ready while the world is sent");
    // Cleared so that the one PlacePlayer expected below must come from this Ready.
    game.clearQueues();
    game.say(player, to_server::Ready{});
    EXPECT_EQ(player.state, SeatState::InGame);
    EXPECT_EQ(character.holdWord, kSpawnProtectionPumps) << "a whole reload enters the player anew";
    EXPECT_EQ(game.queued<to_client::PlacePlayer>(player).size(), 1u);

    // The same message was ignored further up; the difference is the host's own gameOver flag, not
    // the client's word.
    gameloop_State.gameOver = true;
    game.say(player, to_server::GameOver{});
    EXPECT_EQ(player.state, SeatState::GameOver) << "once the host has ended the game";
}

TEST(ServerJoin, TheLongestFreeSeatIsTakenAndALeaverIsForgotten)
{
    HostedGame game;
    // Four seats, with the host in 0, leave 1 to 3 for players.
    game_Settings.maxPlayers = 4;
    game.start();
    PlayerSlot& first = game.enter();
    PlayerSlot& second = game.enter();
    // Lets some time pass before seat 1 is given up, so that seat 3 has clearly been free for
    // longer.
    game.run(10);
    game.say(second, to_server::Mute{first.index, to_server::MuteFlag::Chat});
    // Kept from before the removal, which gives the character's object back.
    const int character = obj_IndexOf(first.object);
    PlayerRemovedCB(first.networkId);

    EXPECT_FALSE(obj_AtIndex(character)->inUse());
    EXPECT_EQ(game.queued<to_client::RemoveObject>(second).at(0).object, character);
    // The mute was set against seat 1. If it stayed, the next player in that seat would be muted
    // without cause.
    EXPECT_FALSE(second.mutes[1].any());
    // Seat 3 has been free since the start and seat 1 only just now, so 3 goes first although 1 is
    // the lower number. With both taken, player 999 finds no seat.
    EXPECT_EQ(game.connect().index, 3);
    EXPECT_EQ(game.connect().index, 1);
    server_PlayerAddedCB(999, {});
    EXPECT_FALSE(server_FindPlayerById(999));
}

TEST(ServerSeats, AFreeSeatKeepsNoRoomForMessagesInMemory)
{
    HostedGame game;
    game.start();
    ASSERT_TRUE(game.enter(1).inUse);
    // The size of a message queue at its limit. A free seat has to stay below a quarter of it,
    // which leaves room for its ordinary fields but not for a reserved queue.
    const std::size_t fullQueue = kMaxPendingMessages * sizeof(NetMessage);
    for (const PlayerSlot& seat : server_Seats()) {
        if (!seat.inUse) {
            EXPECT_LT(ownedBytes(&seat, sizeof seat), fullQueue / 4) << "seat " << seat.index;
        }
    }
}

TEST(ServerJoin, TheWorldIsSentWholeAndWaitsForASlowClient)
{
    HostedGame game;
    for (int i = 0; i < 19; ++i)
        game.add(HostedGame::kTargetId, i);
    for (int i = 0; i < 6; ++i)
        game.add(6095, i);
    // Leaves a gap in the store: 19 targets become 18, and the transfer must step over the empty
    // place without stopping there.
    obj_Delete(&obj_Store.items[3]);
    game.start();
    PlayerSlot& seat = game.connect();
    answerTo(seat);
    game.say(seat, to_server::ObjectStateRequest{});
    // Nothing empties the queue during these 20 steps, so the server has to hold back and not pile
    // up the world. The totals further down are whole although the next clearQueues throws these
    // two messages away, so neither carries a piece of it.
    for (int i = 0; i < 20; ++i)
        server_ServeJoiningPlayer(seat);
    EXPECT_EQ(seat.connection.pending.size(), 2u);

    std::size_t items = 0, characters = 0, markers = 0;
    for (int steps = 0; seat.state == SeatState::SendingObjects && steps < 50; ++steps) {
        game.clearQueues();
        server_ServeJoiningPlayer(seat);
        items += game.queued<to_client::CreateItem>(seat).size();
        characters += game.queued<to_client::CreateCharacter>(seat).size();
        // Markers travel several to a message, so the records are counted and not the messages.
        for (const auto& message : game.queued<to_client::Markers>(seat))
            markers += message.records.size();
    }
    EXPECT_EQ(items, 18u);
    EXPECT_EQ(characters, 2u); // The dedicated host has a hidden one.
    EXPECT_EQ(markers, 6u);
    // The queue is emptied at the start of a step, so what the last step sent is still there to be
    // found.
    EXPECT_EQ(game.queued<to_client::ObjectTransferComplete>(seat).size(), 1u);
}

// With real peers, since only they have addresses and can be dropped.
class ServerPeers : public testing::Test {
protected:
    ServerPeers()
    {
        platform::confineSocketsToLoopback();
        // Port 0 lets the system choose a free port. The temporary socket is gone by the end of
        // the statement, so the host can then open that number itself.
        config_Values.mpServerGamePort = config_Values.mpGamePort = platform::UdpSocket::open(0).port();
        EXPECT_TRUE(net_SetupMode(NetworkMode::Internet, "", {}, "127.0.0.1"));
        EXPECT_TRUE(net_HostSession("Test", kMaxSeats, "", {}));
        EXPECT_TRUE(net_CreatePlayer("Host", true, {}));
        game.start();
    }

    // Runs before the members are destroyed, so the network is closed while game and the peers
    // still exist.
    ~ServerPeers() override { net_Close(); }

    template <typename Condition>
    static bool serveUntil(Condition condition)
    {
        // Tests the condition before pumping, so something already true costs no wait. The sleeps
        // are in real time, which gives the sockets at least three seconds in all before the wait
        // fails.
        for (int tries = 0; tries < 3000; ++tries) {
            if (condition())
                return true;
            server_PumpPackets();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // A peer whose player has been introduced to the host, and its id.
    std::pair<pellix::Endpoint*, pellix::PlayerId> knock(const std::string& name, std::string_view squadPassword = "")
    {
        // Returns once the host's provider has counted the new player, which does not promise a
        // seat: a banned peer gets this far too. arrive waits for the seat as well.
        pellix::Endpoint& peer = peers.emplace_back(kGameGuid);
        peer.setPorts(0, net_GetRecvPort());
        peer.open("127.0.0.1");
        std::vector<pellix::Session> found;
        EXPECT_TRUE(serveUntil([&] { return !(found = peer.findSessions()).empty(); }));
        EXPECT_TRUE(serveUntil([&] { return peer.join(found.at(0).id, "") == pellix::JoinResult::Joined; }));
        ByteWriter block;
        block.text(squadPassword, 12);
        block.padTo(kJoinBlockSize);
        // Read before createPlayer, so the wait below cannot miss the increase.
        const std::uint32_t before = net_Provider.playersJoined;
        const pellix::PlayerId id = peer.createPlayer({name, block.take()}).value();
        EXPECT_TRUE(serveUntil([&] { return net_Provider.playersJoined > before; }));
        return {&peer, id};
    }

    PlayerSlot& arrive(const std::string& name, std::string_view squadPassword = "")
    {
        // Needs a peer that the server is willing to seat. After a failed wait the dereference
        // below would have nothing to point to.
        const pellix::PlayerId id = knock(name, squadPassword).second;
        EXPECT_TRUE(serveUntil([&] { return server_FindPlayerById(id); }));
        return *server_FindPlayerById(id);
    }

    // Over the network, as a client asks; Pending when no answer comes.
    static JoinResult askToJoin(pellix::Endpoint& peer)
    {
        // Static, so shared by all calls, and therefore reset at the start of each one. They play
        // the client's two directions: toHost packs the request, fromHost unpacks what comes back.
        static NetConnection toHost, fromHost;
        net_InitConnection(toHost);
        net_InitConnection(fromHost);
        net_QueueMessage(toHost, to_server::JoinRequest{}, kReliable);
        net_Flush(toHost, [&peer](ByteSpan packet) { peer.send(pellix::kHostId, packet); });
        JoinResult result = JoinResult::Pending;
        serveUntil([&] {
            // Takes in all that has arrived, since other messages may come before the answer;
            // anything but a JoinAnswer is skipped.
            while (const std::optional<pellix::Message> message = peer.nextMessage())
                net_ProcessPacket(fromHost, message->data, [&](std::uint8_t type, ByteSpan payload) {
                    if (ToClient(type) == ToClient::JoinAnswer)
                        result = net_Decode<to_client::JoinAnswer>(payload).value().result;
                });
            return result != JoinResult::Pending;
        });
        return result;
    }

    HostedGame game;
    // A deque, because adding at its end leaves earlier elements where they are, and knock hands
    // out pointers to them.
    std::deque<pellix::Endpoint> peers;
};

TEST_F(ServerPeers, ABanOutlastsTheServerAndAHostileNameCannotForgeALine)
{
    // Written as it stands, the quote and the line break would end the entry and begin another one
    // for 1.2.3.4. Each such character becomes an underscore in the file, which keeps the ban on
    // one line.
    PlayerSlot& villain = arrive("a\"\n1.2.3.4 \"b");
    EXPECT_EQ(answerTo(villain), JoinResult::Accepted);
    server_BanPlayer(villain.index);
    EXPECT_EQ(readTextFile("banned.txt"), "           127.0.0.1   \"a__1.2.3.4 _b\"\n");
    game.run(200);
    EXPECT_FALSE(villain.inUse);

    // Starting anew makes the server rely on the file. The next peer has another name but the same
    // address, so the address alone has to match.
    game.start();
    const auto [peer, id] = knock("Disguised");
    EXPECT_EQ(askToJoin(*peer), JoinResult::Banned);
    EXPECT_FALSE(server_FindPlayerById(id)) << "a banned address takes no seat";
}

// Each part of an address is plain arithmetic: 383 is 127 carrying one into the next part, and so on.
TEST_F(ServerPeers, AnAddressInTheBanFileCarriesOverLargeParts)
{
    writeFile("banned.txt", "383.255.255.0\n");
    game.start();
    EXPECT_EQ(askToJoin(*knock("Anyone").first), JoinResult::Banned);
}

TEST_F(ServerPeers, TheKickedTheSilentAndTheOverflowedAreDropped)
{
    // Brings a peer all the way into play. Each one is accepted before the next arrives, because a
    // seat still waiting for its join request is taken over by a later peer from the same address.
    const auto player = [&](const char* name) -> PlayerSlot& {
        PlayerSlot& seat = arrive(name);
        answerTo(seat);
        game.say(seat, to_server::Ready{});
        return seat;
    };
    PlayerSlot& kicked = player("Kicked");
    PlayerSlot& overflowed = player("Overflowed");
    PlayerSlot& honest = player("Honest");
    // Arrives last and never asks to join, so no later peer takes its seat and just the time limit
    // can remove it.
    PlayerSlot& silent = arrive("Silent");

    server_KickPlayer(kicked.index);
    EXPECT_EQ(game.queued<to_client::Kicked>(kicked).size(), 1u);
    // A kicked player keeps its seat for a while, but what it says no longer reaches anybody.
    game.say(kicked, to_server::Chat{ChatChannel::All, "still here"});
    EXPECT_TRUE(game.queued<to_client::Chat>(honest).empty());
    // Each request asks for an answer and none is sent off in between, so the seat's own queue
    // fills past its limit.
    for (int i = 0; i < 300; ++i)
        game.say(overflowed, to_server::TeamListRequest{});

    // 200 pumps are enough to drop the kicked and the overflowed but not the silent one, which has
    // gone after 600.
    game.run(200);
    EXPECT_FALSE(kicked.inUse);
    EXPECT_FALSE(overflowed.inUse);
    EXPECT_TRUE(silent.inUse);
    game.run(400);
    EXPECT_FALSE(silent.inUse) << "a seat waits for its join request a few seconds";
    EXPECT_TRUE(honest.inGame());
}

TEST_F(ServerPeers, APeerIsNobodyUntilItsJoinIsAcceptedAndWaitsInOneSeatPerAddress)
{
    PlayerSlot& witness = arrive("Witness");
    answerTo(witness);
    game.say(witness, to_server::Ready{});
    game.clearQueues();

    const pellix::PlayerId first = knock("Squatter").second;
    const pellix::PlayerId second = knock("Squatter").second;
    // knock returns when the provider has the player, and the seat may follow a little later, so
    // the wait is needed before looking at either id.
    EXPECT_TRUE(serveUntil([&] { return server_FindPlayerById(second); }));
    EXPECT_FALSE(server_FindPlayerById(first)) << "a later peer from the same address takes the waiting seat";
    PlayerSlot& waiting = *server_FindPlayerById(second);
    EXPECT_FALSE(waiting.object);
    // A waiting peer is shown to others as a free seat and is not counted as a player, so it can
    // come and go without a notice.
    EXPECT_EQ(server_BuildRosterRow(waiting, kWholeRosterRow).given, RosterField::SeatFree);
    EXPECT_EQ(std::ranges::count_if(server_Seats(), server_IsPlayer), 2) << "the host and the witness";
    PlayerRemovedCB(second);
    EXPECT_TRUE(game.queued<to_client::PlayerNotice>(witness).empty()) << "no join or leave that did not happen";

    PlayerSlot& newcomer = arrive("Newcomer");
    EXPECT_TRUE(game.queued<to_client::PlayerNotice>(witness).empty());
    // Acceptance is the moment at which the character is made and the others are told of the
    // newcomer.
    answerTo(newcomer);
    EXPECT_TRUE(newcomer.object);
    EXPECT_EQ(game.queued<to_client::PlayerNotice>(witness).at(0).name.view(), "Newcomer");
}

TEST_F(ServerPeers, ALaterArrivalGetsADistinctNameThatIsTheOneBanned)
{
    // Names are compared without regard to case, and the first free number from 2 up is added.
    // "ben" becomes "ben3" because "BEN2" already holds 2, and "ben2" becomes "ben22". Names have
    // at most 15 characters, so in the last row the digit replaces the final letter.
    const struct {
        const char* wanted;
        const char* given;
    } cases[] = {
        {"Ben", "Ben"},
        {"BEN", "BEN2"},
        {"ben", "ben3"},
        {"ben2", "ben22"},
        {"Fifteen_letters", "Fifteen_letters"},
        {"fifteen_LETTERS", "fifteen_LETTER2"},
    };
    std::vector<PlayerSlot*> players;
    for (const auto& [wanted, given] : cases) {
        PlayerSlot& seat = arrive(wanted);
        EXPECT_EQ(answerTo(seat), JoinResult::Accepted) << wanted;
        EXPECT_EQ(seat.name.view(), given);
        EXPECT_EQ(seat.object->name.view(), given);
        players.push_back(&seat);
    }
    // The second player asked for "BEN" and was given "BEN2"; the ban has to record the given
    // name.
    server_BanPlayer(players[1]->index);
    EXPECT_EQ(readTextFile("banned.txt"), "           127.0.0.1   \"BEN2\"\n");
}

TEST_F(ServerPeers, WrongSquadPasswordsFromOneAddressAreAnsweredLaterEachTime)
{
    net_Session.gameType = GameType::TeamDeathmatch;
    game_Settings.teamPasswords = {"blue", "red"};
    msg_ClearAll();
    // Makes a wrong guess and checks the hold to the millisecond: no answer after wait - 1, an
    // answer one later. Held answers go out from server_WatchTheDoor, so it is called after each
    // step of the clock.
    const auto guessAfter = [&](std::uint32_t wait) {
        PlayerSlot& guesser = arrive("Guesser", "green");
        game.clearQueues();
        game.say(guesser, to_server::JoinRequest{});
        if (wait > 0) {
            scripted::advance(wait - 1);
            server_WatchTheDoor();
            EXPECT_TRUE(game.queued<to_client::JoinAnswer>(guesser).empty()) << "held for " << wait;
            scripted::advance(1);
            server_WatchTheDoor();
        }
        EXPECT_EQ(game.queued<to_client::JoinAnswer>(guesser).at(0).result, JoinResult::WrongSquadPassword) << wait;
    };
    // The first wrong guess is answered at once, the second after a second, and the wait then
    // doubles with each further one.
    for (const std::uint32_t wait : {0u, 1000u, 2000u, 4000u})
        guessAfter(wait);
    const auto saysSlowed = [](const MessageLine& line) {
        return line.text.view().find("127.0.0.1 now wait") != std::string_view::npos;
    };
    // Three of the four guesses were held, but the host is told once for the whole run of them.
    EXPECT_EQ(std::ranges::count_if(msg_Lists.messageHistory, saysSlowed), 1);

    // One millisecond over five minutes. The address is then treated as new, so the waits start
    // from nothing and the host is told a second time.
    scripted::advance(5 * 60000 + 1);
    guessAfter(0);
    guessAfter(1000);
    EXPECT_EQ(std::ranges::count_if(msg_Lists.messageHistory, saysSlowed), 2) << "forgotten after some minutes";

    // As long as the next hold would be after two wrong guesses. With that time past, the right
    // password gets its answer at once, as answerTo requires.
    scripted::advance(2000);
    EXPECT_EQ(answerTo(arrive("Guesser", "red")), JoinResult::Accepted);
    // An accepted password wipes the count, so the next wrong guess is again answered without a
    // wait.
    guessAfter(0);
    guessAfter(1000);
}

} // namespace
