/*
 * Keeps waiting commands in two lists: a main queue whose entries carry the frame they are due
 * from, and a secondary one without stamps. cmd_MoveSecondaryQueue stamps the second list's
 * commands and passes them through cmd_Queue, so both kinds meet the same limit and recorder.
 * Commands leave in the order they were queued, whatever their stamps.
 */
#include "core/input/command_queue.h"

#include "core/input/keyboard.h"
#include "core/input/mouse.h"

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
CommandQueueHooks hooks;

bool isRecorded(CommandId id)
{
    return id != CommandId::CommandPrompt && id != CommandId::ToggleCaptureQuality;
}

std::uint32_t currentFrame()
{
    return hooks.currentFrame ? hooks.currentFrame() : 0;
}

} // namespace

void cmd_SetQueueHooks(const CommandQueueHooks& given)
{
    hooks = given;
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

int cmd_Queue(const Command& command, std::uint32_t stamp)
{
    // A full queue drops the newcomer before the recorder hears of it, so a recording holds no
    // command that was never queued.
    if (queues.main.size() < kQueueCapacity) {
        queues.main.push_back({command, stamp ? stamp : currentFrame()});
        if (isRecorded(command.id) && hooks.record)
            hooks.record(command, queues.main.back().stamp);
    }
    return int(queues.main.size());
}

void cmd_QueueSecondary(const Command& command)
{
    if (queues.secondary.size() < kQueueCapacity)
        queues.secondary.push_back(command);
}

void cmd_MoveSecondaryQueue(std::uint32_t frame)
{
    for (Command command : queues.secondary) {
        command.third = kSecondaryCommand;
        cmd_Queue(command, frame);
    }
    queues.secondary.clear();
}

std::optional<Command> cmd_TakeDueCommand(std::uint32_t frame)
{
    // With stamps 12 and 10 waiting in that order, frame 11 gets nothing; frame 12 takes the
    // first, and the next call the second.
    if (queues.main.empty() || (frame != 0 && queues.main.front().stamp > frame))
        return std::nullopt;
    const Command command = queues.main.front().command;
    queues.main.erase(queues.main.begin());
    return command;
}
