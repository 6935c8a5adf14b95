#pragma once

// The queue of commands that keys, mouse, joystick and the game give, each due from a frame on, and what the player's
// input leaves for the game to read.

#include "core/base/flags.h"
#include "core/input/command_id.h"
#include "core/input/mouse.h"

#include <cstdint>
#include <optional>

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

// What the queue asks of the game: the frame that a command given for "now" is stamped with, and the recorder that
// hears each command queued. The game connects them before play; unconnected, a command is due at once and unheard.
struct CommandQueueHooks {
    std::uint32_t (*currentFrame)() = nullptr;
    void (*record)(const Command& command, std::uint32_t stamp) = nullptr;
};
void cmd_SetQueueHooks(const CommandQueueHooks& hooks);

// Forgets every pending key, mouse motion and command.
void cmd_ResetInput();

// The command is due from that frame on; 0 means the current one. Returns how many are waiting; past 32 it is dropped.
int cmd_Queue(const Command& command, std::uint32_t stamp = 0);

// For commands that the game gives in the player's name. They join the queue in the next input frame.
void cmd_QueueSecondary(const Command& command);

// Moves the commands given in the player's name into the queue, due in that frame.
void cmd_MoveSecondaryQueue(std::uint32_t frame);

// Takes the oldest command if it is due in that frame (any command in frame 0). One that is not due yet holds up
// those behind it.
std::optional<Command> cmd_TakeDueCommand(std::uint32_t frame);
