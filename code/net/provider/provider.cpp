#include "net/provider.h"

#include "core/base/byte_writer.h"
#include "core/base/format.h"
#include "core/settings/config.h"
#include "core/settings/switches.h"
#include "graphics/game_font_set.h"
#include "net/provider/provider_table.h"
#include "net/server/lobby_report.h"

#include <algorithm>

ProviderState net_Provider;

namespace {

constexpr std::uint32_t kSessionWantsText = 0x400;
constexpr std::uint32_t kSessionWantsFirstText = 0x1;

struct Callbacks {
    void (*playerAdded)(NetPlayerId, ByteSpan) = nullptr;
    void (*playerRemoved)(NetPlayerId) = nullptr;
    void (*sessionLost)() = nullptr;
    void (*serverLost)() = nullptr;
};

// The base class itself, whose operations fail or do nothing. It also takes the place of the
// DirectLink provider.
NetProviderTable unavailable;

// Closing or changing the provider leaves the callbacks and the online options as they were.
struct Selection {
    NetProviderTable* table = &unavailable;
    Callbacks callbacks;
    OnlineOptions online;
    // Owns the bytes that the span in the last NetDatagram points to.
    Bytes received;
} selected;

NetProviderTable& provider()
{
    // Tests the open flag on every call, so no caller should hold on to the reference across
    // net_Init, net_Close or net_SelectProvider.
    return net_Provider.open ? *selected.table : unavailable;
}

void announceAdded(NetPlayerId id)
{
    // The player may have left again already; its removal is then next in line.
    const pellix::Player* player = provider().player(id);
    // A copy, because the callback may call back into the provider and change the player's record.
    // The span it receives is good until it returns.
    const Bytes description = player ? player->description : Bytes();
    ++net_Provider.playersJoined;
    if (selected.callbacks.playerAdded)
        selected.callbacks.playerAdded(id, description);
}

// Removals are passed on just while hosting. Notices without a matching callback, and those of
// other kinds, are dropped.
void handleNotice(const pellix::Message& notice)
{
    using enum pellix::Message::Kind;
    const Callbacks& callbacks = selected.callbacks;
    if (notice.kind == PlayerAdded)
        announceAdded(notice.player);
    else if (notice.kind == PlayerRemoved && net_Provider.hosting && callbacks.playerRemoved)
        callbacks.playerRemoved(notice.player);
    else if (notice.kind == HostLost && callbacks.serverLost)
        callbacks.serverLost();
}

bool startHostTcpIp(std::string_view address)
{
    // One port serves both roles: a setting of 0 gives 17479 for each, and 5000 gives 5000.
    const std::uint16_t port = net_PortOrDefault(config_Values.mpServerGamePort);
    // These settings come before the connection starts. The ports and the dynamic flag go to the
    // open table, so net_Init must have run first or they would be lost.
    net_EnableClientScramble(false);
    net_SetDynamicPortUsage(true);
    net_EnableServerCompression(true);
    net_SetPorts(port, port);
    return net_InitTCPIP(address) && net_GetRecvPort() != 0;
}

} // namespace

void net_SelectProvider(ProviderKind kind)
{
    NetProviderTable* table = kind == ProviderKind::Pellix ? &net_PellixTable() : &unavailable;
    // Close before the pointer changes: net_Close works on selected.table, and afterwards it would
    // close the new table and leave the old one running. Selecting the same table again keeps its
    // connection.
    if (table != selected.table)
        net_Close();
    selected.table = table;
}

bool net_Init()
{
    net_Provider.open = net_Provider.open || selected.table->open();
    return net_Provider.open;
}

void net_Close()
{
    net_ClearSessionList();
    provider().close();
    net_Provider.open = false;
}

bool net_SetupMode(NetworkMode mode, std::string_view phoneNumber, const SerialSettings& serial,
                   std::string_view address)
{
    using enum NetworkMode;
    // Relies on the order of the enumerators: the modes that use a network lie from OnlineService
    // to SerialLink.
    if (mode < OnlineService || mode > SerialLink)
        return false;
    const bool overIp = mode == OnlineService || mode == LocalNetwork || mode == Internet;
    net_SelectProvider(overIp ? ProviderKind::Pellix : ProviderKind::DirectLink);
    net_Init();

    if (!overIp)
        return mode == Ipx     ? net_ConnectIPX()
               : mode == Modem ? net_ConnectModem(phoneNumber)
                               : net_ConnectSerial(serial);
    // A local game replaces the caller's address with the broadcast address.
    if (!startHostTcpIp(mode == LocalNetwork ? kLocalNetworkAddress : address))
        return false;
    if (mode == OnlineService)
        server_BuildGameInfo();
    return true;
}

