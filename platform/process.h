#pragma once

// This process and the programs it starts. No shell is ever involved.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

struct Process {
    int id = 0;
};

// The first argument is the program: a path, or a bare name to look for on the search path. When an output file is
// named it is made anew and receives the program's standard output.
std::optional<Process> startProcess(std::span<const std::string> arguments, std::string_view outputFile = {});

// The exit code, or nothing while the program still runs.
std::optional<int> pollProcess(Process process);
int waitForProcess(Process process);

// Flushes open files and ends at once, running no destructors.
[[noreturn]] void exitProcess(int code);

std::string programPath();

// Texts follow the user's locale; numbers always have a decimal point.
void useUserLocale();

void printError(std::string_view line);

// Hands the pages that the heap holds free back to the system. Loading leaves many, and the frames reuse few of them.
void returnFreeMemory();

// Gives the system back the whole pages inside [start, start + bytes); each reads as zeros when next touched.
void returnPages(void* start, std::size_t bytes);

} // namespace platform
