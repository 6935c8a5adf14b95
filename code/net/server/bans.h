#pragma once

// Bans, kicks and the logs of them.

#include <string_view>

struct PlayerSlot;

void punt_Log(const PlayerSlot* seat, std::string_view tag, std::string_view detail);
void server_SaveBanList();
