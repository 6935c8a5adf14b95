#pragma once

// Streams music from a bank (".SBF"), a block at a time. Whenever a track runs out, the bank's script picks the next.

#include <cstdint>
#include <optional>
#include <string_view>

// Resets the volume to full, so set it afterwards.
bool music_Open(std::string_view bankName, std::string_view scriptName, std::string_view moduleName);
bool music_OpenBankFile(std::string_view bankName, std::string_view scriptName);
void music_Update();

// False when nothing was playing. The bank stays open.
bool music_Stop();
void music_Close();

void music_SelectTrack(std::uint32_t track);
void music_PlayTrack(std::uint32_t track);

// The track last chosen by the script, or -1.
int music_CurrentTrack();

void music_SetVolume(int volume);

// For the script: the first sets the volume at once, the second lets the next track fade to it.
void music_SetTrackVolume(int volume);
void music_SetTargetVolume(int volume);

// The script's global variables, through which the game steers the music. They exist only while it plays.
void music_SetVariable(int index, std::int32_t value);
std::optional<std::int32_t> music_GetVariable(int index);
