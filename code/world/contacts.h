#pragma once

// Tests spheres against the convex volumes of objects' models: walls and floors, rooms, door triggers and hazards.

#include "models/collision_model.h"
#include "world/zone_ref.h"

#include <optional>
#include <span>

struct WorldObject;

struct Probe {
    FixedVec3 centre;
    Fixed radius = 0;
};

// The rooms found so far.
struct IndoorState {
    IndoorRefs refs{};
    int count = 0;
    Flags<VolumeFlag> flags;

    bool indoors() const { return flags.has(VolumeFlag::Indoors); }
};

enum class ContactBit : std::uint32_t {
    Climbable = 0x1,
    Marked = 0x4,
    Sensed = 0x8,
    Room = 0x10,
    DoorTrigger = 0x20,
    LightDamage = 0x40,
    MediumDamage = 0x80,
    HeavyDamage = 0x100,
};

struct Contacts {
    FixedVec3 push;
    Flags<ContactBit> bits;
};

// A push points into the object: subtracting it frees the probes. Nothing when no solid volume is touched.
std::optional<FixedVec3> obj_FindContact(std::span<const Probe> probes, WorldObject& object);

// Goes down a column of probes to the first that touches something solid, and gives the surface under it.
std::optional<FixedVec3> obj_FindContactPath(std::span<const Probe> column, WorldObject& object);

// Volumes of every kind. Rooms are added to `rooms`, and door triggers become the building's toggle mask.
std::optional<Contacts> obj_TestContacts(std::span<const Probe> probes, WorldObject& object, IndoorState& rooms);

// Whether a probe is in one of a building's rooms, which are added to `rooms`.
bool obj_PointInBuilding(std::span<const Probe> probes, WorldObject& building, IndoorState& rooms);

IndoorState obj_GetIndoorStateAt(const FixedVec3& point);

// Refreshes the object's indoor references and its indoors flag.
void obj_UpdateIndoorState(WorldObject& object);
