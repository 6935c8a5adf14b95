#pragma once

// Lines, arrows and circles that are drawn over the world for a while, to show what the game is thinking.

#include "core/base/fixed.h"
#include "core/base/list_pool.h"

#include <cstdint>

enum class MarkerShape : std::uint32_t { Line = 0, Arrow = 1, Circle = 2, CircleWithRadius = 3 };

struct WorldMarker : ListNode<WorldMarker> {
    std::uint32_t id = 0;
    MarkerShape shape = MarkerShape::Line;
    std::uint32_t colour = 0; // 0x00RRGGBB.
    FixedVec3 from;
    FixedVec3 to;
    Angle angle = 0; // Of a circle's radius line.
    Fixed radius = 0;

    // Milliseconds.
    std::uint32_t lastUpdate = 0; // 0 until it has been drawn.
    std::uint32_t endTime = 0;    // 0 for never.

    float alpha = 0;     // How far it has faded: 0 is fully drawn.
    float alphaRate = 0; // Per millisecond.
};

// Leaves a mark wherever the local player goes.
extern bool marker_ShowTrail;

void marker_Init();

// Restarts the marker of that id, or adds one. A lifetime of 0 has no end. Null when memory has run out.
WorldMarker* marker_Start(std::uint32_t id, MarkerShape shape, std::uint32_t colour, const FixedVec3& point,
                          std::uint32_t lifetime);
void marker_SetEndPoint(WorldMarker* marker, const FixedVec3& point);

// Once for each drawn frame.
void marker_DrawAll();