bool net_InitTCPIP(std::string_view address)
{
    return provider().startTcpIp(address);
}

bool net_ConnectModem(std::string_view phoneNumber)
{
    return provider().connectModem(phoneNumber);
}

bool net_ConnectSerial(const SerialSettings& serial)
{
    return provider().connectSerial(serial);
}

bool net_ConnectIPX()
{
    return provider().connectIpx();
}

void net_CloseTCPIP()
{
    provider().closeConnection();
}

bool net_EnumSessions()
{
    const std::optional<std::vector<NetSessionEntry>> found = provider().findSessions();
    if (!found)
        return false;
    // Results accumulate over repeated searches. If A is listed and the search finds A and B, just
    // B is added, and A keeps its first details until the list is cleared.
    for (const NetSessionEntry& session : *found) {
        if (!net_FindSession(session.id))
            net_AddSession(session);
    }
    return true;
}

void net_AddSession(const NetSessionEntry& session)
{
    // Does not look for duplicates. Growing the vector can move its entries, so pointers from
    // net_FindSession do not survive this call.
    net_Provider.sessions.push_back(session);
}

const NetSessionEntry* net_FindSession(const pellix::Guid& id)
{
    const auto entry = std::ranges::find(net_Provider.sessions, id, &NetSessionEntry::id);
    return entry != net_Provider.sessions.end() ? &*entry : nullptr;
}

void net_ClearSessionList()
{
    net_Provider.sessions.clear();
}

NetJoinResult net_JoinSession(const NetSessionEntry& session, std::string_view password)
{
    // Cleared before joining, so that removal notices in someone else's session do not reach the
    // callback meant for a host.
    net_Provider.hosting = false;
    return provider().join(session, password);
}

bool net_HostSession(std::string_view name, int maxPlayers, std::string_view password,
                     const std::array<std::uint32_t, 4>& userWords)
{
    const NetSessionEntry session{
        .name = std::string(name), .maxPlayers = std::uint32_t(maxPlayers), .userWords = userWords};
    // A failed attempt also clears the flag, even if an earlier session had set it.
    net_Provider.hosting = provider().host(session, password);
    return net_Provider.hosting;
}

void net_CloseSession()
{
    provider().closeSession();
}

// The join block, a u16 length, and that many bytes of text.
void net_SetSessionInfo(ByteSpan joinBlock, std::uint32_t sessionFlags, std::string_view firstText,
                        std::string_view secondText)
{
    std::string_view text;
    // 0x400 asks for a text and 0x1 chooses which: 0x401 gives the first, 0x400 the second, and
    // 0x1 alone none.
    if (sessionFlags & kSessionWantsText)
        text = sessionFlags & kSessionWantsFirstText ? firstText : secondText;
    ByteWriter out;
    out.bytes(joinBlock);
    // Fills a short join block so that the length sits at offset 28. A 20-byte block with 5
    // characters of text gives 28 + 2 + 5 = 35 bytes.
    out.padTo(kJoinBlockSize);
    out.u16(std::uint16_t(text.size()));
    out.chars(text);
    net_Provider.description = out.take();
}

bool net_CreatePlayer(std::string_view name, bool isServer, ByteSpan description)
{
    const std::optional<NetPlayerId> id =
        provider().createPlayer({std::string(name), {description.begin(), description.end()}});
    if (!id)
        return false;
    // Reached on success alone, so a failed attempt leaves both ids unchanged. A client gets its
    // serverId from net_GetServerId instead.
    net_Provider.localId = *id;
    if (isServer)
        net_Provider.serverId = *id;
    return true;
}

std::optional<std::string> net_GetPlayerName(NetPlayerId player)
{
    const pellix::Player* record = provider().player(player);
    return record ? std::optional(record->name) : std::nullopt;
}

std::optional<platform::NetAddress> net_GetPlayerAddress(NetPlayerId player)
{
    return provider().addressOf(player);
}

