#include "platform/pellix/datagram.h"
#include "tests/support/bytes.h"

#include <gtest/gtest.h>

namespace {

using namespace pellix;

constexpr Guid kGame = {1};
std::uint32_t now = 0;

std::uint32_t testClock()
{
    return now;
}

class Pellix : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.open("127.0.0.1"));
        ASSERT_TRUE(host.host({.name = "Island", .maxPlayers = 2, .userWords = {7}}, "secret"));
    }

    std::vector<Session> search(Endpoint& client)
    {
        client.setPorts(host.port(), host.port()); // Taken, so the client must fall back.
        EXPECT_TRUE(client.open("255.255.255.255"));
        client.findSessions();
        host.serve();
        return client.findSessions();
    }

    JoinResult join(Endpoint& client, std::string_view password)
    {
        const Guid session = search(client).at(0).id;
        EXPECT_EQ(client.join(session, password), JoinResult::Connecting);
        host.serve();
        return client.join(session, password);
    }

    PlayerId enter(Endpoint& client)
    {
        EXPECT_EQ(join(client, "secret"), JoinResult::Joined);
        const PlayerId id = client.createPlayer({"Ada", hex("01 02")}).value();
        const Message notice = host.nextMessage().value();
        EXPECT_EQ(notice.kind, Message::Kind::PlayerAdded);
        EXPECT_EQ(notice.player, id);
        return id;
    }

    Endpoint host{kGame, testClock};
    Endpoint guest{kGame, testClock};
};

} // namespace

TEST_F(Pellix, OnlyTheSameGameFindsASession)
{
    const Session session = search(guest).at(0);
    EXPECT_EQ(session.name, "Island");
    EXPECT_TRUE(session.passwordRequired);
    EXPECT_EQ(session.players, 1u);
    EXPECT_EQ(session.userWords[0], 7u);

    Endpoint otherGame({2}, testClock);
    EXPECT_TRUE(search(otherGame).empty());
    EXPECT_FALSE(guest.host({}, ""));
}

TEST_F(Pellix, TheHostChecksPasswordAndRoomAndThenCarriesData)
{
    EXPECT_EQ(join(guest, "guess"), JoinResult::WrongPassword);
    const PlayerId id = enter(guest);
    EXPECT_EQ(host.player(id)->name, "Ada");
    EXPECT_EQ(host.player(id)->description, hex("01 02"));

    Endpoint late(kGame, testClock);
    EXPECT_EQ(join(late, "secret"), JoinResult::Full);

    guest.send(kHostId, hex("AA"));
    const Message message = host.nextMessage().value();
    EXPECT_EQ(message.player, id);
    EXPECT_EQ(message.data, hex("AA"));
    host.send(id, hex("BB"));
    EXPECT_EQ(guest.nextMessage().value().data, hex("BB"));
}

TEST_F(Pellix, APlayerCannotBeImpersonatedWithoutItsToken)
{
    const platform::NetAddress address = host.addressOf(enter(guest)).value();
    host.take(address, encode({.kind = Datagram::Kind::Data, .data = hex("AA")}));
    host.take(address, encode({.kind = Datagram::Kind::Leave}));
    host.take(address, hex("00 01 02"));
    EXPECT_FALSE(host.nextMessage());
    EXPECT_EQ(host.unknownDatagrams(), 1u);
}

TEST_F(Pellix, AServedPeerStaysAndASilentOrDroppedOneGoes)
{
    const PlayerId id = enter(guest);
    for (int step = 0; step < 10; ++step) {
        now += kSilenceLimitMilliseconds / 4;
        EXPECT_FALSE(guest.nextMessage());
        EXPECT_FALSE(host.nextMessage());
    }
    now += kSilenceLimitMilliseconds + 1;
    const Message notice = host.nextMessage().value();
    EXPECT_EQ(notice.kind, Message::Kind::PlayerRemoved);
    EXPECT_EQ(notice.player, id);

    host.dropPlayer(enter(guest));
    EXPECT_EQ(host.nextMessage().value().kind, Message::Kind::PlayerRemoved);
    EXPECT_EQ(guest.nextMessage().value().kind, Message::Kind::HostLost);
}

namespace {

// What strangers send, laid out as the library's own datagrams.
Bytes joinRequest(const Guid& session, std::uint64_t nonce)
{
    return encode({.kind = Datagram::Kind::Join, .id = session, .nonce = nonce, .password = "secret"});
}

const Bytes kQuery = encode({.kind = Datagram::Kind::Query, .id = kGame});

// The datagrams of that kind waiting at the socket, all of which are read.
int countWaiting(const platform::UdpSocket& socket, Datagram::Kind kind)
{
    std::array<std::byte, 2 * kLargestData> buffer;
    int count = 0;
    while (const std::optional<platform::UdpSocket::Datagram> datagram = socket.receive(buffer)) {
        const std::optional<Datagram> decoded = decode(datagram->bytes);
        count += decoded && decoded->kind == kind;
    }
    return count;
}

platform::NetAddress strangerNumbered(int n)
{
    return {platform::kLoopback + 1 + platform::Ipv4(n), 40000};
}

} // namespace

