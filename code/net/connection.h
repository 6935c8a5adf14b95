#pragma once

// The messages between this process and one peer: queued, packed into packets, repeated until acknowledged, and handed
// to their handlers exactly once.
//
// Packet: u32 its number, u32 the number of the last packet received, then messages to the end.
// Message: u8 flags, u8 type, a length of one or two bytes unless it is 0, u16 id if numbered, the payload.

#include "core/base/function_ref.h"
#include "net/payload.h"
#include "world/session.h"

#include <vector>

constexpr std::size_t kMaxPendingMessages = 256;
constexpr std::size_t kMaxPacketSize = 8192;
constexpr std::size_t kPacketHeaderSize = 8; // A packet of just the header carries only the acknowledgement.

struct Delivery {
    static constexpr int kUntilAcknowledged = -1;

    bool numbered = false; // The receiver passes over repetitions of a numbered message.
    int repeatCount = 0;   // The number of packets it goes out in; 0 is as 1.
};

constexpr Delivery kSendOnce{};
constexpr Delivery kReliable{true, Delivery::kUntilAcknowledged};

// Numbered, and repeated in every packet for about that many pumps: five seconds unless told otherwise.
inline Delivery net_RepeatedFor(int pumps = 310)
{
    return {true, net_Session.updateRate > 0 ? pumps / net_Session.updateRate : 0};
}

struct NetMessage {
    std::uint8_t type = 0;
    std::uint16_t id = 0;
    Delivery delivery;
    std::uint32_t firstPacket = 0; // 0 until it has gone out.
    BoundedList<std::byte, kMaxPayload> payload;
};

// The messages that wait to go, at most kMaxPendingMessages. Room is taken as they come, so that a peer that is sent
// nothing, such as a free seat, holds none.
class PendingMessages {
public:
    // False when the list is full.
    bool add(const NetMessage& message)
    {
        if (full())
            return false;
        messages.push_back(message);
        return true;
    }

    void clear() { messages.clear(); }

    // Drops the messages from `first` on; for use with std::remove_if.
    void eraseFrom(const NetMessage* first)
    {
        messages.erase(messages.begin() + (first - messages.data()), messages.end());
    }

    std::size_t size() const { return messages.size(); }
    bool empty() const { return messages.empty(); }
    bool full() const { return messages.size() == kMaxPendingMessages; }

    NetMessage* begin() { return messages.data(); }
    NetMessage* end() { return messages.data() + messages.size(); }
    const NetMessage* begin() const { return messages.data(); }
    const NetMessage* end() const { return messages.data() + messages.size(); }

private:
    std::vector<NetMessage> messages;
};

struct NetConnection {
    using MessageIds = BoundedList<std::uint16_t, kMaxPendingMessages>;

    PendingMessages pending;
    bool overflowed = false; // A reliable message was lost; nothing is queued or sent any more.
    bool acknowledgementOwed = false;
    std::uint16_t lastMessageId = 0;
    std::uint32_t packetsSent = 0;
    std::uint32_t lastPacketReceived = 0;

    // A message is in every packet from its first until it is dropped, and packets are taken only in rising order. So
    // one that was seen before was also in the last packet, and nothing older needs remembering.
    MessageIds idsInLastPacket;
    MessageIds idsInThisPacket;
};

void net_InitConnection(NetConnection& connection);

// False when the message is refused: too long, or no room and nothing that may make way.
bool net_QueueMessage(NetConnection& connection, std::uint8_t type, Delivery delivery, ByteSpan payload);

template <typename Message>
bool net_QueueMessage(NetConnection& connection, const Message& message, Delivery delivery)
{
    const PayloadWriter writer(message);
    return writer.payload() && net_QueueMessage(connection, std::uint8_t(Message::kType), delivery, *writer.payload());
}

// Packs the next packet and hands it to `send`, unless there is nothing to say.
void net_Flush(NetConnection& connection, FunctionRef<void(ByteSpan packet)> send);

// False when the packet is dropped for being too short, late or repeated.
bool net_ProcessPacket(NetConnection& connection, ByteSpan packet,
                       FunctionRef<void(std::uint8_t type, ByteSpan payload)> handle);

struct NetTraffic {
    struct Counters {
        std::uint32_t bytesSent = 0;
        std::uint32_t bytesReceived = 0;
        std::uint32_t packetsSent = 0;
        std::uint32_t packetsReceived = 0;
    };
    Counters current;
    Counters lastPeriod;
};

void net_CountSent(NetTraffic& traffic, std::size_t bytes);
void net_CountReceived(NetTraffic& traffic, std::size_t bytes);
void net_SnapshotTraffic(NetTraffic& traffic);
void net_ClearTraffic(NetTraffic& traffic);
