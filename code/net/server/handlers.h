#pragma once

// What the server does with its clients' messages. Nothing in them is trusted.

#include "net/messages/to_server.h"

struct PlayerSlot;

void server_InstallHandlers();
void server_RemoveHandlers();

void server_ProcessPacket(ByteSpan packet, std::uint32_t senderId);
void server_HandleMessage(PlayerSlot& sender, ToServer type, ByteSpan payload);

// Once a period: lets the seat have more of its messages passed on to the others.
void server_RenewRelayAllowance(PlayerSlot& seat);

// Checks a shot and, if it stands, spawns its round and notes it for the clients. What this process fires itself, for
// its player or for the computer's soldiers and vehicles, has no sender.
bool server_ClientFiredRound(PlayerSlot* sender, const to_server::Fire& shot);
