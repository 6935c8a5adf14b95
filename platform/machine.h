#pragma once

// What the system tells about the computer.

#include <cstdint>
#include <string>

namespace platform {

struct CpuidResult {
    std::uint32_t eax = 0;
    std::uint32_t ebx = 0;
    std::uint32_t ecx = 0;
    std::uint32_t edx = 0;
};

// All zero for a function that the processor lacks.
CpuidResult cpuid(std::uint32_t function);

int processorCount();

// The rate of the processor's cycle counter; 0 when it has none. It takes a few milliseconds.
int measureMegahertz();

// In bytes. The page file counts memory and swap together.
struct MemoryStatus {
    std::uint64_t totalPhysical = 0;
    std::uint64_t availablePhysical = 0;
    std::uint64_t totalPageFile = 0;
    std::uint64_t availablePageFile = 0;
};

MemoryStatus memoryStatus();

struct SystemVersion {
    std::string name;
    int major = 0;
    int minor = 0;
    std::string release;
};

SystemVersion systemVersion();

} // namespace platform
