// Each benchmark runs in a process of its own, as each test does: the game can be started only once in a process.
// Frame times are also given as multiples of reference_pass from the same run, which a busy machine changes less.

#include "app/floor_links.h"
#include "tests/support/folders.h"
#include "tests/support/game_files.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* kYardstick = "reference_pass";
constexpr const char* kMeasuredAgainstIt[] = {"mission_frame", "mission_passes", "mission_load"};

// Tells the parent the real time of each run, one "name seconds" line each.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    explicit RecordingReporter(int output) : output(output) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations == 0)
                continue;
            const std::string line = run.run_name.function_name + " " +
                                     std::to_string(run.real_accumulated_time / double(run.iterations)) + "\n";
            [[maybe_unused]] const ssize_t written = write(output, line.data(), line.size());
        }
    }

private:
    int output;
};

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

void run(const std::string& name, int output)
{
    isolateFromDesktop();
    startBaseServices();
    main_ConnectFloors(); // The game does so at start-up, and benchmarks that start no game need the same calls.
    const ScratchFolder folder;
    RecordingReporter reporter(output);
    benchmark::RunSpecifiedBenchmarks(&reporter, "^" + name + "$");
}

using Times = std::map<std::string, double>;

void readTimes(int input, Times& times)
{
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = read(input, buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(got));
    std::istringstream lines(text);
    std::string name;
    for (double seconds = 0; lines >> name >> seconds;)
        times[name] = seconds;
}

bool runApart(const std::string& name, Times& times)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return false;
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        run(name, pipeEnds[1]);
        std::fflush(stdout);
        std::exit(EXIT_SUCCESS);
    }
    close(pipeEnds[1]);
    readTimes(pipeEnds[0], times);
    close(pipeEnds[0]);
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && status == 0;
}

void printRatios(const Times& times)
{
    const auto yardstick = times.find(kYardstick);
    if (yardstick == times.end() || yardstick->second <= 0)
        return;
    for (const char* name : kMeasuredAgainstIt) {
        if (const auto measured = times.find(name); measured != times.end())
            std::printf("%s = %.2f x %s\n", name, measured->second / yardstick->second, kYardstick);
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::istringstream names(chosenBenchmarks());
    int result = EXIT_SUCCESS;
    Times times;
    for (std::string name; std::getline(names, name);) {
        if (!runApart(name, times)) {
            std::cerr << name << " did not finish\n";
            result = EXIT_FAILURE;
        }
    }
    printRatios(times);
    return result;
}
