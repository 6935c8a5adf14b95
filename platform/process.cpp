/*
 * Starts child programs, collects their exit codes and wraps a few calls that act on the whole
 * process. The id from startProcess goes to pollProcess or waitForProcess, which share reap and
 * differ only in whether it blocks. Failures come back as values, an empty optional or -1, and not
 * as exceptions.
 */
#include "platform/process.h"

#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <malloc.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

constexpr int kKilledBySignal = 128;

// A finished child can be collected just once, so asking again normally gives -1. A child ended by
// signal 9 gives 128 + 9 = 137.
std::optional<int> reap(Process process, int options)
{
    int status = 0;
    pid_t result;
    // A signal handled by this process can interrupt the wait, which says nothing about the child,
    // so it is tried again.
    do
        result = waitpid(process.id, &status, options);
    while (result < 0 && errno == EINTR);

    if (result == 0)
        return std::nullopt;
    if (result < 0)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : kKilledBySignal + WTERMSIG(status);
}

} // namespace

std::optional<Process> startProcess(std::span<const std::string> arguments, std::string_view outputFile)
{
    if (arguments.empty())
        return std::nullopt;
    // The pointers borrow the text of the arguments, which outlives the call. The list must end in
    // a null.
    std::vector<char*> words;
    for (const std::string& argument : arguments)
        words.push_back(const_cast<char*>(argument.c_str()));
    words.push_back(nullptr);

    const std::string output(outputFile);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!output.empty())
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    // The child keeps only standard input, output and error; descriptors from 3 up are closed
    // before the program runs.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

    pid_t id = 0;
    // The error is the returned number, not errno.
    const int error = posix_spawnp(&id, words[0], &actions, nullptr, words.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? std::optional(Process{id}) : std::nullopt;
}

std::optional<int> pollProcess(Process process)
{
    return reap(process, WNOHANG);
}

int waitForProcess(Process process)
{
    return reap(process, 0).value_or(-1);
}

void exitProcess(int code)
{
    std::fflush(nullptr);
    _exit(code);
}

std::string programPath()
{
    std::error_code ignored;
    // On failure the path, and so the string, is empty.
    return std::filesystem::read_symlink("/proc/self/exe", ignored);
}

void useUserLocale()
{
    std::setlocale(LC_ALL, "");
    // This must follow LC_ALL, which would otherwise set the number format again.
    std::setlocale(LC_NUMERIC, "C");
}

void printError(std::string_view line)
{
    // The precision bounds the read, since a view need not end in a null.
    std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
}

void returnFreeMemory()
{
    malloc_trim(0);
}

void returnPages(void* start, std::size_t bytes)
{
    const auto pageSize = std::uintptr_t(sysconf(_SC_PAGESIZE));
    // The start is rounded up and the end down, so bytes outside the range keep their contents.
    // With pages of 4096, start 5000 and 10000 bytes give 8192 to 12288, one page. A range without
    // a whole page gives end <= first and nothing happens.
    const std::uintptr_t first = (std::uintptr_t(start) + pageSize - 1) & ~(pageSize - 1);
    const std::uintptr_t end = (std::uintptr_t(start) + bytes) & ~(pageSize - 1);
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
}

} // namespace platform
