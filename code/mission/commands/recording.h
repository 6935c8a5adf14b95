#pragma once

// Records the queued commands of a mission into a file, and plays such a file back.

#include "core/input/command_id.h"

#include <cstdint>
#include <string>
#include <string_view>

// What the next mission start is to do.
struct RecordingRequest {
    bool record = false;
    bool playBack = false;
    std::string playbackFile;
};

extern RecordingRequest rec_Request;

// Starts playback, and makes the recording's player and mission the current ones. False for a missing or damaged file.
bool rec_LoadHeader(std::string_view fileName);

// Starts recording under the first free name.
bool rec_FindFreeName();

// The end of a playback also ends the program.
void rec_StopPlayback();
void rec_StopRecording();

bool rec_IsPlayingBack();
void rec_Write(const Command& command, std::uint32_t stamp);

// Executes the recorded commands that are due.
void rec_PlayFrame(std::uint32_t frame);
