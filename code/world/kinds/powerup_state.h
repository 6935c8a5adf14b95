#pragma once

// What a power-up or a dropped weapon keeps beyond the members that every object has.

#include <array>
#include <cstdint>

struct ActionDef;
struct PowerUpDef;

struct PowerUpState {
    PowerUpDef* definition = nullptr;
    ActionDef* pickupAction = nullptr;
    ActionDef* respawnAction = nullptr;
    int respawnCountdown = 0; // -1 while it lies there to be taken.

    int effectIndex = 0;

    // 1-based model points: the one named "EFFECT", and the one the item's effect starts from.
    int defaultEffectPoint = 0;
    int effectPoint = 0;

    std::array<std::int16_t, 6> droppedAmmo{};
};
