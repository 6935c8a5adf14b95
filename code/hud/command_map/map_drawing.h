#pragma once

// The command map's view from above, north up, with its grid and an icon for each thing of interest.

#include "core/base/fixed.h"
#include "core/base/flags.h"
#include "graphics/brelk/screen_types.h"

#include <string>

struct Screen2D;
struct WorldObject;

enum class MapDisplay : std::uint32_t {
    Buildings = 0x1,
    Vehicles = 0x2,
    People = 0x4,
    Waypoints = 0x8,
    GameFlags = 0x10,
    Names = 0x20,
    Outlines = 0x1000,
    BlinkSelected = 0x4000,
};

struct MapView {
    GhwRect area; // On the virtual screen.
    FixedVec3 centre;
    Fixed zoom = kFixedOne; // World units to a virtual pixel.
    bool grid = false;
    bool relief = false; // The lie of the land, in place of a plain ground.
    bool largeIcons = false;
    Flags<MapDisplay> display{MapDisplay::Buildings, MapDisplay::Vehicles, MapDisplay::People, MapDisplay::Waypoints,
                              MapDisplay::GameFlags};
};

// For the next drawing.
void cmap_SetSelected(const WorldObject* object);
void cmap_Draw(const Screen2D& screen, const MapView& view);

// Both take a pixel of the map as it was last drawn. Null when no icon is near.
WorldObject* cmap_FindNearestIcon(GhwPoint point);
FixedVec3 cmap_ScreenToWorld(GhwPoint point);

// "K10" for the square north-east of the origin.
std::string cmap_FormatGridRef(const FixedVec3& position);

bool cmap_IsCharacter(const WorldObject& object);
