/*
 * Runs the client's end of the connection: opening it, joining, waiting while a mission loads, and
 * moving packets both ways. Datagrams go from client_ReadPackets through client_ProcessPacket to
 * the handler for each message type, and the polls and waits watch client_State for the outcome.
 * What is given to client_SendMessage is followed by client_Flush, which sends the connection's
 * packets. client_Reset has to come first, as it fills the handler table and starts the clocks.
 */
#include "net/client/client.h"

#include "core/base/strings.h"
#include "core/input/keyboard.h"
#include "core/settings/config.h"
#include "core/settings/program.h"
#include "net/client/handlers.h"
#include "net/client/requests.h"
#include "net/client/roster.h"
#include "net/client/scores.h"
#include "net/client/state.h"
#include "net/identity.h"
#include "net/server/seats.h"
#include "net/transport.h"
#include "platform/clock.h"
#include "render/scene.h"
#include "world/game_link.h"
#include "world/play_state.h"

ClientState client_State;
JoinFields client_JoinFields;

namespace {

// Milliseconds.
constexpr std::uint32_t kJoinResendPeriod = 1000;
constexpr std::uint32_t kMissionInfoFlushPeriod = 100;
constexpr std::uint32_t kObjectStateFlushPeriod = 50;
constexpr std::uint32_t kSilenceBeforeProbe = 30'000;
constexpr std::uint32_t kProbePeriod = 15'000;

// Filled by client_Reset and emptied by client_Close. A message type without a row is passed over.
NetHandlerTable<> handlers{};

// Unsigned subtraction holds across the wrap of the counter: from 0xFFFFFFF0 to 0x10 is 32.
std::uint32_t millisecondsSince(std::uint32_t tick)
{
    return platform::tickCount() - tick;
}

// A host that cannot be parsed becomes the broadcast address.
platform::NetAddress addressOf(std::string_view host, std::string_view port)
{
    return {platform::parseAddress(host).value_or(platform::kBroadcast), std::uint16_t(str_ToInt(port))};
}

void setUpOnlineScrambling()
{
    const JoinFields& fields = client_JoinFields;
    const bool given = !fields.serviceAddress.empty() && !fields.servicePort.empty() && !fields.serviceKey.empty();
    if (given) {
        net_SetServiceScrambleInfo(addressOf(fields.serviceAddress, fields.servicePort));
        net_SetGameServerScrambleInfo(addressOf(fields.serverAddress, fields.serverPort));
        net_SetServiceScrambleKey(std::uint32_t(str_ToInt(fields.serviceKey)));
    }
    // Called in both cases, so that the setting of an earlier connection does not linger.
    net_EnableClientScramble(given);
}

void flushBetweenPumps()
{
    gamelink_Game().pumpWindowMessages();
    client_Flush();
    gamelink_Game().pumpWindowMessages();
}

// With nothing received or probed since time 0, the first probe goes with the first flush after
// 30,000 ms. Others follow more than 15,000 ms apart until a packet is applied.
void probeSilentServer()
{
    ClientState& client = client_State;
    if (millisecondsSince(client.lastReceiveTime) <= kSilenceBeforeProbe ||
        millisecondsSince(client.lastProbeTime) <= kProbePeriod)
        return;
    client.lastProbeTime = platform::tickCount();
    client_SendMessage(to_server::Echo{client.lastProbeTime, true}, kSendOnce);
}

// Pumping stands first so that it happens on each turn of the wait. A turn that gets as far as the
// keyboard takes one key from the queue, and a key other than Escape is dropped.
bool waitIsAbandoned()
{
    return gamelink_Game().pumpWindowMessages() || sys_Block.windowDestroyed ||
           kbd_PopKey().key == VirtualKey::Escape || server_State.sessionEnded || client_State.missionRefused;
}

// There is no time limit. The order of the tests settles ties: abandonment goes before the end of
// the round, and that before success, even if one read brings them all. The first flush waits a
// full period because the callers have just flushed.
ClientWait waitUntil(FunctionRef<bool()> received, std::uint32_t flushPeriod)
{
    for (std::uint32_t lastFlush = platform::tickCount();; platform::sleep(1)) {
        gamelink_Game().redrawLoadingScreen();
        client_ReadPackets();
        if (waitIsAbandoned())
            return ClientWait::Abandoned;
        if (millisecondsSince(lastFlush) > flushPeriod) {
            lastFlush = platform::tickCount();
            client_Flush();
        }
        if (gameloop_State.gameOver)
            return ClientWait::RoundOver;
        if (received())
            return ClientWait::Received;
    }
}

} // namespace

void client_Reset()
{
    for (ClientHandlers rows :
         {client_SessionHandlers(), client_TransferHandlers(), client_WorldHandlers(), client_PlayerHandlers(),
          client_RosterHandlers(), client_ScoreHandlers(), client_TextHandlers()})
        net_BuildHandlerTable(handlers, rows);

    client_State = {};
    ClientState& client = client_State;
    // Left at zero, these would look like a long silence and could set off a probe with the first
    // flush.
    client.lastSendTime = client.lastReceiveTime = client.lastProbeTime = platform::tickCount();
    net_ClearClientLoopback();
    net_Provider.localId = 0;
}

