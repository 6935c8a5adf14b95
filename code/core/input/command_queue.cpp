#include "core/input/command_queue.h"

#include "characters/player.h"
#include "characters/troop_controls.h"
#include "core/input/bindings.h"
#include "core/input/command_executor.h"
#include "core/input/console.h"
#include "core/input/keyboard.h"
#include "core/input/message_lines.h"
#include "core/input/prompt.h"
#include "core/input/recording.h"
#include "world/item_def.h"
#include "world/play_state.h"
#include "world/world_object.h"

#include <vector>

InputState cmd_Input;

namespace {

constexpr std::size_t kQueueCapacity = 32;

struct QueuedCommand {
    Command command;
    std::uint32_t stamp;
};

// Oldest first.
struct Queues {
    std::vector<QueuedCommand> main;
    std::vector<Command> secondary;
};

Queues queues;

bool isRecorded(CommandId id)
{
    return id != CommandId::CommandPrompt && id != CommandId::ToggleCaptureQuality;
}

void moveSecondaryQueue(std::uint32_t frame)
{
    for (Command command : queues.secondary) {
        command.third = kSecondaryCommand;
        cmd_Queue(command, frame);
    }
    queues.secondary.clear();
}

// A command may queue more, or empty the queue. One that is not due yet holds up those behind it.
void executeDueCommands(std::uint32_t frame)
{
    while (!queues.main.empty() && (frame == 0 || queues.main.front().stamp <= frame)) {
        const Command command = queues.main.front().command;
        queues.main.erase(queues.main.begin());
        cmd_Execute(command);
    }
}

void runPlayerInputFunction()
{
    const WorldObject* player = player_State.object;
    if (player && player->item && player->item->handleMoveKeys)
        player->item->handleMoveKeys();
}

} // namespace

void cmd_InitForMission()
{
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

void cmd_ResetInput()
{
    // First, since the clicks that are still waiting queue their commands as they are read.
    if (mouse_IsOwned())
        mouse_ReadRelative();
    kbd_FlushQueue();
    kbd_ClearKeysDown();
    queues.main.clear();
    queues.secondary.clear();
}

void cmd_InputFrame(std::uint32_t frame)
{
    cmd_Input.controls = {};
    cmd_Input.actions.clear({PlayerAction::CameraLeft, PlayerAction::CameraRight});

    cmd_HandleKeys(frame);
    if (!rec_IsPlayingBack()) {
        cmd_PollMouse(frame);
        cmd_PollJoystick(frame);
    }
    if (prompt_GetMode() == PromptMode::None)
        cmd_QueueHeldKeys(frame);
    moveSecondaryQueue(frame);

    executeDueCommands(frame);
    rec_PlayFrame(frame);
    runPlayerInputFunction();
}

int cmd_Queue(const Command& command, std::uint32_t stamp)
{
    if (queues.main.size() < kQueueCapacity) {
        queues.main.push_back({command, stamp ? stamp : gameloop_State.frameCounter});
        if (isRecorded(command.id))
            rec_Write(command, queues.main.back().stamp);
    }
    return int(queues.main.size());
}

void cmd_QueueSecondary(const Command& command)
{
    if (queues.secondary.size() < kQueueCapacity)
        queues.secondary.push_back(command);
}
