#pragma once

// What machine the game runs on, and how much of its memory a run took.

#include "platform/machine.h"

#include <cstdint>
#include <span>
#include <string>

struct SystemInfo {
    std::string vendor;
    int type = 0;
    int family = 0;
    int model = 0;
    int stepping = 0;
    bool mmx = false;
    bool threeDNow = false;
    bool sse = false;
    bool cacheKnown = false;
    int l1DataKB = 0;
    int l1CodeKB = 0;
    int l2KB = 0;
    int cpuCount = 0;
    platform::MemoryStatus memory;
    platform::SystemVersion system;
};

SystemInfo sys_DetectCPU();

// Takes a sample of the free memory.
void sys_TrackMemory();

// Bytes between the most and the least free page file sampled.
std::uint64_t sys_GetMemoryUsed();

std::string sys_FormatGuid(std::span<const std::byte, 16> guid);
