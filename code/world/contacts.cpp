/*
 * Finds where spheres reach into the convex volumes of an object's model and turns those touches
 * into pushes, contact bits and indoor rooms. The queries share one walk, forEachTouch, which
 * brings the probes into each node's own axes, has penetration measure them and hands each touch
 * to the caller's visitor. A volume kind with a contact bit reports that bit, and a kind without
 * one counts as solid and pushes. Rooms gather in an IndoorState that can be carried from one
 * building to the next, and obj_UpdateIndoorState copies the result onto an object.
 */
#include "world/contacts.h"

#include "models/model_object.h"
#include "world/geometry.h"
#include "world/node_matrices.h"
#include "world/object_sieve.h"
#include "world/object_store.h"

namespace {

constexpr Fixed kIndoorProbeRadius = kFixedHalf;
constexpr int kDoorMaskBits = 32;

// One probe reaching into one volume.
struct Touch {
    const CollisionVolume& volume;
    int node;
    int room; // How many room volumes of the model come before this one.
    std::size_t probe;
    FixedVec3 push; // In world axes.
};

enum class Volumes { Solid, Rooms, All };

// A kind left out of this switch is solid: isWanted and obj_TestContacts both take an empty result
// to mean that the volume pushes.
std::optional<ContactBit> bitOf(VolumeKind kind)
{
    switch (kind) {
    case VolumeKind::StandingSurface: return ContactBit::Climbable;
    case VolumeKind::Marked: return ContactBit::Marked;
    case VolumeKind::Sensed: return ContactBit::Sensed;
    case VolumeKind::Indoor: return ContactBit::Room;
    case VolumeKind::DoorTrigger: return ContactBit::DoorTrigger;
    case VolumeKind::HeavyDamage: return ContactBit::HeavyDamage;
    case VolumeKind::MediumDamage: return ContactBit::MediumDamage;
    case VolumeKind::LightDamage: return ContactBit::LightDamage;
    default: return std::nullopt;
    }
}

bool isWanted(const CollisionVolume& volume, Volumes wanted)
{
    switch (wanted) {
    case Volumes::Solid: return !bitOf(volume.kind);
    case Volumes::Rooms: return volume.kind == VolumeKind::Indoor;
    default: return true;
    }
}

// The shallowest way out, as a push in the volume's own axes.
std::optional<FixedVec3> penetration(const CollisionVolume& volume, const Probe& probe)
{
    const FixedVec3 reach{probe.radius, probe.radius, probe.radius};
    if (!geo_BoxesOverlap(probe.centre - reach, probe.centre + reach, volume.box.min, volume.box.max))
        return std::nullopt;
    const CollisionPlane* nearest = nullptr;
    Fixed nearestDepth = 0;
    for (const CollisionPlane& plane : volume.planes) {
        // Below zero, the sphere reaches behind this plane. With an upward normal, distance -10,
        // radius 1 and a centre at height 10.5, the depth is -10 - 1 + 10.5 = -0.5. A single plane
        // at zero or above proves the sphere clear of the whole volume.
        const Fixed depth = plane.distance - probe.radius + geo_Dot(plane.normal, probe.centre);
        if (depth >= 0)
            return std::nullopt;
        // All depths here are negative, so the greatest one is the shallowest.
        if (!nearest || depth > nearestDepth) {
            nearest = &plane;
            nearestDepth = depth;
        }
    }
    // The negative depth turns the outward normal into a push that points inwards. A volume
    // without planes is touched wherever its box is, with a zero push.
    return nearest ? geo_Scaled(nearest->normal, nearestDepth) : FixedVec3{};
}

bool isNear(const Probe& probe, const WorldObject& object)
{
    return geo_WithinCube(probe.centre, object.pose.position, object.radius + probe.radius);
}

template <typename Visit>
void forEachTouch(std::span<const Probe> probes, WorldObject& object, Volumes wanted, Visit visit)
{
    constexpr std::size_t kMaxProbes = 33;
    const ModelObject* model = obj_GetCurrentModel(object);
    if (!model || model->collision.volumeCount == 0 ||
        std::ranges::none_of(probes, [&object](const Probe& probe) { return isNear(probe, object); }))
        return;

    probes = probes.first(std::min(probes.size(), kMaxProbes));
    const Fixed scale = obj_Scale(object);
    const std::span<const FixedMatrix> matrices = obj_GetNodeMatrices(*model, object);
    std::array<Probe, kMaxProbes> local;
    int rooms = 0;
    for (int node = 0; node < std::ssize(matrices); ++node) {
        bool probesAreLocal = false;
        for (const CollisionVolume& volume : model->collision.nodes[node].volumes) {
            // Rooms are counted before the skip below, so that unwanted or hidden ones still use
            // up their number. collectRoom uses that number as an index into the building's zones.
            const int room = volume.kind == VolumeKind::Indoor ? rooms++ : rooms;
            if (!isWanted(volume, wanted) || nodeMatrix_IsHidden(matrices[node]))
                continue;
            // The inverse is worked out at most once a node, and only when a volume there is to be
            // tested. Radii are divided by the object's scale because the volumes are in model
            // units: radius 1 against an object at scale 2 becomes 0.5.
            if (!probesAreLocal) {
                const FixedMatrix inverse = obj_InvertNodeMatrix(object, matrices[node]);
                for (std::size_t i = 0; i < probes.size(); ++i)
                    local[i] = {math_TransformPointInverse(inverse, probes[i].centre),
                                scale > 0 ? fixed_Div(probes[i].radius, scale) : probes[i].radius};
                probesAreLocal = true;
            }
            for (std::size_t i = 0; i < probes.size(); ++i)
                if (const std::optional<FixedVec3> push = penetration(volume, local[i]))
                    visit(Touch{volume, node, room, i, math_RotateVector(matrices[node], *push)});
        }
    }
}

void collectRoom(IndoorState& rooms, const WorldObject& building, const Touch& touch)
{
    // The flags count even when the room adds no zone below, because it is empty, already listed,
    // past the zone limit or the list is full.
    rooms.flags.set(touch.volume.flags);
    if (touch.room >= kMaxBuildingZones || rooms.count == std::ssize(rooms.refs))
        return;
    const ZoneRef zone = building.building.zones[touch.room];
    if (zone && std::ranges::find(rooms.refs, zone) == rooms.refs.end())
        rooms.refs[rooms.count++] = zone;
}

// The doors are the nodes from the item's first door on.
std::uint32_t doorBit(const WorldObject& building, int node)
{
    // With the first door at node 3, node 5 is door 2 and gives bit 4. Nodes before the first
    // door, and doors the 32-bit mask has no room for, give 0, which also keeps the shift in
    // range.
    const int door = node - (building.item ? building.item->kind.firstDoor() : 0);
    return door >= 0 && door < kDoorMaskBits ? 1u << door : 0;
}

} // namespace

