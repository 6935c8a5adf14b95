#pragma once

// The client's connection to the server, and joining a game. The host's own player is a client too, over the loopback.
//
// A join goes: client_Reset, client_OpenConnection, the provider's search and join, client_SendJoinRequest,
// client_PollJoinAnswer until it answers, the two waits while the mission loads, and client_SendReady.

#include "core/base/bytes.h"
#include "core/base/fixed_text.h"
#include "world/session.h"

#include <string_view>

enum class JoinResult : int;

// Where the online lobby has sent the player. Addresses are dotted and numbers decimal.
struct JoinFields {
    FixedText<32> serverAddress;
    FixedText<32> serverPort;
    FixedText<32> serverKey;
    FixedText<32> serviceAddress;
    FixedText<32> servicePort;
    FixedText<32> serviceKey;
};
extern JoinFields client_JoinFields;

void client_Reset();
void client_Close();

// Sessions are then searched for at the address. Only the online service and the local network can be opened, and the
// latter takes its port from the settings.
bool client_OpenConnection(NetworkMode mode, std::string_view address, std::uint16_t serverPort);

void client_SendJoinRequest();

// Once a frame, while the result is Pending.
JoinResult client_PollJoinAnswer();

enum class ClientWait { Received = 0, RoundOver = 1, Abandoned = 3 };

// The wait is abandoned by Esc, and when the server is gone or has named a file that is not to be opened.
ClientWait client_WaitMissionInfo();
ClientWait client_WaitObjectState();

void client_SetupHostPlayerList();
void client_PumpWhileLoading();
void client_SendReady();

// False when the connection can send no more.
bool client_Flush();
void client_ProcessPacket(ByteSpan packet);

// Applies every packet that waits. False when there was none.
bool client_ReadPackets();
