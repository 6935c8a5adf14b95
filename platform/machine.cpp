/*
 * Gathers facts about the computer from the processor, the C++ library and the Linux kernel. Each
 * function stands alone and keeps nothing between calls.
 */
#include "platform/machine.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sys/utsname.h>
#include <thread>

#ifdef __x86_64__
#include <cpuid.h>
#endif

namespace platform {

CpuidResult cpuid([[maybe_unused]] std::uint32_t function)
{
    CpuidResult result;
#ifdef __x86_64__
    __get_cpuid(function, &result.eax, &result.ebx, &result.ecx, &result.edx);
#endif
    return result;
}

int measureMegahertz()
{
#if defined(__x86_64__)
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const std::uint64_t startCycles = __builtin_ia32_rdtsc();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The sleep may overrun, so the cycles are divided by the time that really passed. Cycles per
    // microsecond are megahertz: 30,000,000 cycles in 10,000 microseconds give 3000, and 3001
    // after the added one.
    const std::chrono::duration<double, std::micro> elapsed = Clock::now() - start;
    return int(double(__builtin_ia32_rdtsc() - startCycles) / elapsed.count() + 1);
#else
    return 0;
#endif
}

int processorCount()
{
    return int(std::thread::hardware_concurrency());
}

MemoryStatus memoryStatus()
{
    MemoryStatus status;
    std::ifstream file("/proc/meminfo");
    std::string key;
    std::string unit;
    // The rest of the line is read even when it holds no unit, so that the next key starts on a
    // fresh line.
    for (std::uint64_t kilobytes; file >> key >> kilobytes && std::getline(file, unit);) {
        const std::uint64_t bytes = kilobytes * 1024;
        if (key == "MemTotal:")
            status.totalPhysical = bytes;
        else if (key == "MemAvailable:")
            status.availablePhysical = bytes;
        else if (key == "SwapTotal:")
            status.totalPageFile = bytes;
        else if (key == "SwapFree:")
            status.availablePageFile = bytes;
    }
    status.totalPageFile += status.totalPhysical;
    status.availablePageFile += status.availablePhysical;
    return status;
}

SystemVersion systemVersion()
{
    utsname system{};
    uname(&system);
    SystemVersion version{.name = system.sysname, .release = system.release};
    // Reading stops at the second dot: "6.8.0" gives 6 and 8.
    std::sscanf(system.release, "%d.%d", &version.major, &version.minor);
    return version;
}

} // namespace platform
