/*
 * Times server_Update on a host whose seats are all taken, with the clients played by Guest
 * objects in the same process and thread. Each guest joins over a socket, then sends its messages
 * before each update. Host and guests share net_Session, and the host must be pumped by hand
 * whenever a guest waits for an answer. Only the update itself is on the clock.
 */
#include "core/settings/config.h"
#include "net/provider.h"
#include "net/server/update.h"
#include "tests/support/game_files.h"
#include "tests/support/hosted_game.h"
#include "world/object_net_state.h"
#include "world/play_state.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int kUpdateRate = 6; // That of a local network.

// What the host sees of a client, at the other end of a real socket.
class Guest {
public:
    // Goes through the whole joining sequence and returns once the guest has a seat and an object
    // in the game. The host must already be running its session, or the search never ends.
    Guest()
    {
        endpoint.setPorts(0, net_GetRecvPort());
        endpoint.open("127.0.0.1");
        std::vector<pellix::Session> found;
        // The host answers only when pumped, and nothing else does that here, so each waiting loop
        // has to do it.
        while ((found = endpoint.findSessions()).empty())
            server_PumpPackets();
        while (endpoint.join(found[0].id, "") == pellix::JoinResult::Connecting)
            server_PumpPackets();
        // The seat stays null until the host has taken in the new player. Serving the endpoint
        // between tries keeps the guest's side of the exchange moving.
        for (const pellix::PlayerId id = endpoint.createPlayer({"Guest", {}}).value(); !seat; endpoint.serve()) {
            server_PumpPackets();
            seat = server_FindPlayerById(id);
        }
        HostedGame::say(*seat, to_server::JoinRequest{});
        HostedGame::say(*seat, to_server::Ready{});
        // Spaces the guests 30 units apart by seat: seat 3 stands at 90.
        seat->object->pose.position.x = fixed_FromUnits(30 * seat->index);
    }

    // Its state and a shot with every update.
    void pump(std::uint32_t number)
    {
        while (const std::optional<pellix::Message> message = endpoint.nextMessage())
            net_ProcessPacket(connection, message->data, [](std::uint8_t, ByteSpan) {});
        seat->pumpsInGame = 0; // It answers no questions.
        // Spreads the guests' messages over the pumps: seat 2 sends at pumps 4, 10 and 16, seat 3
        // at 3, 9 and 15.
        if ((number + seat->index) % kUpdateRate != 0)
            return;

        WorldObject& player = *seat->object;
        std::array<std::byte, kMaxPayload> buffer;
        net_Session.hostPlays = true; // Only who plays packs a client's record.
        net_QueueMessage(connection, to_server::ObjectState{objdata_PackClientState(player, buffer)}, kSendOnce);
        // Put back at once, since the host reads the same session.
        net_Session.hostPlays = false;
        net_QueueMessage(
            connection,
            to_server::Fire{obj_IndexOf(&player), ShotFlag::Ammunition, HostedGame::kBullet, player.pose.position},
            net_RepeatedFor(kPumpsPerSecond));
        net_Flush(connection, [this](ByteSpan packet) { endpoint.send(pellix::kHostId, packet); });
    }

private:
    pellix::Endpoint endpoint{kGameGuid};
    NetConnection connection;
    PlayerSlot* seat = nullptr;
};

// One pump of a full server, sockets and all, with every client firing and 100 objects on the move.
void host_update(benchmark::State& state)
{
    startBaseServices();
    resetFileLayer();
    HostedGame game;
    for (int i = 0; i < 100; ++i)
        game.add(5304, 7 * i, 50).flags.set(ObjectFlag::StateChanged);
    // Port 0 lets the system pick a free port. The temporary socket is gone at the end of the
    // statement, which leaves the number for the host to use.
    config_Values.mpServerGamePort = platform::UdpSocket::open(0).port();
    if (!net_SetupMode(NetworkMode::Internet, "", {}, "127.0.0.1") || !net_HostSession("Bench", kMaxSeats, "", {}) ||
        !net_CreatePlayer("Host", true, {}))
        return state.SkipWithError("cannot host");
    net_Session.updateRate = kUpdateRate;
    game.start();
    // The host's own player has the remaining seat. The guests are built in turn, so each has
    // joined before the next one starts.
    std::deque<Guest> guests(kMaxSeats - 1);

    for ([[maybe_unused]] auto _ : state) {
        ++gameloop_State.frameCounter;
        for (Guest& guest : guests)
            guest.pump(gameloop_State.frameCounter);
        // The clock starts after the guests have sent their messages, so their work isn't counted.
        // UseManualTime below makes the benchmark take the time set here.
        const auto start = std::chrono::steady_clock::now();
        server_Update();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["players"] = server_CountPlayers();
    // The shots of seat 1 alone, not a total.
    state.counters["shots"] = server_Seats()[1].score.shots;
    net_Close();
}
BENCHMARK(host_update)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
