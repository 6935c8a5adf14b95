#pragma once

// The game messages and chat lines that the HUD shows.

#include <cstdint>
#include <string_view>

void msg_AddLine(std::string_view text, std::uint32_t colour);
void msg_AddChatLine(std::string_view text, std::uint32_t colour);
