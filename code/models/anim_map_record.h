#pragma once

// A loaded animation map, shared by the registry and the players.

#include "models/animmap.h"

#include <array>

struct AnimMap {
    FixedText<64> name; // Empty when it stands in for a missing file.
    int slotCount = 0;

    // The alternative that plays next for each number; numbers without their own point at the default's. All players
    // of the map share the turns.
    std::array<AnimSlot*, kAnimIdCount> slots{};

    static int indexOf(AnimId id) { return int(id) >= 0 && int(id) < kAnimIdCount ? int(id) : 0; }
    AnimSlot*& head(AnimId id) { return slots[indexOf(id)]; }
    AnimSlot* defaultSlot() const { return slots[0]; }
};
