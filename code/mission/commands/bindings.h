#pragma once

// Turns the state of the devices into queued commands, by the rows of the command table. The input frame drives it;
// the game also asks it what is held and hands it mouse events.

#include "core/input/command_id.h"
#include "core/input/mouse.h"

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

// Whether the key, a mouse button or the joystick input of the command's own row is held.
bool cmd_IsActive(CommandId id);

// Offers a button or wheel event to the rows that are bound to the mouse. True when one took it.
bool cmd_QueueMouseEvent(MouseEvent event);
bool cmd_QueueMouseBinding(MouseEvent event, const CommandDef& row);
