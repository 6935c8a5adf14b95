/*
 * Runs the stages of an input frame in a fixed order. Devices fill the queue, the due commands are
 * executed, the recorder has its turn, and the move function of the player's item comes last.
 * cmd_InitForMission must connect the queue and build the input lists before the first frame of a
 * mission.
 */
#include "mission/commands/command_input.h"

#include "characters/player.h"
#include "characters/troop_controls.h"
#include "core/input/command_queue.h"
#include "core/input/message_lines.h"
#include "core/input/mouse.h"
#include "mission/commands/bindings.h"
#include "mission/commands/command_executor.h"
#include "mission/commands/console.h"
#include "mission/commands/prompt.h"
#include "mission/commands/recording.h"
#include "mission/game_loop.h"
#include "world/item_def.h"
#include "world/world_object.h"

namespace {

// A command may queue more, or empty the queue.
void executeDueCommands(std::uint32_t frame)
{
    // Takes one command at a time and asks the queue anew after each, so changes made by a command
    // count at once.
    while (const std::optional<Command> command = cmd_TakeDueCommand(frame))
        cmd_Execute(*command);
}

void runPlayerInputFunction()
{
    const WorldObject* player = player_State.object;
    if (player && player->item && player->item->handleMoveKeys)
        player->item->handleMoveKeys();
}

} // namespace

void cmd_ConnectQueue()
{
    cmd_SetQueueHooks({.currentFrame = [] { return gameloop_State.frameCounter; }, .record = rec_Write});
}

void cmd_InitForMission()
{
    cmd_ConnectQueue();
    mouse_SetHandler(player_HandleKey);
    mouse_ClipCursor();
    msg_ClearAll();
    cmd_ResetInput();
    cmd_Input.keyMode = KeyMode::Play;
    cmd_BuildInputLists(gameloop_State.frameCounter);
    chat_InitForMission();
    prompt_Clear();
    prompt_LoadAnswerKeys();
}

void cmd_InputFrame(std::uint32_t frame)
{
    // The controls start empty in each frame, so an input that is no longer held leaves nothing
    // behind.
    cmd_Input.controls = {};
    cmd_Input.actions.clear({PlayerAction::CameraLeft, PlayerAction::CameraRight});

    cmd_HandleKeys(frame);
    // During playback the live mouse and joystick are not polled, so they cannot mix with the
    // recording.
    if (!rec_IsPlayingBack()) {
        cmd_PollMouse(frame);
        cmd_PollJoystick(frame);
    }
    // While a prompt is open, held keys are text and must not also act as commands.
    if (prompt_GetMode() == PromptMode::None)
        cmd_QueueHeldKeys(frame);
    cmd_MoveSecondaryQueue(frame);

    executeDueCommands(frame);
    rec_PlayFrame(frame);
    runPlayerInputFunction();
}
