#pragma once

// What a model is to bullets and feet: triangles for exact hits and convex volumes for contacts, grouped by the node
// that carries them. Everything is in game axes and model space.

#include "core/base/fixed.h"
#include "core/base/flags.h"

#include <array>
#include <cstdint>
#include <vector>

struct ModelBox {
    FixedVec3 min;
    FixedVec3 max;

    constexpr FixedVec3 centre() const
    {
        return {min.x + (max.x - min.x) / 2, min.y + (max.y - min.y) / 2, min.z + (max.z - min.z) / 2};
    }
};

// 8.8 fixed point.
struct CollisionVertex {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t z = 0;

    constexpr FixedVec3 toFixed() const { return {x * 256, y * 256, z * 256}; }
};

// The plane on which a triangle is flattened for the point-in-triangle test; the lowest bit set counts.
enum class ProjectionPlane : std::uint16_t { XY = 1, XZ = 2, YZ = 4 };

constexpr int kCollisionNormalShift = 14;

// 2.14 fixed point.
struct CollisionNormal {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t z = 0;
    Flags<ProjectionPlane> projection;

    constexpr FixedVec3 toFixed() const { return {x * 4, y * 4, z * 4}; }
};

enum class PolygonFlag : std::uint32_t {
    TwoSided = 0x1,
    NotSolid = 0x2,        // Sight passes through.
    NotCollidable = 0x100, // Rounds pass through.
    TakesNoMarks = 0x400,
    OneSidedForRounds = 0x800,
};

// A triangle. Its indices count within its own node.
struct CollisionPolygon {
    std::array<std::int16_t, 3> vertices{};
    std::int16_t normal = 0;
    Fixed planeDistance = 0; // A point p lies normal . p + planeDistance in front of the triangle.
    ModelBox box;
    Flags<PolygonFlag> flags;
    std::uint8_t surfaceKind = 0; // The surface class of an impact, less 4.
};

// A point p is inside where normal . p + distance is negative.
struct CollisionPlane {
    FixedVec3 normal;
    Fixed distance = 0;
};

// Kinds without a name are solid too.
enum class VolumeKind : std::int32_t {
    Solid = 1,
    StandingSurface = 4,
    Marked = 6, // Touching it sets a flag of the object.
    Sensed = 7, // Touching it is only reported.
    Indoor = 8,
    DoorTrigger = 9,
    HeavyDamage = 16,
    MediumDamage = 17,
    LightDamage = 18,
};

enum class VolumeFlag : std::uint32_t {
    Indoors = 0x2,        // The terrain does not exist for whoever is inside.
    InteriorLight = 0x10, // Lit by the level's ceiling and floor colours instead of the sun.
};

struct CollisionVolume {
    VolumeKind kind = VolumeKind::Solid;
    Flags<VolumeFlag> flags;
    ModelBox box;
    std::vector<CollisionPlane> planes;
};

enum class CollisionNodeFlag : std::uint32_t {
    Breakable = 0x2,
};

// Collision node n moves with node matrix n of the object.
struct CollisionNode {
    Flags<CollisionNodeFlag> flags;
    int parent = 0;
    FixedVec3 pivot;
    ModelBox box;
    Fixed hitRadius = 0; // A character's body part is a sphere of this size about the centre of its box.
    std::vector<CollisionVertex> vertices;
    std::vector<CollisionNormal> normals;
    std::vector<CollisionPolygon> polygons;
    std::vector<CollisionVolume> volumes;
};

struct CollisionModel {
    bool hasZones = false;     // Its indoor volumes are numbered when a mission starts.
    FixedVec3 referenceOffset; // Where the user of an emplaced weapon without a use point stands.
    ModelBox box;
    std::vector<CollisionNode> nodes;
    int volumeCount = 0; // Over all nodes.
};
