#pragma once

// The host's watch over its players: scores that only malice explains, impossible speeds, clocks that run fast and
// game data that differs from its own. The host's own seat is never punted.

#include "net/messages/to_server.h"

struct PlayerSlot;

// Every pump. It also counts spawn protection down and sends the map symbols.
void server_CheckAttributes();

// Every period.
void server_CheckKillScore();
void server_CheckDeadTime(PlayerSlot& seat);

// At every serving pass.
void server_CheckMovement(int seatIndex);

// Asks for the ammunition's checksum and for the weapons' in turn.
void server_SendDataChecks();
void server_SendTimestampRequest(PlayerSlot& seat);

void server_CheckMapChecksums(PlayerSlot& seat, const to_server::Ready& message);
void server_HandleTimeStamp(PlayerSlot& sender, const to_server::TimeStamp& answer);
void server_HandleCharacterChecksum(PlayerSlot& sender, const to_server::CharacterChecksum& answer);
void server_HandleWeaponChecksum(PlayerSlot& sender, const to_server::WeaponChecksum& answer);
void server_HandleAmmoChecksum(PlayerSlot& sender, const to_server::AmmoChecksum& answer);
