#pragma once

// What becomes of a typed line: a console command, or chat.

#include <string_view>

// A command's name and up to three numbers, or a request for the server. An unknown word does nothing.
void console_ExecuteLine(std::string_view line);

void chat_SendAll(std::string_view text);
void chat_SendTeam(std::string_view text);

// Only a dedicated host can address the teams by colour.
void chat_SendRed(std::string_view text);
void chat_SendBlue(std::string_view text);

// The flood guard: false for a line that was sent a moment ago.
bool chat_AllowLine(std::string_view text);

// False just after a line was sent, so that the key that ended it opens no new prompt.
bool chat_IsReady();
void chat_InitForMission();
