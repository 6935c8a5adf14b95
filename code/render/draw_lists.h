#pragma once

// The objects that the current view may show, listed afresh for every view.

#include "core/base/bounded_list.h"
#include "render/view_volume.h"
#include "world/object_store.h"

struct DrawEntry {
    WorldObject* object = nullptr; // Null once it is known to be hidden.
    Fixed projectedRadius = 0;     // 16.16 pixels.
    ViewClipFlags clipFlags;
    std::int16_t screenX = 0;
    std::int16_t screenY = 0;
    Fixed depth = 0;
    bool hasPortals = false; // A building that is seen room by room.
    bool drawnBeforeGround = false;
};

// Anything this small on the screen is left out: three quarters of a pixel.
constexpr Fixed kInvisibleRadius = 0xC000;

struct DrawLists {
    BoundedList<DrawEntry, kMaxCharacters> characters;
    BoundedList<DrawEntry, kMaxDecorations> buildings;
    BoundedList<DrawEntry, 4000> others; // Rounds in flight too.
};

extern DrawLists objrender_Lists;

// Fills all three lists, and finds out which rooms can be seen.
void objrender_CollectVisible();

// Lists what the water mirrors. The rooms stay as the last full view left them.
void objrender_CollectReflected();

// Adds those of the objects that have all the attributes and flags, except for buildings.
void objrender_CollectArray(std::span<WorldObject> objects, ItemAttributes attributes = {}, ObjectFlags flags = {});

// Adds a building if it is in view, and returns its entry.
DrawEntry* objrender_ListBuilding(WorldObject& building);

// For things that are not objects: the radius on the screen of a sphere that is in view and this side of the fog.
std::optional<Fixed> objrender_ProjectSphere(const FixedVec3& centre, Fixed radius);

void objrender_ComputeBounds(WorldObject& object);

// A boat is always mirrored, and cut off at the water line.
bool objrender_IsBoat(const WorldObject& object);
