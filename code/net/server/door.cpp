#include "net/server/door.h"

#include "core/base/format.h"
#include "core/files/text_lookup.h"
#include "core/input/message_lines.h"
#include "net/messages/session_messages.h"
#include "net/provider.h"
#include "net/server/seats.h"
#include "net/transport.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::uint32_t kRefusalColour = 0xFF0000;

// A turned-away peer has this long to ask to join, and a little while to hear the answer.
constexpr int kTurnedAwayPumps = 5 * kPumpsPerPeriod;
constexpr int kFarewellPumps = 2 * kPumpsPerPeriod;
constexpr std::size_t kMostTurnedAway = 16;

struct TurnedAway {
    std::uint32_t networkId = 0;
    platform::Ipv4 address = 0;
    PlayerName name;
    int pumpsLeft = kTurnedAwayPumps;
    bool answered = false;
};

struct DoorState {
    std::vector<TurnedAway> turnedAway;
    NetConnection scratch; // Speaks for a peer that has no seat.
} door;

void drop(const TurnedAway& peer)
{
    net_DropPlayer(peer.networkId);
}

// The peer's packets are read as a seat would read them, so that the answer also acknowledges the request.
void answer(TurnedAway& peer, ByteSpan packet)
{
    net_InitConnection(door.scratch);
    bool asked = false;
    net_ProcessPacket(door.scratch, packet, [&asked](std::uint8_t type, ByteSpan) {
        asked = asked || ToServer(type) == ToServer::JoinRequest;
    });
    if (!asked)
        return;
    net_QueueMessage(door.scratch, to_client::JoinAnswer{.result = JoinResult::Banned}, kReliable);
    net_Flush(door.scratch, [&peer](ByteSpan reply) { net_ServerSendPacket(peer.networkId, reply); });
    if (!std::exchange(peer.answered, true)) {
        peer.pumpsLeft = kFarewellPumps;
        msg_AddLine(str_Format("%s %s", peer.name,
                               text_GetDefault("Server", "STRSRV32",
                                               "was denied entry because client has been banned from this server.")),
                    kRefusalColour);
    }
}

} // namespace

platform::Ipv4 server_AddressOf(std::uint32_t networkId)
{
    const NetworkMode mode = net_Session.networkMode;
    const bool hasAddresses =
        mode == NetworkMode::OnlineService || mode == NetworkMode::LocalNetwork || mode == NetworkMode::Internet;
    return hasAddresses ? net_GetPlayerAddress(networkId).value_or(platform::NetAddress()).host : 0;
}

void server_TurnAway(std::uint32_t networkId, std::string_view name)
{
    const platform::Ipv4 address = server_AddressOf(networkId);
    const auto sameAddress = std::ranges::find(door.turnedAway, address, &TurnedAway::address);
    if (sameAddress != door.turnedAway.end()) {
        drop(*sameAddress);
        door.turnedAway.erase(sameAddress);
    }
    if (door.turnedAway.size() >= kMostTurnedAway) {
        drop(door.turnedAway.front());
        door.turnedAway.erase(door.turnedAway.begin());
    }
    door.turnedAway.push_back({networkId, address, PlayerName(name)});
}

bool server_AnswerTurnedAway(std::uint32_t senderId, ByteSpan packet)
{
    const auto peer = std::ranges::find(door.turnedAway, senderId, &TurnedAway::networkId);
    if (peer == door.turnedAway.end())
        return false;
    answer(*peer, packet);
    return true;
}

void server_ForgetTurnedAway(std::uint32_t networkId)
{
    std::erase_if(door.turnedAway, [networkId](const TurnedAway& peer) { return peer.networkId == networkId; });
}

void server_WatchTheDoor()
{
    for (TurnedAway& peer : door.turnedAway)
        if (--peer.pumpsLeft <= 0)
            drop(peer);
    std::erase_if(door.turnedAway, [](const TurnedAway& peer) { return peer.pumpsLeft <= 0; });
}

void server_ClearDoor()
{
    for (const TurnedAway& peer : door.turnedAway)
        drop(peer);
    door.turnedAway.clear();
}
