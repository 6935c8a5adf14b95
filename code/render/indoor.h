#pragma once

// What walls hide. A building is made of cells, cell 0 being its outside; the view is clipped from portal to portal to
// find the cells that can be seen. The biggest walls nearby also hide whatever stands behind them.

#include "render/view_volume.h"
#include "world/zone_ref.h"

#include <span>

struct DrawEntry;

constexpr std::uint32_t kAllCells = 0x0FFFFFFF;
constexpr std::uint32_t kHasListedOpenings = 0x40000000;
constexpr std::uint32_t kClippedFromOutside = 0x80000000;

// The steps of a view, in this order. The device must have its camera.
void objrender_ClearOccluders();
void objrender_CollectBuildings();
void objrender_ChooseOccluders();
void objrender_ComputeCellVisibility();

// Looks on from a cell of the building being clipped, within the planes.
void objrender_ClipPortals(int cell, std::span<const WorldPlane> planes);

// A bit for each cell of that decoration that the last view could see, and the two flags above.
std::uint32_t objrender_VisibleCells(int building);

// True outdoors, and when any of the rooms can be seen.
bool objrender_AreRoomsVisible(const IndoorRefs& rooms);

// For something outdoors. A hidden entry loses its object.
bool objrender_TestOccluded(DrawEntry& entry);
