#pragma once

// The mission's groups of objects, which triggers count and command together.

#include "world/unit_state.h"

#include <array>
#include <cstdint>

constexpr int kMaxSides = 64;

// Sixteen words in a saved game, in this order.
struct SideRecord {
    std::int32_t fileValue = 0;
    std::array<std::int32_t, 8> triggerWords{};
    AlertLevel state = AlertLevel::Green;
    int total = 0;
    int living = 0;
    std::array<std::int32_t, 2> fileValues{};
    int recounts = 0;
    int timer = 0; // The speed wanted of the group's locomotives.
};

// Side 0 stands for no group and counts nothing.
extern std::array<SideRecord, kMaxSides> side_Table;

// Null outside the table.
SideRecord* side_Get(int side);

void side_CountObjects();
void side_CountAlive();

// These ignore a side outside the table.
void side_ResetState(int side);
void side_SetStateOne(int side);
void side_SetDefeated(int side);
void side_SetTimer(int side, int time);

// From the unit in which missions give timers and train speeds.
int side_ConvertTimer(int time);
