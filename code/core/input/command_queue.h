#pragma once

// The input frame. Once per pump it turns keyboard, mouse and joystick into commands, and executes those that are due.

#include "core/base/flags.h"
#include "core/input/command_id.h"
#include "core/input/mouse.h"

#include <cstdint>

struct CommandDef;

// What the player has done. Commands set these bits, and the mission's triggers consume them. The gunship's controls
// use bits 10 to 22 and 29.
enum class PlayerAction : std::uint32_t {
    CameraDown = 0x4,
    CameraLeft = 0x10, // This and CameraRight last for one frame, and turn the chase camera.
    CameraRight = 0x40,
    ZoomIn = 0x80,
    CameraUp = 0x100,
    ZoomOut = 0x200,
    FirstPersonView = 0x4000000,
    ChaseView = 0x8000000,
    CockpitView = 0x10000000,
};

// What this frame's commands ask of the player's soldier or gunship, which give the two words their meaning.
struct FrameControls {
    std::uint32_t commandWord = 0; // For a soldier, the motion bits.
    std::uint32_t requestWord = 0;
    std::int16_t pitch = 0;
    std::int16_t roll = 0;
    std::int16_t collective = 0;
    std::int16_t rudder = 0;
    std::int16_t lookPitch = 0;
    std::int16_t lookTurn = 0;
};

enum class KeyMode : std::uint8_t {
    Play = 0,
    Menu = 8, // The arming-point or wingman menu is open: arrows, digits and the like give the Menu commands.
};

struct InputState {
    FrameControls controls; // Cleared at the start of every frame.
    Flags<PlayerAction> actions;
    KeyMode keyMode = KeyMode::Play;
};

extern InputState cmd_Input;

void cmd_InitForMission();

// Forgets every pending key, mouse motion and command.
void cmd_ResetInput();

void cmd_InputFrame(std::uint32_t frame);

// The command is due from that frame on; 0 means the current one. Returns how many are waiting; past 32 it is dropped.
int cmd_Queue(const Command& command, std::uint32_t stamp = 0);

// For commands that the game gives in the player's name. They join the queue in the next input frame.
void cmd_QueueSecondary(const Command& command);

// Whether the key, a mouse button or the joystick input of the command's own row is held.
bool cmd_IsActive(CommandId id);

// Offers a button or wheel event to the rows that are bound to the mouse. True when one took it.
bool cmd_QueueMouseEvent(MouseEvent event);
bool cmd_QueueMouseBinding(MouseEvent event, const CommandDef& row);