bool net_GetServerId()
{
    const std::optional<NetPlayerId> id = provider().serverId();
    // Failure resets the id to 0, so a server id from an earlier session is not kept.
    net_Provider.serverId = id.value_or(0);
    return id.has_value();
}

void net_DropPlayer(NetPlayerId player)
{
    provider().dropPlayer(player);
}

std::optional<NetDatagram> net_GetMessage()
{
    // Works through notices until data turns up or the queue is empty, so one call may run several
    // callbacks. Notices count as received datagrams too.
    while (std::optional<pellix::Message> message = provider().nextMessage()) {
        ++net_Provider.datagramsReceived;
        if (message->kind == pellix::Message::Kind::Data) {
            // Moved out of the message, which dies on return, so that the span stays valid. The
            // next data message overwrites it.
            selected.received = std::move(message->data);
            return NetDatagram{message->player, selected.received};
        }
        handleNotice(*message);
    }
    return std::nullopt;
}

bool net_SendToServer(ByteSpan bytes)
{
    // Needs serverId, which net_GetServerId sets for a client and net_CreatePlayer for a server.
    return net_SendToClient(bytes, net_Provider.serverId);
}

bool net_SendToClient(ByteSpan bytes, NetPlayerId player)
{
    const bool sent = provider().send(player, bytes);
    // Adds 1 for a successful send and 0 for a failed one. Raw packets are not counted.
    net_Provider.datagramsSent += sent;
    return sent;
}

bool net_SendRawPacket(platform::NetAddress to, ByteSpan bytes)
{
    return provider().sendRaw(to, bytes);
}

void net_KeepAlive()
{
    provider().keepAlive();
}

void net_SetPlayerAddedCallback(void (*callback)(NetPlayerId, ByteSpan))
{
    selected.callbacks.playerAdded = callback;
}

void net_SetPlayerRemovedCallback(void (*callback)(NetPlayerId))
{
    selected.callbacks.playerRemoved = callback;
}

void net_SetCallback2(void (*sessionLost)())
{
    selected.callbacks.sessionLost = sessionLost;
}

void net_SetCallback3(void (*serverLost)())
{
    selected.callbacks.serverLost = serverLost;
}

void net_SetPorts(std::uint16_t serverPort, std::uint16_t clientPort)
{
    // Reaches the provider that is open now; the values are not stored here for one opened later.
    provider().setPorts(serverPort, clientPort);
}

void net_SetDynamicPortUsage(bool on)
{
    provider().setDynamicPorts(on);
}

std::uint16_t net_GetRecvPort()
{
    return provider().receivePort();
}

const OnlineOptions& net_GetOnlineOptions()
{
    // A reference to the live options, so later calls to the setters below show through it. Those
    // setters work with no provider open.
    return selected.online;
}

void net_EnableServerCompression(bool on)
{
    selected.online.serverCompression = on;
}

void net_EnableClientScramble(bool on)
{
    selected.online.clientScramble = on;
}

void net_EnableServerScramble(bool on)
{
    selected.online.serverScramble = on;
}

void net_SetServiceScrambleInfo(platform::NetAddress service)
{
    selected.online.service = service;
}

void net_SetGameServerScrambleInfo(platform::NetAddress gameServer)
{
    selected.online.gameServer = gameServer;
}

void net_SetServiceScrambleKey(std::uint32_t key)
{
    selected.online.serviceKey = key;
}

void net_SetGameServerScrambleKey(std::uint32_t key)
{
    selected.online.gameServerKey = key;
}

void net_SetGameInfoText(std::string_view text)
{
    selected.online.gameInfo = text;
}

void net_GameCycleNotify()
{
    ++selected.online.gameCycles;
}

void net_DrawUnknownPacketCounts()
{
    constexpr int kX = 128;
    constexpr int kY = 384;
    constexpr std::uint32_t kWhite = 0xFFFFFFFF;
    if (!net_Session.multiplayer || !main_Switches.showBadPackets)
        return;
    const std::uint32_t count = provider().unknownDatagrams();
    const bool hosting = net_Provider.hosting;
    // The count goes under S for a host and under C for anyone else, with 0 in the other place: 3
    // while hosting shows as S 3 and C 0.
    text_DrawLeftVirtual(gameloop_Fonts.medium, kX, kY,
                         str_Format("S: %ld    C:%ld", hosting ? count : 0, hosting ? 0 : count), kWhite);
}