TEST_F(Pellix, HalfJoinedPeersAreBoundedInAllAndFewPerAddress)
{
    const Guid session = search(guest).at(0).id;
    const auto knock = [&](platform::NetAddress from, int requests) {
        for (int nonce = 1; nonce <= requests; ++nonce)
            host.take(from, joinRequest(session, std::uint64_t(nonce)));
    };

    // However many addresses ask, the host keeps no more half joined peers than before.
    for (int n = 0; n < 100; ++n)
        knock(strangerNumbered(n), int(Endpoint::kMostHalfJoinedPerAddress));
    EXPECT_EQ(join(guest, "secret"), JoinResult::Full);

    // Unless they come in, they are forgotten; and a few addresses asking again and again, each no faster than a
    // stranger may, leave room for the next.
    now += kSilenceLimitMilliseconds;
    host.serve();
    for (int n = 0; n < 3; ++n)
        knock(strangerNumbered(n), int(Endpoint::kStrangerBurst) - 1);
    enter(guest);
}

TEST_F(Pellix, AnAddressIsAnsweredOnlyForItsShareOfHalfJoinedPeers)
{
    const Guid session = search(guest).at(0).id;
    const platform::UdpSocket stranger = platform::UdpSocket::open(0);
    const platform::NetAddress hostAddress{platform::kLoopback, host.port()};
    constexpr int kShare = int(Endpoint::kMostHalfJoinedPerAddress);

    for (int nonce = 1; nonce <= 3 * kShare; ++nonce)
        stranger.send(hostAddress, joinRequest(session, std::uint64_t(nonce)));
    host.serve();
    EXPECT_EQ(countWaiting(stranger, Datagram::Kind::JoinAnswer), kShare);

    // A client repeats its request until the answer reaches it, and the repeat is answered again.
    stranger.send(hostAddress, joinRequest(session, 1));
    stranger.send(hostAddress, joinRequest(session, 3 * kShare));
    host.serve();
    EXPECT_EQ(countWaiting(stranger, Datagram::Kind::JoinAnswer), 1);
}

TEST_F(Pellix, AStrangerIsHeardAFewTimesASecondAndAPlayerAlways)
{
    const PlayerId id = enter(guest);
    const platform::UdpSocket stranger = platform::UdpSocket::open(0); // On the player's address, another port.
    const platform::NetAddress hostAddress{platform::kLoopback, host.port()};
    const auto stream = [&](int rounds) {
        int heard = 0;
        for (int round = 0; round < rounds; ++round) {
            for (int i = 0; i < 20; ++i) {
                stranger.send(hostAddress, kQuery);
                guest.send(kHostId, hex("AA"));
            }
            host.serve();
            while (const std::optional<Message> message = host.nextMessage())
                heard += message->kind == Message::Kind::Data && message->player == id;
        }
        return heard;
    };

    now += Endpoint::kStrangerBurst * Endpoint::kStrangerMillisecondsPerDatagram; // Over what the search took.
    EXPECT_EQ(stream(10), 200);
    EXPECT_EQ(countWaiting(stranger, Datagram::Kind::Reply), int(Endpoint::kStrangerBurst));

    now += 1000;
    EXPECT_EQ(stream(5), 100);
    EXPECT_EQ(countWaiting(stranger, Datagram::Kind::Reply), int(1000 / Endpoint::kStrangerMillisecondsPerDatagram));

    // When more addresses speak than the host keeps count of, the newest take the places of the longest silent, so
    // that a crowd of them cannot shut out the next newcomer.
    for (int n = 0; n < 1000; ++n)
        host.take(strangerNumbered(n), kQuery);
    Endpoint late(kGame, testClock);
    EXPECT_EQ(search(late).size(), 1u);
}

// A peer that has arrived but is not yet anyone's player is heard at full rate: a stream from it may not fill the
// host's queue and push out what the other players send.
TEST_F(Pellix, OnePeerCannotCrowdTheOthersOutOfTheHostsQueue)
{
    ASSERT_TRUE(host.host({.name = "Island", .maxPlayers = 3}, "secret"));
    const PlayerId flooder = enter(guest);
    Endpoint player(kGame, testClock);
    const PlayerId id = enter(player);
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 100; ++i)
            guest.send(kHostId, hex("AA"));
        host.serve();
    }
    player.send(kHostId, hex("BB"));
    host.serve();
    int fromFlooder = 0;
    int fromPlayer = 0;
    while (const std::optional<Message> message = host.nextMessage()) {
        fromFlooder += message->player == flooder;
        fromPlayer += message->player == id;
    }
    EXPECT_EQ(fromPlayer, 1);
    EXPECT_GT(fromFlooder, 0);
}
