#include "tests/support/game_files.h"
#include "tests/support/hosted_game.h"

#include <benchmark/benchmark.h>

namespace {

// One pump of a full server that serves its clients in every pump, with two of them firing and 100 objects on the move.
void host_update(benchmark::State& state)
{
    startBaseServices();
    resetFileLayer();
    HostedGame game;
    for (int i = 0; i < 100; ++i)
        game.add(5304, 7 * i, 50).flags.set(ObjectFlag::StateChanged);
    game.start();
    for (int i = 1; i < kMaxSeats; ++i)
        game.enter().object->pose.position.x = fixed_FromUnits(30 * i);

    for (auto _ : state) {
        for (PlayerSlot& seat : server_Seats().subspan(1)) {
            seat.pumpsInGame = 0; // These clients answer no questions.
            if (seat.index <= 2)
                game.say(seat, to_server::Fire{obj_IndexOf(seat.object), ShotFlag::Ammunition, HostedGame::kBullet,
                                               seat.object->pose.position});
        }
        game.run(1);
    }
}
BENCHMARK(host_update)->Unit(benchmark::kMillisecond);

} // namespace
