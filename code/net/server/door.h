#pragma once

// Who may take a seat. A peer that the network library introduces is not yet a player: it waits in a seat of its own,
// one per address, until its join request is accepted. A banned address is turned away before it takes a seat, and an
// address that keeps giving wrong squad passwords has its join requests answered later each time.

#include "core/base/bytes.h"
#include "platform/socket.h"

#include <cstdint>
#include <string_view>

struct PlayerSlot;

// The address of a remote peer, or 0 when the network has none to give.
platform::Ipv4 server_AddressOf(std::uint32_t networkId);

// Keeps a banned peer without a seat until it has asked to join and heard that it may not, then drops it.
void server_TurnAway(std::uint32_t networkId, std::string_view name);

// True when the packet came from a peer that was turned away; it is answered here.
bool server_AnswerTurnedAway(std::uint32_t senderId, ByteSpan packet);
void server_ForgetTurnedAway(std::uint32_t networkId);

// Every pump: drops turned-away peers whose time is up, and judges the held join requests whose wait is over.
void server_WatchTheDoor();

// Milliseconds before a join request from the address may be judged; 0 when it may be judged now.
std::uint32_t server_JoinWait(platform::Ipv4 address);
void server_NoteJoinAnswer(platform::Ipv4 address, bool wrongPassword);

void server_ClearDoor();
