#pragma once

// Carries packets between client and server: through the provider, or through memory when both live in this process.

#include "net/provider.h"

void net_ClientSendPacket(ByteSpan packet);
void net_ServerSendPacket(NetPlayerId player, ByteSpan packet);

// The bytes are good until that side's next read.
std::optional<NetDatagram> net_ClientReceive();
std::optional<NetDatagram> net_ServerReceive();

// Drop whatever waits in memory for that side.
void net_ClearClientLoopback();
void net_ClearServerLoopback();
