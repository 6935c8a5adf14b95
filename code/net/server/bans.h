#pragma once

// Removing players: kicks, bans, and the records and logs of them. Also the host's console switches.

#include "platform/socket.h"

#include <cstdint>
#include <string>
#include <string_view>

struct DefTokens;
struct PlayerSlot;

enum class PuntReason : std::uint8_t {
    None = 0,
    PlayerKilling = 6,
    DeadTooLong = 7,
    FirstMapChecksum = 8,
    HeightMapChecksum = 9,
    CharacterMapChecksum = 10,
    NoAttributeAnswer = 16,
    TooFast = 19,
    WeaponChecksum = 21,
    NoTimeStampAnswer = 24,
    TimeStampError = 25,
};

// Neither acts on the host's own seat.
void server_KickPlayer(int seatIndex);
void server_BanPlayer(int seatIndex);

// Stops listening to a remote player, and drops its peer once what is queued for it has had time to arrive.
void server_DismissPlayer(PlayerSlot& seat);

// Every pump: drops the dismissed, those whose queue has overflowed, and those who never ask to join.
void server_DropDeadPeers();

// "banned.txt" has a line for each ban: a dotted address, and a name in quotes.
void server_LoadBanList();
int server_ParseBanLine(const DefTokens* line, int lineNumber);
void server_SaveBanList();
bool server_IsBanned(const PlayerSlot& seat);
bool server_IsAddressBanned(platform::Ipv4 address);

void server_RecordPunt(int seatIndex, PuntReason reason, std::uint32_t playerValue = 0, std::uint32_t serverValue = 0);
void server_ClearPunts();
void server_WritePuntLog();
void server_ShowCounters();

// A line of "_PUNT.TXT", if the game was started with "/PUNT.TXT".
void punt_Log(const PlayerSlot* seat, std::string_view tag, std::string_view detail = {});

// "Sat Dec 26 12:57:44 2026"
std::string timestamp_Now();
void log_AppendFile(std::string_view path, std::string_view line);

void server_TogglePlayerList();
void server_ToggleStatusView();

// Both return the new state.
bool server_ToggleLastGame();
bool server_ToggleLockGame();