std::optional<FixedVec3> obj_FindContact(std::span<const Probe> probes, WorldObject& object)
{
    std::optional<FixedVec3> push;
    forEachTouch(probes, object, Volumes::Solid,
                 [&push](const Touch& touch) { push = push.value_or(FixedVec3{}) + touch.push; });
    return push;
}

std::optional<FixedVec3> obj_FindContactPath(std::span<const Probe> column, WorldObject& object)
{
    // One past the last index stands for no touch yet. Touches arrive in node and volume order, so
    // a probe higher up the column may still turn up later and replace the one held.
    std::size_t first = column.size();
    FixedVec3 push;
    forEachTouch(column, object, Volumes::Solid, [&](const Touch& touch) {
        // Two floors that meet under the probe hold it up once, not twice.
        if (touch.probe == first)
            push = {push.x + touch.push.x, push.y + touch.push.y, std::min(push.z, touch.push.z)};
        // This must come after the test for an equal probe, or the touch that sets `first` would
        // be added to itself.
        if (touch.probe < first) {
            first = touch.probe;
            push = touch.push;
        }
    });
    if (first == column.size())
        return std::nullopt;
    // Subtracting the push frees the sphere, and going down by its radius gives the surface: a
    // centre at 10.5 with push -0.5 and radius 1 gives 10.5 + 0.5 - 1 = 10.
    return geo_Raised(column[first].centre - push, -column[first].radius);
}

std::optional<Contacts> obj_TestContacts(std::span<const Probe> probes, WorldObject& object, IndoorState& rooms)
{
    Contacts contacts;
    bool touched = false;
    std::uint32_t doors = 0;
    forEachTouch(probes, object, Volumes::All, [&](const Touch& touch) {
        touched = true;
        const std::optional<ContactBit> bit = bitOf(touch.volume.kind);
        // Solid volumes add to the push and set no bit, so a result may hold a push, bits or both.
        if (!bit) {
            contacts.push += touch.push;
            return;
        }
        contacts.bits.set(*bit);
        if (bit == ContactBit::Room && obj_Category(object) == ItemCategory::Building)
            collectRoom(rooms, object, touch);
        if (bit == ContactBit::DoorTrigger)
            doors |= doorBit(object, touch.node);
    });
    // The mask is replaced only when a trigger was touched; otherwise the object keeps its old
    // one.
    if (contacts.bits.has(ContactBit::DoorTrigger))
        object.building.doorToggleMask = doors;
    return touched ? std::optional(contacts) : std::nullopt;
}

bool obj_PointInBuilding(std::span<const Probe> probes, WorldObject& building, IndoorState& rooms)
{
    if (obj_Category(building) != ItemCategory::Building)
        return false;
    bool inside = false;
    forEachTouch(probes, building, Volumes::Rooms, [&](const Touch& touch) {
        inside = true;
        collectRoom(rooms, building, touch);
    });
    return inside;
}

IndoorState obj_GetIndoorStateAt(const FixedVec3& point)
{
    const Probe probe{point, kIndoorProbeRadius};
    IndoorState rooms;
    for (WorldObject& decoration : obj_Store.decorations)
        if (isNear(probe, decoration))
            obj_PointInBuilding({&probe, 1}, decoration, rooms);
    return rooms;
}

void obj_UpdateIndoorState(WorldObject& object)
{
    IndoorState rooms;
    // A building takes its own first zone without a search. Its room flags stay empty, so it is
    // not marked as indoors.
    if (obj_Category(object) == ItemCategory::Building)
        rooms.refs[0] = object.building.zones[0];
    else
        rooms = obj_GetIndoorStateAt(object.pose.position);
    object.indoorRefs = rooms.refs;
    object.flags.set(ObjectFlag::Indoors, rooms.indoors());
}

void obj_UpdateIndoorState(WorldObject& object, const ObjectSieve& decorations)
{
    if (obj_Category(object) == ItemCategory::Building)
        return obj_UpdateIndoorState(object);
    const Probe probe{object.pose.position, kIndoorProbeRadius};
    IndoorState rooms;
    // The sieve only narrows the search. Its indices must refer to the current
    // obj_Store.decorations, and each candidate still has to pass isNear.
    decorations.forEachNear(probe.centre, probe.radius, [&](int index) {
        if (WorldObject& decoration = obj_Store.decorations[index]; isNear(probe, decoration))
            obj_PointInBuilding({&probe, 1}, decoration, rooms);
    });
    object.indoorRefs = rooms.refs;
    object.flags.set(ObjectFlag::Indoors, rooms.indoors());
}
