// The client's work in each pump, and what the HUD asks about it.

#include "net/server/update.h"
#include "characters/player.h"
#include "core/input/command_queue.h"
#include "net/client/client.h"
#include "net/client/requests.h"
#include "net/client/state.h"
#include "net/server/seats.h"
#include "platform/clock.h"
#include "world/play_state.h"
#include "world/world_object.h"

#include <utility>

namespace {

constexpr int kMillisecondsPerPump = 16;

// A tick count that covers the period in fewer seconds of the calendar has been speeded up.
constexpr std::uint32_t kClockCheckPeriod = 10'000;
constexpr int kLeastSecondsInPeriod = 9;

struct FrameCounters {
    std::uint32_t all = 0;
    std::uint32_t unpaused = 0;
    std::uint32_t inPlay = 0;
} frames;

void sendOwnState()
{
    if (client_State.awaitingSpawn || !player_State.object)
        return;
    std::array<std::byte, kMaxPayload> buffer;
    if (const ByteSpan record = client_PackObjectState(buffer, *player_State.object); !record.empty())
        client_SendMessage(to_server::ObjectState{record}, kSendOnce);
}

void checkClock()
{
    const ClockCheck now{platform::tickCount(), platform::epochSeconds()};
    std::optional<ClockCheck>& last = client_State.clockCheck;
    if (last && now.tick - last->tick <= kClockCheckPeriod)
        return;

    // A calendar that has been set back proves nothing.
    if (last && now.second >= last->second && now.second - last->second < kLeastSecondsInPeriod) {
        cmd_Queue({CommandId::ExitMission});
        gameloop_State.missionEnd = MissionEnd::ClockCheckFailed;
    }
    last = now;
}

bool sendIsDue()
{
    if (!net_Session.multiplayer)
        return true;
    if (++client_State.framesSinceSend < net_Session.updateRate)
        return false;
    client_State.framesSinceSend = 0;
    return true;
}

} // namespace

void client_Update()
{
    ++client_State.framesSincePacket;
    client_ReadPackets();
    if (!gameloop_State.paused)
        player_Frame();
    if (!sendIsDue())
        return;

    if (net_Session.isNetworkClient()) {
        sendOwnState();
        checkClock();
        if (gameloop_State.gameOver)
            client_SendMessage(to_server::GameOver{}, kSendOnce);
    }
    // A client whose host has gone stays where it is, under the notice that says so, until the player leaves; one
    // that can send nothing more to a host still there leaves the game.
    if (!client_Flush() && net_Session.isNetworkClient() && !server_State.sessionEnded)
        cmd_Queue({CommandId::ExitMission});
}

void client_CountFrame()
{
    ++frames.all;
    if (gameloop_State.paused)
        return;
    ++frames.unpaused;
    if (!gameloop_State.frozen)
        ++frames.inPlay;
}

std::uint32_t client_GetFramesInPlay()
{
    return frames.inPlay;
}

void client_ClearStatsCounters()
{
    gameloop_State.paused = false;
    gameloop_State.frozen = false;
    frames = {};
}

int client_TakeBytesReceived()
{
    return std::exchange(client_State.bytesReceived, 0);
}

int client_GetLagSeconds()
{
    return client_State.framesSincePacket * kMillisecondsPerPump / 1000;
}

int client_GetLocalHealth()
{
    return net_Session.hosting && player_State.object ? player_State.object->health : client_State.status.health;
}

int client_GetLocalCondition()
{
    const WorldObject* player = player_State.object;
    return net_Session.hosting && player ? player->secondCondition : client_State.status.condition;
}

int client_GetRespawnTimer()
{
    if (!net_Session.multiplayer)
        return 0;
    return net_Session.hosting ? server_HostSeat().life.respawnWait : client_State.status.respawnWait;
}

int client_GetRespawnInfo()
{
    if (!net_Session.multiplayer)
        return 0;
    return net_Session.hosting ? server_HostSeat().life.deadValue : client_State.status.deadValue;
}

int client_GetStartCountdown()
{
    if (!net_Session.multiplayer)
        return 0;
    return net_Session.hosting ? server_GetStartCountdown() : client_State.status.startCountdown;
}
