#pragma once

// Bans, kicks and the logs of them.

#include <string_view>

struct PlayerSlot;

void punt_Log(const PlayerSlot* seat, std::string_view tag, std::string_view detail);
void server_SaveBanList();

void server_KickPlayer(int seatIndex);
void server_BanPlayer(int seatIndex);
void server_ShowCounters();
void server_WritePuntLog();
void server_TogglePlayerList();
void server_ToggleStatusView();
// Both return the new state.
bool server_ToggleLastGame();
bool server_ToggleLockGame();
