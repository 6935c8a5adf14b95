/*
 * Turns queued messages into numbered packets for one peer and turns that peer's packets back into
 * calls of a handler. Queued messages wait in a list whose order is kept; each flush packs from
 * its front, and a message leaves when its repeats run out, when the peer acknowledges a packet
 * that held it, or when it makes way for another. On arrival, stale packets are dropped, the
 * acknowledgement frees what got through, and the ids of the last two packets taken keep repeated
 * messages from the handler. A reliable message that finds no room marks the connection as
 * overflowed, which stops both queueing and sending until it is initialised again.
 */
#include "net/connection.h"

#include "world/session.h"

#include <algorithm>

namespace {

// The size is tested before a message is packed, not after, so the buffer needs room for one whole
// message beyond this.
constexpr std::size_t kFullPacket = 1024; // The message that passes this size is the packet's last.
constexpr std::uint16_t kLastMessageId = 32000;

// Bits of the flags byte. With neither length bit set, the message has no length field and no
// payload.
constexpr std::uint8_t kNumbered = 0x20;
constexpr std::uint8_t kTwoByteLength = 0x40;
constexpr std::uint8_t kOneByteLength = 0x80;

bool isReliable(const NetMessage& message)
{
    return message.delivery.repeatCount < 0;
}

// Gives up the unreliable message that has the fewest packets left to go.
bool makeRoom(NetConnection& connection)
{
    NetMessage* victim = nullptr;
    for (NetMessage& message : connection.pending) {
        // The strict comparison picks the oldest among equals: with counts 3, 1 and 1, the second
        // message goes.
        if (!isReliable(message) && (!victim || message.delivery.repeatCount < victim->delivery.repeatCount))
            victim = &message;
    }
    if (victim)
        connection.pending.eraseFrom(std::shift_left(victim, connection.pending.end(), 1));
    return victim != nullptr;
}

// The length takes no byte at 0, one up to 255 and two from 256. A numbered message of 300 bytes
// has flags 0x60 and takes 1 + 1 + 2 + 2 + 300 = 306 bytes.
void net_PackMessage(ByteWriter& out, const NetMessage& message)
{
    const std::size_t length = message.payload.size();
    const std::uint8_t lengthForm = length == 0 ? 0 : length <= UINT8_MAX ? kOneByteLength : kTwoByteLength;
    out.u8(lengthForm | (message.delivery.numbered ? kNumbered : 0));
    out.u8(message.type);
    if (lengthForm == kOneByteLength)
        out.u8(std::uint8_t(length));
    else if (lengthForm == kTwoByteLength)
        out.u16(std::uint16_t(length));
    if (message.delivery.numbered)
        out.u16(message.id);
    out.bytes({message.payload.begin(), length});
}

// For a message just packed. True when that was its last packet.
bool net_CountDownRepeat(const NetConnection& connection, NetMessage& message)
{
    // net_Flush raises packetsSent only after packing, so the packet being built is one further
    // on. Later repeats leave the first number as it is.
    if (message.firstPacket == 0)
        message.firstPacket = connection.packetsSent + 1;
    // Reliable messages are never counted down. A count of 3 goes out in three packets; 0 drops to
    // -1 and, like 1, is finished after one.
    return !isReliable(message) && --message.delivery.repeatCount <= 0;
}

// Compacts the list in place and keeps its order. The bytes ahead of a message can therefore only
// shrink, so one that fitted once fits in each later packet; the check for repeated ids depends on
// this. Messages that find the packet full stay without being counted down.
void packPending(NetConnection& connection, ByteWriter& out)
{
    NetMessage* kept = connection.pending.begin();
    for (NetMessage& message : connection.pending) {
        if (out.size() <= kFullPacket) {
            net_PackMessage(out, message);
            if (net_CountDownRepeat(connection, message))
                continue;
        }
        *kept++ = message;
    }
    connection.pending.eraseFrom(kept);
}

// A message sits in each packet from its first on, so any later packet that arrived proves it
// arrived. One first sent in packet 7 is freed by an acknowledgement of 9, but not of 6. This also
// ends the repeats of unreliable messages early.
void net_FreeAcked(NetConnection& connection, std::uint32_t packetNumber)
{
    const auto arrived = [&](const NetMessage& m) { return m.firstPacket != 0 && m.firstPacket <= packetNumber; };
    connection.pending.eraseFrom(std::remove_if(connection.pending.begin(), connection.pending.end(), arrived));
}

bool net_SeenIdCheck(const NetConnection& connection, std::uint16_t id)
{
    return std::ranges::count(connection.idsInLastPacket, id) + std::ranges::count(connection.idsInThisPacket, id) > 0;
}

// False when the packet has more numbered messages than an honest peer can have pending.
bool net_SeenIdAdd(NetConnection& connection, std::uint16_t id)
{
    return connection.idsInThisPacket.add(id);
}

std::size_t readLength(ByteReader& in, std::uint8_t flags)
{
    switch (flags & (kOneByteLength | kTwoByteLength)) {
    case kOneByteLength: return in.u8();
    case kTwoByteLength: return in.u16();
    default: return 0;
    }
}

void readMessages(NetConnection& connection, ByteReader& in, FunctionRef<void(std::uint8_t, ByteSpan)> handle)
{
    while (!in.atEnd()) {
        const std::uint8_t flags = in.u8();
        const std::uint8_t type = in.u8();
        const std::size_t length = readLength(in, flags);
        const std::uint16_t id = flags & kNumbered ? in.u16() : 0;
        const ByteSpan payload = in.bytes(length);
        // Tested before anything is acted on, so a message cut short is neither recorded nor
        // handled. Those ahead of it in the packet have been handled already.
        if (!in.ok())
            return;

        bool repeated = false;
        if (flags & kNumbered) {
            // Owed for repetitions too, since the peer may be repeating because an earlier
            // acknowledgement was lost.
            connection.acknowledgementOwed = true;
            repeated = net_SeenIdCheck(connection, id);
            // The id is recorded even when repeated. Otherwise a message in packets 1, 2 and 3
            // would be missing from the ids of packet 2 and be handled again in packet 3.
            if (!net_SeenIdAdd(connection, id))
                return;
        }
        if (!repeated && length <= kMaxPayload)
            handle(type, payload);
    }
}

} // namespace

