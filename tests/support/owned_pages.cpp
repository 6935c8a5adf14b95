/*
 * Walks the range page by page and adds up the pages that Linux's pagemap marks as both present
 * and mapped by this process alone.
 */
#include "tests/support/owned_pages.h"

#include <cstdint>
#include <cstdio>
#include <unistd.h>

std::size_t ownedBytes(const void* start, std::size_t bytes)
{
    constexpr int kPresent = 63, kExclusive = 56;
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    std::FILE* map = std::fopen("/proc/self/pagemap", "rb");
    // Without the map the whole range counts as owned.
    if (!map)
        return bytes;
    std::size_t owned = 0;
    // Starts at the page holding the first byte and counts whole pages: 100 bytes across a
    // boundary can give 8192 with pages of 4096.
    for (std::uintptr_t at = std::uintptr_t(start) / page * page; at < std::uintptr_t(start) + bytes; at += page) {
        std::uint64_t entry = 0;
        std::fseek(map, long(at / page * sizeof entry), SEEK_SET);
        if (std::fread(&entry, sizeof entry, 1, map) == 1 && (entry >> kPresent & 1) && (entry >> kExclusive & 1))
            owned += page;
    }
    std::fclose(map);
    return owned;
}
