#pragma once

// Carries packets between client and server: through the provider, or through memory when both live in this process.

#include "core/base/function_ref.h"
#include "net/provider.h"

void net_ClientSendPacket(ByteSpan packet);
void net_ServerSendPacket(NetPlayerId player, ByteSpan packet);

// The bytes are good until that side's next read.
std::optional<NetDatagram> net_ClientReceive();
std::optional<NetDatagram> net_ServerReceive();

// A peer that sends faster than this end can read must not hold up the frame: one frame reads at most this many
// packets, and the rest wait for the next.
constexpr int kMostPacketsPerFrame = 256;

// Hands each packet that `receive` gives to `apply`, up to the frame's share. The result is the number read.
int net_ReadPackets(FunctionRef<std::optional<NetDatagram>()> receive, FunctionRef<void(const NetDatagram&)> apply);

// Drop whatever waits in memory for that side.
void net_ClearClientLoopback();
void net_ClearServerLoopback();
