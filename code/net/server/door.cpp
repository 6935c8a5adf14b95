/*
 * Handles peers that may not simply take part: it refuses banned ones and slows down addresses
 * that keep giving a wrong squad password. server_TurnAway puts a banned peer on a list,
 * server_AnswerTurnedAway reads its packets in place of a seat, and server_WatchTheDoor drops it
 * when its pumps run out. Wrong passwords are noted by address in server_NoteJoinAnswer, and
 * server_JoinWait turns that note into the wait still left. A join request held on a seat
 * meanwhile is judged from server_WatchTheDoor. Both lists share one file-wide state, which
 * server_ClearDoor empties.
 */
#include "net/server/door.h"

#include "core/base/format.h"
#include "core/files/text_lookup.h"
#include "core/input/message_lines.h"
#include "net/messages/session_messages.h"
#include "net/provider.h"
#include "net/server/joining.h"
#include "net/server/seats.h"
#include "net/transport.h"
#include "platform/clock.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::uint32_t kRefusalColour = 0xFF0000;

// A turned-away peer has this long to ask to join, and a little while to hear the answer.
constexpr int kTurnedAwayPumps = 5 * kPumpsPerPeriod;
constexpr int kFarewellPumps = 2 * kPumpsPerPeriod;
constexpr std::size_t kMostTurnedAway = 16;

// Milliseconds. The wait doubles with each wrong squad password, and is forgotten a while after the last.
constexpr std::uint32_t kFirstPasswordWait = 1000;
constexpr std::uint32_t kLongestPasswordWait = 30000;
constexpr std::uint32_t kPasswordMemory = 5 * 60000;
constexpr std::size_t kMostGuessers = 256;

struct TurnedAway {
    std::uint32_t networkId = 0;
    platform::Ipv4 address = 0;
    PlayerName name;
    // Starts as the time to ask; the first answer replaces it with the farewell time.
    int pumpsLeft = kTurnedAwayPumps;
    bool answered = false;
};

struct Guesser {
    platform::Ipv4 address = 0;
    int wrongPasswords = 0;
    // Tick count of the latest wrong password. Both the wait and the forgetting are measured from
    // it.
    std::uint32_t lastWrong = 0;
    std::uint32_t wait = 0;
    bool reported = false;
};

// New entries of turnedAway are appended, so the front one is the oldest.
struct DoorState {
    std::vector<TurnedAway> turnedAway;
    std::vector<Guesser> guessers;
    NetConnection scratch; // Speaks for a peer that has no seat.
} door;

std::string dotted(platform::Ipv4 address)
{
    return str_Format("%i.%i.%i.%i", address >> 24, address >> 16 & 0xFF, address >> 8 & 0xFF, address & 0xFF);
}

void drop(const TurnedAway& peer)
{
    net_DropPlayer(peer.networkId);
}

// The peer's packets are read as a seat would read them, so that the answer also acknowledges the request.
void answer(TurnedAway& peer, ByteSpan packet)
{
    // The scratch connection starts afresh for each packet, so that nothing left by one peer
    // reaches the reply to another.
    net_InitConnection(door.scratch);
    bool asked = false;
    net_ProcessPacket(door.scratch, packet, [&asked](std::uint8_t type, ByteSpan) {
        asked = asked || ToServer(type) == ToServer::JoinRequest;
    });
    if (!asked)
        return;
    net_QueueMessage(door.scratch, to_client::JoinAnswer{.result = JoinResult::Banned}, kReliable);
    net_Flush(door.scratch, [&peer](ByteSpan reply) { net_ServerSendPacket(peer.networkId, reply); });
    // A request that arrives again is answered again, but it neither prolongs the farewell nor
    // repeats the line on the screen.
    if (!std::exchange(peer.answered, true)) {
        peer.pumpsLeft = kFarewellPumps;
        msg_AddLine(str_Format("%s %s", peer.name,
                               text_GetDefault("Server", "STRSRV32",
                                               "was denied entry because client has been banned from this server.")),
                    kRefusalColour);
    }
}

Guesser* guesserAt(platform::Ipv4 address)
{
    const std::uint32_t now = platform::tickCount();
    // Stale entries go first, so a guesser that is found is one still remembered. The unsigned
    // difference stays right when the tick count wraps. The returned pointer holds until the list
    // next changes.
    std::erase_if(door.guessers, [now](const Guesser& each) { return now - each.lastWrong > kPasswordMemory; });
    const auto found = std::ranges::find(door.guessers, address, &Guesser::address);
    return found != door.guessers.end() ? &*found : nullptr;
}

void judgeHeldRequests()
{
    for (PlayerSlot& seat : server_Seats()) {
        // The wait is looked up seat by seat, so a wrong password judged earlier in this pass
        // holds back a later seat with the same address. The exchange empties heldJoin before the
        // call, so a held request is judged once.
        if (seat.inUse && seat.state == SeatState::AwaitingJoin && seat.heldJoin &&
            server_JoinWait(server_AddressOf(seat.networkId)) == 0)
            server_HandleJoin(seat, *std::exchange(seat.heldJoin, std::nullopt));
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
    // Removal takes a second pass, because erasing inside the loop above would invalidate its
    // iterators.
    std::erase_if(door.turnedAway, [](const TurnedAway& peer) { return peer.pumpsLeft <= 0; });
    judgeHeldRequests();
}

std::uint32_t server_JoinWait(platform::Ipv4 address)
{
    const Guesser* guesser = address != 0 ? guesserAt(address) : nullptr;
    if (!guesser)
        return 0;
    const std::uint32_t waited = platform::tickCount() - guesser->lastWrong;
    return waited < guesser->wait ? guesser->wait - waited : 0;
}

void server_NoteJoinAnswer(platform::Ipv4 address, bool wrongPassword)
{
    if (address == 0)
        return;
    Guesser* guesser = guesserAt(address);
    if (!wrongPassword) {
        // An accepted join wipes the record, so a later mistake starts again at the shortest wait.
        if (guesser)
            std::erase_if(door.guessers, [address](const Guesser& each) { return each.address == address; });
        return;
    }
    if (!guesser) {
        // A full list gives up the address whose last mistake has the lowest tick count.
        if (door.guessers.size() >= kMostGuessers)
            door.guessers.erase(std::ranges::min_element(door.guessers, {}, &Guesser::lastWrong));
        guesser = &door.guessers.emplace_back(Guesser{address});
    }
    ++guesser->wrongPasswords;
    guesser->lastWrong = platform::tickCount();
    // The waits run 1000, 2000, 4000, 8000 and 16000; the sixth would be 1000 << 5 = 32000 and is
    // cut to 30000. Capping the shift at 5 keeps a long run of mistakes from overflowing it.
    guesser->wait = std::min(kFirstPasswordWait << std::min(guesser->wrongPasswords - 1, 5), kLongestPasswordWait);
    if (guesser->wrongPasswords > 1 && !std::exchange(guesser->reported, true))
        msg_AddLine(str_Format("Join requests from %s now wait after each wrong squad password.", dotted(address)),
                    kRefusalColour);
}

void server_ClearDoor()
{
    // The list holds the network ids needed for dropping, so the peers must go before it is
    // cleared.
    for (const TurnedAway& peer : door.turnedAway)
        drop(peer);
    door.turnedAway.clear();
    door.guessers.clear();
}
