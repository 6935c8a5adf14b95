/*
 * Checks the connection layer from the bytes of a packet up to delivery over a line that loses,
 * doubles and reorders. Two connections are joined by hand: flush takes a packet out of one,
 * receive feeds it to the other, and acknowledgements travel back the same way. Nothing passes
 * between them unless a test carries it, so each loss or delay is under its control. The last test
 * covers the loop that reads waiting packets within one frame.
 */
#include "net/connection.h"
#include "net/transport.h"
#include "tests/support/bytes.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <random>

namespace {

class Connection : public testing::Test {
protected:
    // Returns the packet the connection wants to send, or nothing if it has none. Each call is a
    // new packet with the next number, and it repeats the messages that are still due.
    static Bytes flush(NetConnection& connection)
    {
        Bytes sent;
        net_Flush(connection, [&](ByteSpan packet) { sent.assign(packet.begin(), packet.end()); });
        return sent;
    }

    // The types of the messages handled.
    static std::vector<int> receive(NetConnection& connection, const Bytes& packet)
    {
        std::vector<int> types;
        net_ProcessPacket(connection, packet, [&](std::uint8_t type, ByteSpan) { types.push_back(type); });
        return types;
    }

    NetConnection sender;
    NetConnection receiver;
};

} // namespace

TEST_F(Connection, PacketsHaveTheirWireForm)
{
    net_QueueMessage(sender, 7, kSendOnce, {});
    net_QueueMessage(sender, 8, kReliable, hex("AA BB"));
    // Sent twice and then dropped, acknowledged or not. It is in the first two packets below and
    // missing from the third.
    net_QueueMessage(sender, 9, {false, 2}, Bytes(256));
    // The flag byte comes first, then the type. The reliable message has a one-byte length and a
    // two-byte number of its own; the 256-byte payload needs two length bytes, low byte first.
    const Bytes reliable = hex("A0 08 02 0200 AA BB");
    const Bytes large = hex("40 09 0001") + Bytes(256);
    EXPECT_EQ(flush(sender), hex("01000000 00000000 00 07") + reliable + large);
    EXPECT_EQ(flush(sender), hex("02000000 00000000") + reliable + large);

    const Bytes third = flush(sender);
    EXPECT_EQ(third, hex("03000000 00000000") + reliable);
    EXPECT_EQ(receive(receiver, third), std::vector{8});
    // The receiver has no message queued, but it owes an answer: its own packet 1, acknowledging
    // packet 3. Once that arrives, the sender has nothing left to repeat.
    const Bytes acknowledgement = flush(receiver);
    EXPECT_EQ(acknowledgement, hex("01000000 03000000"));
    receive(sender, acknowledgement);
    EXPECT_EQ(flush(sender), Bytes());
}

TEST_F(Connection, DamageEndsThePacket)
{
    // Type 5 is handled before the damage and stays handled; the type 7 at the end of the same
    // packet is never reached.
    EXPECT_EQ(receive(receiver, hex("01000000 00000000 0005 80 06 09 0000 0007")), std::vector{5});
    // 81 02 is 0x0281, or 641 bytes. That message is passed over, but its length is still good, so
    // reading goes on with type 7 after it.
    EXPECT_EQ(receive(receiver, hex("02000000 00000000 40 06 8102") + Bytes(641) + hex("0007")), std::vector{7});
    // Seven bytes are one short of the eight-byte header.
    EXPECT_TRUE(receive(receiver, hex("03000000 000000")).empty());
}

TEST_F(Connection, UnreliableMessagesMakeWayAndOnlyReliableOnesOverflow)
{
    net_QueueMessage(sender, 1, {true, 5}, {});
    for (int i = 0; i < 256; ++i)
        EXPECT_TRUE(net_QueueMessage(sender, 2, kReliable, {}));
    // With the queue full of reliable messages, a send-once message is simply turned away, and the
    // connection goes on working.
    EXPECT_FALSE(net_QueueMessage(sender, 3, kSendOnce, {}));
    EXPECT_EQ(std::ranges::count(receive(receiver, flush(sender)), 2), 255);

    // A reliable message cannot be dropped without breaking the promised order, so this refusal
    // ends the connection's sending altogether.
    EXPECT_FALSE(net_QueueMessage(sender, 3, kReliable, {}));
    EXPECT_EQ(flush(sender), Bytes());
}

TEST_F(Connection, ReliableMessagesArriveOnceAndInOrderOverABadLineAndPastTheWrap)
{
    // Message numbers take two bytes, so more than 65536 messages are needed to carry them past
    // the wrap.
    constexpr std::uint32_t kMessages = 70000;
    // A fixed seed gives the same losses on every run.
    std::minstd_rand random(1);
    const auto carry = [&](std::vector<Bytes>& line, const Bytes& packet) {
        line.insert(line.end(), random() % 3, packet); // Lost, sent or doubled.
        std::ranges::shuffle(line, random);
        // The half that arrives is rounded up: of five packets three arrive and two stay for a
        // later round, and a single packet arrives at once. Late packets therefore turn up after
        // newer ones.
        const std::vector<Bytes> arriving(line.begin() + line.size() / 2, line.end());
        line.resize(line.size() / 2);
        return arriving;
    };

    std::vector<Bytes> outward, homeward;
    std::vector<std::uint32_t> received;
    for (std::uint32_t next = 0, round = 0; received.size() < kMessages && round < kMessages; ++round) {
        // Stays below the 256 at which another reliable message would be refused. The limit on
        // rounds ends the loop should delivery ever stall.
        while (next < kMessages && sender.pending.size() < 200) {
            ByteWriter payload;
            payload.u32(next++);
            net_QueueMessage(sender, 1, kReliable, payload.written());
        }
        for (const Bytes& packet : carry(outward, flush(sender)))
            net_ProcessPacket(receiver, packet,
                              [&](std::uint8_t, ByteSpan p) { received.push_back(ByteReader(p).u32()); });
        for (const Bytes& packet : carry(homeward, flush(receiver)))
            receive(sender, packet);
    }
    std::vector<std::uint32_t> expected(kMessages);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(received, expected);
}

// A peer that never stops sending still lets the frame go on; what it sent waits for the next frame.
TEST(PacketReading, EndsTheFrameOnAFloodAndLeavesTheRest)
{
    const Bytes packet(kPacketHeaderSize);
    // Three frames' worth, so one call must leave exactly two of them waiting.
    int waiting = 3 * kMostPacketsPerFrame;
    const auto flood = [&]() -> std::optional<NetDatagram> {
        if (waiting == 0)
            return std::nullopt;
        --waiting;
        return NetDatagram{7, packet};
    };
    int applied = 0;
    const auto apply = [&](const NetDatagram& datagram) { applied += datagram.sender == 7; };
    EXPECT_EQ(net_ReadPackets(flood, apply), kMostPacketsPerFrame);
    EXPECT_EQ(applied, kMostPacketsPerFrame);
    EXPECT_EQ(waiting, 2 * kMostPacketsPerFrame);

    waiting = 5;
    EXPECT_EQ(net_ReadPackets(flood, apply), 5);
    EXPECT_EQ(net_ReadPackets(flood, apply), 0);
}