void client_Close()
{
    handlers = {};
    client_Scores = {};
    client_Roster = {};
    // The rest of client_State keeps its values until the next client_Reset.
    client_State.keptRecords = {};
}

bool client_OpenConnection(NetworkMode mode, std::string_view address, std::uint16_t serverPort)
{
    if (mode != NetworkMode::OnlineService && mode != NetworkMode::LocalNetwork)
        return false;
    net_SelectProvider(ProviderKind::Pellix);
    net_Init();
    if (mode == NetworkMode::OnlineService) {
        setUpOnlineScrambling();
    } else {
        // An earlier online connection may have turned this on.
        net_EnableClientScramble(false);
        serverPort = net_PortOrDefault(config_Values.mpGamePort);
    }
    net_SetPorts(serverPort, std::uint16_t(config_Values.mpClientGamePort));
    net_SetDynamicPortUsage(false);
    return net_InitTCPIP(address);
}

void client_SendJoinRequest()
{
    ClientState& client = client_State;
    client.joinRequest = {.identity = {clientid_ReadRegistry(), clientid_ReadCrtValue(), clientid_ReadKeyFile()},
                          .clientCode = main_State.setupCode};
    // Clears the answer to an earlier attempt, which client_PollJoinAnswer would otherwise return
    // at once.
    client.joinAnswer = JoinResult::Pending;
    client.lastReceiveTime = client.lastProbeTime = platform::tickCount();
    client_SendMessage(client.joinRequest);
    flushBetweenPumps();
    client.joinSendTime = platform::tickCount();
}

JoinResult client_PollJoinAnswer()
{
    ClientState& client = client_State;
    if (client.joinAnswer != JoinResult::Pending)
        return client.joinAnswer;
    gamelink_Game().pumpWindowMessages();
    // Whatever arrives is followed by a flush at once; in silence there is one only after more
    // than a second. The request itself is not built again, and an answer read here is returned by
    // this same call.
    if (client_ReadPackets()) {
        client_Flush();
    } else if (millisecondsSince(client.joinSendTime) > kJoinResendPeriod) {
        client.joinSendTime = platform::tickCount();
        client_Flush();
    }
    return client.joinAnswer;
}

ClientWait client_WaitMissionInfo()
{
    client_SendMessage(to_server::MissionInfoRequest{});
    flushBetweenPumps();
    // Cleared before waitUntil reads packets, so that information completed earlier cannot end
    // this wait.
    client_State.missionInfoComplete = false;
    return waitUntil([] { return client_State.missionInfoComplete; }, kMissionInfoFlushPeriod);
}

ClientWait client_WaitObjectState()
{
    client_State.framesSincePacket = 0;
    client_State.awaitingSpawn = true;
    client_SendMessage(to_server::ObjectStateRequest{});
    flushBetweenPumps();
    // Zero means that the transfer has not ended; the wait is for a tick to be stored here.
    client_State.transferEndedTick = 0;
    return waitUntil([] { return client_State.transferEndedTick != 0; }, kObjectStateFlushPeriod);
}

void client_SetupHostPlayerList()
{
    if (!net_Session.hosting || !net_Session.hostPlays)
        return;
    client_State.rosterSize = std::min(game_Settings.maxPlayers, kMaxSeats);
    client_State.ownSeat = 0;
    roster_Create(client_State.rosterSize);
}

void client_PumpWhileLoading()
{
    if (!net_Session.isNetworkClient())
        return;
    net_KeepAlive();
    flushBetweenPumps();
}

void client_SendReady()
{
    std::int32_t heightMap = 0;
    std::int32_t colourMap = 0;
    scene_GetJoinPairStub(heightMap, colourMap);
    client_SendMessage(
        to_server::Ready{config_Values.location, {}, std::uint32_t(heightMap), std::uint32_t(colourMap)});
    flushBetweenPumps();
}

bool client_Flush()
{
    ClientState& client = client_State;
    if (client.connection.overflowed || server_State.sessionEnded)
        return false;
    // Done before net_Flush, so that a probe can leave in the same flush. A host's own player does
    // not probe.
    if (net_Session.isNetworkClient())
        probeSilentServer();
    net_Flush(client.connection, [&](ByteSpan packet) {
        net_ClientSendPacket(packet);
        client.lastSendTime = platform::tickCount();
    });
    return true;
}

void client_ProcessPacket(ByteSpan packet)
{
    if (packet.size() < kPacketHeaderSize)
        return;
    client_State.bytesReceived += int(packet.size());
    const bool applied = net_ProcessPacket(client_State.connection, packet, [](std::uint8_t type, ByteSpan payload) {
        if (const NetHandlerRow<>* row = net_FindHandler(handlers, type))
            row->handle(payload);
    });
    // A packet that is not applied lets the silence run on, although client_ReadPackets still
    // resets framesSincePacket for it.
    if (applied)
        client_State.lastReceiveTime = platform::tickCount();
}

bool client_ReadPackets()
{
    return net_ReadPackets(net_ClientReceive, [](const NetDatagram& datagram) {
               client_ProcessPacket(datagram.bytes);
               client_State.framesSincePacket = 0;
           }) > 0;
}
