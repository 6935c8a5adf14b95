// Each benchmark runs in a process of its own, as each test does: the game can be started only once in a process.

#include "tests/support/folders.h"
#include "tests/support/game_files.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void setOption(std::string option)
{
    static char program[] = "korvane_bench";
    char* arguments[] = {program, option.data()};
    int count = int(std::size(arguments));
    benchmark::Initialize(&count, arguments);
}

// One name on each line.
std::string chosenBenchmarks()
{
    std::ostringstream names;
    benchmark::ConsoleReporter listing;
    listing.SetOutputStream(&names);
    setOption("--benchmark_list_tests=true");
    benchmark::RunSpecifiedBenchmarks(&listing);
    setOption("--benchmark_list_tests=false");
    return names.str();
}

void run(const std::string& name)
{
    isolateFromDesktop();
    startBaseServices();
    const ScratchFolder folder;
    benchmark::RunSpecifiedBenchmarks("^" + name + "$");
}

bool runApart(const std::string& name)
{
    const pid_t child = fork();
    if (child == 0) {
        run(name);
        std::exit(EXIT_SUCCESS);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && status == 0;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::istringstream names(chosenBenchmarks());
    int result = EXIT_SUCCESS;
    for (std::string name; std::getline(names, name);) {
        if (!runApart(name)) {
            std::cerr << name << " did not finish\n";
            result = EXIT_FAILURE;
        }
    }
    return result;
}
