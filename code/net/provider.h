#pragma once

// The network beneath the packets: sessions, players and datagrams, through whichever provider the network mode calls
// for. While no provider is open every operation fails or does nothing.

#include "core/base/bytes.h"
#include "platform/pellix/pellix.h"
#include "world/session.h"

using NetPlayerId = pellix::PlayerId;
using NetJoinResult = pellix::JoinResult;

// The host's four user words are the game type, the dedicated flag, the build number and option flags.
using NetSessionEntry = pellix::Session;

// By which the game knows its own sessions: {7E2A94C1-3F5D-4B08-9A6E-52C1D7B3E0F9}
constexpr pellix::Guid kGameGuid = {0x7E, 0x2A, 0x94, 0xC1, 0x3F, 0x5D, 0x4B, 0x08,
                                    0x9A, 0x6E, 0x52, 0xC1, 0xD7, 0xB3, 0xE0, 0xF9};

constexpr std::uint16_t kDefaultGamePort = 17479;
constexpr std::string_view kLocalNetworkAddress = "255.255.255.255";

// A configured port, where 0 stands for the default.
constexpr std::uint16_t net_PortOrDefault(int configured)
{
    return configured != 0 ? std::uint16_t(configured) : kDefaultGamePort;
}

// The second kind would serve IPX, modems and serial cables. This platform has none of them, so it never opens.
enum class ProviderKind { DirectLink = 0, Pellix = 1 };

struct SerialSettings {
    int port = 0;
    int baudRate = 0;
};

struct ProviderState {
    bool open = false;
    bool hosting = false;
    NetPlayerId localId = 0;
    NetPlayerId serverId = 0;
    std::uint32_t playersJoined = 0;
    std::uint32_t datagramsReceived = 0;
    std::uint32_t datagramsSent = 0;
    std::vector<NetSessionEntry> sessions; // Those found so far.
    Bytes description;                     // The local player's; see net_SetSessionInfo.
};
extern ProviderState net_Provider;

// Closes the other provider if it is open.
void net_SelectProvider(ProviderKind kind);
bool net_Init();
void net_Close();

// Everything a host needs before it can host a session.
bool net_SetupMode(NetworkMode mode, std::string_view phoneNumber, const SerialSettings& serial,
                   std::string_view address);

// The address is where sessions are searched for.
bool net_InitTCPIP(std::string_view address);
bool net_ConnectModem(std::string_view phoneNumber);
bool net_ConnectSerial(const SerialSettings& serial);
bool net_ConnectIPX();
void net_CloseTCPIP();

// Adds to the session list whatever has answered by now. False when it cannot search.
bool net_EnumSessions();
void net_AddSession(const NetSessionEntry& session);
const NetSessionEntry* net_FindSession(const pellix::Guid& id);
void net_ClearSessionList();

// Call it again while the answer is Connecting.
NetJoinResult net_JoinSession(const NetSessionEntry& session, std::string_view password);
bool net_HostSession(std::string_view name, int maxPlayers, std::string_view password,
                     const std::array<std::uint32_t, 4>& userWords);
void net_CloseSession();

// Makes net_Provider.description from the player's join block and, for the online service, one of two texts.
constexpr std::size_t kJoinBlockSize = 28;
void net_SetSessionInfo(ByteSpan joinBlock, std::uint32_t sessionFlags, std::string_view firstText,
                        std::string_view secondText);

bool net_CreatePlayer(std::string_view name, bool isServer, ByteSpan description);
std::optional<std::string> net_GetPlayerName(NetPlayerId player);
std::optional<platform::NetAddress> net_GetPlayerAddress(NetPlayerId player);
bool net_GetServerId();

// The player-removed callback follows with the next read.
void net_DropPlayer(NetPlayerId player);

struct NetDatagram {
    NetPlayerId sender = 0;
    ByteSpan bytes; // Good until the next read.
};

// The callbacks below run inside it.
std::optional<NetDatagram> net_GetMessage();
bool net_SendToServer(ByteSpan bytes);
bool net_SendToClient(ByteSpan bytes, NetPlayerId player);
bool net_SendRawPacket(platform::NetAddress to, ByteSpan bytes);

// For long stretches without reading, such as loading: what arrives waits, and no peer takes us for dead.
void net_KeepAlive();

void net_SetPlayerAddedCallback(void (*callback)(NetPlayerId player, ByteSpan description));
void net_SetPlayerRemovedCallback(void (*callback)(NetPlayerId player));
void net_SetCallback2(void (*sessionLost)());
void net_SetCallback3(void (*serverLost)());

void net_SetPorts(std::uint16_t serverPort, std::uint16_t clientPort);
void net_SetDynamicPortUsage(bool on);
std::uint16_t net_GetRecvPort();

// What the online service would want to know. It is kept for a provider to consult; ours sends its datagrams plain.
struct OnlineOptions {
    bool serverCompression = false;
    bool clientScramble = false;
    bool serverScramble = false;
    platform::NetAddress service;
    platform::NetAddress gameServer;
    std::uint32_t serviceKey = 0;
    std::uint32_t gameServerKey = 0;
    std::string gameInfo;
    std::uint32_t gameCycles = 0;
};
const OnlineOptions& net_GetOnlineOptions();

void net_EnableServerCompression(bool on);
void net_EnableClientScramble(bool on);
void net_EnableServerScramble(bool on);
void net_SetServiceScrambleInfo(platform::NetAddress service);
void net_SetGameServerScrambleInfo(platform::NetAddress gameServer);
void net_SetServiceScrambleKey(std::uint32_t key);
void net_SetGameServerScrambleKey(std::uint32_t key);
void net_SetGameInfoText(std::string_view text);
void net_GameCycleNotify();

// With "/BADPACKETS".
void net_DrawUnknownPacketCounts();
