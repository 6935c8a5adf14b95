/*
 * Moves packets between the two sides, through one-packet memory slots when both live in this
 * process and through the network provider otherwise. Each direction has its own slot, and
 * net_ReadPackets drains a receiver by handing over one packet at a time.
 */
#include "net/transport.h"

#include "net/connection.h"

#include <algorithm>
#include <utility>

namespace {

// Holds one packet; a second replaces it.
class Loopback {
public:
    void put(ByteSpan packet)
    {
        // A packet of kMaxPacketSize or more is dropped, and the one that waited goes with it.
        size = packet.size() < kMaxPacketSize ? packet.size() : 0;
        std::copy_n(packet.begin(), size, waiting.begin());
    }

    // Handling the packet may put the next, so it is copied out.
    std::optional<NetDatagram> take(NetPlayerId sender)
    {
        if (size == 0)
            return std::nullopt;
        std::copy_n(waiting.begin(), size, taken.begin());
        // The slot is emptied before the packet is handled, so a reply put meanwhile survives.
        return NetDatagram{sender, std::span(taken).first(std::exchange(size, 0))};
    }

private:
    std::array<std::byte, kMaxPacketSize> waiting{};
    std::array<std::byte, kMaxPacketSize> taken{};
    std::size_t size = 0;
};

Loopback toServer;
Loopback toClient;

} // namespace

void net_ClientSendPacket(ByteSpan packet)
{
    if (net_Session.hosting)
        toServer.put(packet);
    else
        net_SendToServer(packet);
}

void net_ServerSendPacket(NetPlayerId player, ByteSpan packet)
{
    if (player == net_Provider.localId)
        toClient.put(packet);
    else
        net_SendToClient(packet, player);
}

std::optional<NetDatagram> net_ClientReceive()
{
    return net_Session.isNetworkClient() ? net_GetMessage() : toClient.take(0);
}

std::optional<NetDatagram> net_ServerReceive()
{
    // The host's own packet goes ahead of the network's.
    if (const std::optional<NetDatagram> local = toServer.take(net_Provider.localId))
        return local;
    return net_Session.multiplayer ? net_GetMessage() : std::nullopt;
}

int net_ReadPackets(FunctionRef<std::optional<NetDatagram>()> receive, FunctionRef<void(const NetDatagram&)> apply)
{
    int read = 0;
    // With 300 packets waiting, 256 are read and 44 stay.
    while (read < kMostPacketsPerFrame) {
        const std::optional<NetDatagram> packet = receive();
        if (!packet)
            break;
        ++read;
        apply(*packet);
    }
    return read;
}

void net_ClearClientLoopback()
{
    // An empty packet sets the size to 0, which take reads as nothing waiting.
    toClient.put({});
}

void net_ClearServerLoopback()
{
    toServer.put({});
}
