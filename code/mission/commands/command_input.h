#pragma once

// The input frame of play. Once per pump it turns keyboard, mouse and joystick into commands, and carries out those
// that are due.

#include <cstdint>

// Connects the command queue to the game's frame counter and to the recorder. Start-up does it, and every mission.
void cmd_ConnectQueue();

void cmd_InitForMission();
void cmd_InputFrame(std::uint32_t frame);
