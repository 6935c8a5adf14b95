#include "tests/support/folders.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    isolateFromDesktop();
    const ScratchFolder folder;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
