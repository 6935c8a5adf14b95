#pragma once

// What has happened in the mission so far, for its triggers to test. Objects are named by mission id, and only ids
// below 128 are recorded. Marking something out of range does nothing, and testing it gives false.

#include "world/routes.h"
#include "world/sides.h"

#include <array>
#include <cstdint>

constexpr int kRecordedIds = 128;

template <int Rows, int Columns>
struct BitGrid {
    std::array<std::uint32_t, Rows * Columns / 32> words{};

    static constexpr bool holds(int row, int column)
    {
        return row >= 0 && row < Rows && column >= 0 && column < Columns;
    }

    void set(int row, int column, bool on = true)
    {
        if (!holds(row, column))
            return;
        std::uint32_t& word = words[(row * Columns + column) / 32];
        word = (word & ~(1u << column % 32)) | std::uint32_t(on) << column % 32;
    }

    bool test(int row, int column) const
    {
        return holds(row, column) && (words[(row * Columns + column) / 32] >> column % 32 & 1);
    }
};

// The nodes that each group or object has reached.
template <int Rows>
using RouteBits = BitGrid<Rows, kMaxRoutes * kMaxRouteNodes>;

// -1, which no grid holds, for a route or node out of range.
constexpr int trig_RouteColumn(int route, int node)
{
    return BitGrid<kMaxRoutes, kMaxRouteNodes>::holds(route, node) ? route * kMaxRouteNodes + node : -1;
}

// Who has done one thing to whom.
struct DeedBits {
    BitGrid<kMaxSides, kMaxSides> groupToGroup;
    BitGrid<kRecordedIds, kMaxSides> objectToGroup;
    BitGrid<kRecordedIds, kMaxSides> objectByGroup; // The row is the object that it was done to.
    BitGrid<kRecordedIds, kRecordedIds> objectToObject;
};

struct EventBits {
    RouteBits<kMaxSides> groupRoutes;
    RouteBits<kRecordedIds> objectRoutes;
    DeedBits saw;
    DeedBits targeted;
    DeedBits hit;
};
extern EventBits trig_Bits;

void trig_MarkGroupWaypoint(int group, int route, int node);
void trig_MarkObjectWaypoint(int id, int route, int node);

void trig_MarkGroupSawGroup(int group, int otherGroup);
void trig_MarkGroupSawObject(int group, int otherId);
void trig_MarkObjectSawGroup(int id, int otherGroup);
void trig_MarkObjectSawObject(int id, int otherId);

void trig_MarkGroupTargetedGroup(int group, int otherGroup);
void trig_MarkGroupTargetedObject(int group, int otherId);
void trig_MarkObjectTargetedGroup(int id, int otherGroup);
void trig_MarkObjectTargetedObject(int id, int otherId);

void trig_MarkGroupHitGroup(int group, int otherGroup);
void trig_MarkGroupHitObject(int group, int otherId);
void trig_MarkObjectHitGroup(int id, int otherGroup);
void trig_MarkObjectHitObject(int id, int otherId);

// Bit n stands for condition n, counted from 1.
void trig_GetWinLoseMasks(std::uint32_t& won, std::uint32_t& lost);
