#include "tests/support/folders.h"
#include "tests/support/game_files.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    isolateFromDesktop();
    startBaseServices();
    const ScratchFolder folder;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
