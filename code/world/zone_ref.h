#pragma once

// Names one room of one building.

#include <array>
#include <cstdint>

struct ZoneRef {
    std::uint32_t bits = 0; // 0 means none.

    static constexpr ZoneRef of(int building, int cell, int zone)
    {
        return {std::uint32_t(building & 0xFFF) << 20 | std::uint32_t(cell & 0x1F) << 12 | std::uint32_t(zone & 0xFFF)};
    }

    // The building's index in the whole object block.
    constexpr int building() const { return int(bits >> 20); }

    // The node of the building's model that holds the room.
    constexpr int cell() const { return int(bits >> 12 & 0x1F); }

    // Numbered from 1 across the whole mission.
    constexpr int zone() const { return int(bits & 0xFFF); }

    constexpr explicit operator bool() const { return bits != 0; }
    constexpr bool operator==(const ZoneRef&) const = default;
};

// The rooms something is in, filled from the front. All empty means outdoors.
using IndoorRefs = std::array<ZoneRef, 4>;
