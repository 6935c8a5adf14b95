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
