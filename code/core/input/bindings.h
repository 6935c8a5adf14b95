#pragma once

// Turns the state of the devices into queued commands, by the rows of the command table. Only the input frame uses
// this.

#include <cstdint>

struct CommandDef;

// Sorts the table's rows into the lists that the frames of a mission go through.
void cmd_BuildInputLists(std::uint32_t frame);

// Gives each key press to the prompt, to a question, or to its one-shot row.
void cmd_HandleKeys(std::uint32_t frame);
void cmd_QueueHeldKeys(std::uint32_t frame);

void cmd_PollMouse(std::uint32_t frame);
void cmd_PollJoystick(std::uint32_t frame);

// Both tell whether they queued the row's command.
bool cmd_JoyAxisToCommand(const CommandDef& row, std::uint32_t frame);
bool cmd_JoyButtonToCommand(const CommandDef& row, std::uint32_t frame);
