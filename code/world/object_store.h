#pragma once

// The five arrays that hold every world object, and the small questions that anybody may ask about one.

#include "world/item_def.h"
#include "world/world_object.h"

#include <span>

constexpr int kMaxCharacters = 256;
constexpr int kMaxItems = 1200;
constexpr int kMaxDecorations = 1200;
constexpr int kMaxMarkers = 512;
constexpr int kMaxSpecialObjects = 128;
constexpr int kMaxObjects = kMaxCharacters + kMaxItems + kMaxDecorations + kMaxMarkers + kMaxSpecialObjects;

// Walking one visits the slots below its count, among which some may be free.
struct ObjectArray {
    std::span<WorldObject> slots;
    int count = 0; // Never falls during a mission.

    std::span<WorldObject> counted() const { return slots.first(count); }
    WorldObject* begin() const { return slots.data(); }
    WorldObject* end() const { return slots.data() + count; }
    WorldObject& operator[](int index) const { return slots[index]; }

    // Null outside the array.
    WorldObject* at(int index) const { return index >= 0 && index < std::ssize(slots) ? &slots[index] : nullptr; }

    // -1 for an object that lies elsewhere.
    int indexOf(const WorldObject& object) const;

    // Raises the count to include a slot.
    void include(int index) { count = index < count ? count : index + 1; }
};

struct ObjectStore {
    std::span<WorldObject> block; // The arrays end to end. Messages name an object by its index here.
    ObjectArray characters;
    ObjectArray items;       // Vehicles, power-ups and loose objects.
    ObjectArray decorations; // Buildings too.
    ObjectArray markers;
    ObjectArray special; // The waypoints that players send each other.
};
extern ObjectStore obj_Store;

// The pose and motion of a round at the moment it struck.
struct ObjectMotion {
    PosAngles pose;
    FixedVec3 velocity;
    TurnRates turnRates;
    WorldObject* object = nullptr;
    WorldObject* owner = nullptr;
};

void obj_AllocArrays();
void obj_FreeArrays();

// Empties every slot, without telling anybody.
void obj_ClearArrays();

// Across the whole block: -1 for null and for a round, and null for an index outside it.
int obj_IndexOf(const WorldObject* object);
WorldObject* obj_AtIndex(int index);

// The building that holds the room; null for none.
WorldObject* obj_BuildingOf(ZoneRef room);

// Where objects of the category are made; null for a category that none of the arrays takes.
ObjectArray* obj_ArrayFor(ItemCategory category);

// Places a copy of the prepared object in the first unused slot of the array for its category. Null when that array
// is full.
WorldObject* obj_AddToList(const WorldObject& prepared);

void obj_Delete(WorldObject* object);

void obj_SetInList(WorldObject* object);
void obj_ClearInList(WorldObject* object);

void obj_ResetHealth(WorldObject& object);

// As obj_ResetHealth, but tripled in the easiest single-player game.
void obj_InitHealth(WorldObject& object);

// 0, none and false for an object without an item.
inline int obj_ItemId(const WorldObject& object)
{
    return object.item ? object.item->id : 0;
}

inline ItemCategory obj_Category(const WorldObject& object)
{
    return object.item ? object.item->category : ItemCategory::None;
}

inline bool obj_HasAttribute(const WorldObject& object, ItemAttributes mask)
{
    return object.item && object.item->has(mask);
}

// The object's, else its item's; 0 for unscaled.
inline Fixed obj_Scale(const WorldObject& object)
{
    return object.scale != 0 ? object.scale : object.item ? object.item->scale : 0;
}

inline ModelObject* obj_GetCurrentModel(const WorldObject& object)
{
    return object.has(ObjectFlag::Husk) && object.huskModel ? object.huskModel : object.model;
}

inline void obj_RunHook(WorldObject& object, HookReason reason)
{
    if (object.periodicHook)
        object.periodicHook(object, reason);
}

// The world matrix of the object's pose and scale.
FixedMatrix obj_BuildMatrix(const WorldObject& object);

// Rebuilds the object's own matrix unless it is static.
const FixedMatrix& obj_UpdateMatrix(WorldObject& object);

// For whoever moves an object that may be static.
void obj_RefreshStaticMatrix(WorldObject& object);

// Where to aim: the model's "TARGET" point, else its centre, else the position.
FixedVec3 obj_GetTargetPoint(WorldObject& object);

// Where it looks from: the model's "LOOK" point, else a little above the position.
FixedVec3 obj_GetLookPoint(WorldObject& object);

FixedVec3 obj_GetCentrePoint(const WorldObject& object);
ObjectMotion obj_GetMotionRecord(WorldObject& object);
