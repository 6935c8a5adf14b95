#pragma once

// The live state of a vehicle's artificial pilot.

#include "world/unit_state.h"

#include <array>

struct AIWaypoint {
    RouteMode mode = RouteMode::None;
    int route = 0;
    int node = 0;
};

// Drives one of the model's two special control registers.
struct AIRamp {
    int direction = 0;
    Fixed step = 0;
    Fixed value = 0;
};

struct AIBlock {
    WorldObject* object = nullptr; // Null in a free block.
    AIWaypoint waypoint;
    bool useWaypointHeight = false;
    Angle turretYaw = 0;
    Angle turretPitch = 0;
    std::array<AIRamp, 2> ramps{};
};

enum class AIProfileKind { None = 0, Helicopter = 1, Ground = 2 };

AIProfileKind ai_GetProfileKind(const AIBlock& block);
