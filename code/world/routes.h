#pragma once

// The mission's routes: runs of markers that soldiers, vehicles and creatures follow.

#include "core/base/flags.h"

#include <array>
#include <cstdint>

struct WorldObject;

constexpr int kMaxRoutes = 128;
constexpr int kMaxRouteNodes = 32;

enum class RouteFlag : std::uint32_t { StopAtEnd = 0x1, PlayerWaypoints = 0x2 };

struct Route {
    Flags<RouteFlag> flags;
    int nodeCount = 0;
    std::array<int, kMaxRouteNodes> nodes{}; // Indices into the markers, checked by the loader.
};

// Route 0 stands for none.
using RouteTable = std::array<Route, kMaxRoutes>;
extern RouteTable route_Table;

// Both are null for a number out of range.
const Route* route_Get(int route);
WorldObject* route_GetMarker(int route, int node);

// Tells the mission's triggers that the object has reached a node, and moves on to the next. False, with the node left
// as it is, at the end of a route that is followed only once.
bool route_PassNode(const WorldObject& object, int route, int& node);