// Packet numbers start over at 1, which a peer that remembers higher ones will drop, so both ends
// have to start afresh together.
void net_InitConnection(NetConnection& connection)
{
    connection = {};
}

bool net_QueueMessage(NetConnection& connection, std::uint8_t type, Delivery delivery, ByteSpan payload)
{
    if (connection.overflowed)
        return true;
    // Comes before the search for room, so that a message too long to send does not push out
    // another.
    if (payload.size() > kMaxPayload)
        return false;

    NetMessage message{.type = type, .delivery = delivery};
    if (connection.pending.full() && !makeRoom(connection)) {
        connection.overflowed = isReliable(message);
        return false;
    }
    // Ids run from 1 to 32000 and then start again at 1; 0 is never given out.
    connection.lastMessageId = connection.lastMessageId % kLastMessageId + 1;
    message.id = connection.lastMessageId;
    // A reliable message goes out repeatedly, so without an id the receiver would handle it once
    // per packet.
    message.delivery.numbered |= isReliable(message);
    for (std::byte byte : payload)
        message.payload.add(byte);
    return connection.pending.add(message);
}

void net_Flush(NetConnection& connection, FunctionRef<void(ByteSpan)> send)
{
    if (connection.overflowed)
        return;
    std::array<std::byte, kMaxPacketSize> buffer;
    ByteWriter out(buffer);
    out.u32(connection.packetsSent + 1);
    out.u32(connection.lastPacketReceived);
    packPending(connection, out);
    // Nothing was packed and nothing is owed, so the packet number stays unused for the next
    // flush.
    if (out.size() == kPacketHeaderSize && !connection.acknowledgementOwed)
        return;

    ++connection.packetsSent;
    connection.acknowledgementOwed = false;
    // The bytes lie in a local buffer, so the callee must be done with them or copy them before it
    // returns.
    send(out.written());
}

bool net_ProcessPacket(NetConnection& connection, ByteSpan packet, FunctionRef<void(std::uint8_t, ByteSpan)> handle)
{
    ByteReader in(packet);
    const std::uint32_t number = in.u32();
    const std::uint32_t acknowledged = in.u32();
    if (!in.ok() || number <= connection.lastPacketReceived)
        return false;

    connection.lastPacketReceived = number;
    net_FreeAcked(connection, acknowledged);
    // The ids must move over before the new messages are read, as reading fills the emptied list.
    // The last packet here means the last one taken, whatever numbers were skipped between.
    connection.idsInLastPacket = connection.idsInThisPacket;
    connection.idsInThisPacket.clear();
    readMessages(connection, in, handle);
    return true;
}

void net_CountSent(NetTraffic& traffic, std::size_t bytes)
{
    traffic.current.bytesSent += std::uint32_t(bytes);
    ++traffic.current.packetsSent;
}

void net_CountReceived(NetTraffic& traffic, std::size_t bytes)
{
    traffic.current.bytesReceived += std::uint32_t(bytes);
    ++traffic.current.packetsReceived;
}

// The running counts are copied, not reset. For figures of a single period, net_ClearTraffic has
// to come after this; before it, zeros would be copied.
void net_SnapshotTraffic(NetTraffic& traffic)
{
    traffic.lastPeriod = traffic.current;
}

void net_ClearTraffic(NetTraffic& traffic)
{
    traffic.current = {};
}
