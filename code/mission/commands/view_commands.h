#pragma once

// The commands that work the camera and the radar.

struct Command;

// False for any other command.
bool cmd_ExecuteViewCommand(const Command& command);
