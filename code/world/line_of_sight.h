#pragma once

// Who can see whom: lines of sight, and the sensors (eyes, heat seekers, radars) that pick targets along them.

#include "core/base/bytes.h"
#include "core/base/fixed_matrix.h"
#include "core/base/flags.h"
#include "world/target_angles.h"

#include <span>

struct WorldObject;

// Terrain, decorations and items hide things; characters do not.
bool los_CanSee(const WorldObject* from, const WorldObject* to, const FixedVec3& start, const FixedVec3& end);
bool los_ObjectToObject(WorldObject& from, WorldObject& to);

// Against the object's neighbours only.
bool los_SegmentClearNearby(const WorldObject& object, const WorldObject* other, const FixedVec3& start,
                            const FixedVec3& end);

// The nearest object on the segment, whose end becomes the point that is hit. The second looks for characters only.
// While sight is tested by triangles, both look at everything and leave the end alone.
WorldObject* los_SegmentVsWorld(const WorldObject* skip, const FixedVec3& start, FixedVec3& end);
WorldObject* los_SegmentVsWorld2(const WorldObject* skip, const FixedVec3& start, FixedVec3& end);

// The first hit that is not among the used ones. When all are, those are forgotten and the first hit is taken.
WorldObject* los_FirstNewHit(std::span<WorldObject* const> hits, std::span<WorldObject*> used);

// Tell the mission's triggers, by group and by id.
void obj_MarkSeen(const WorldObject& observer, const WorldObject& seen);
void obj_MarkTargeted(const WorldObject& attacker, const WorldObject& target);

// The road tiles on their way to a joining client. Packing is true when no more remain.
bool tile_PackMpChunk(std::int16_t& cursor, std::span<std::byte> payload, std::size_t& size);
bool tile_UnpackMpChunk(ByteSpan payload);

enum class SensorFlag : std::uint32_t {
    Radar = 0x1,
    Heat = 0x2,
    VisualCone = 0x4, // Without it the visual sensor looks all round.
    AnyTeam = 0x8,
    Visual = 0x10,
    Characters = 0x20,
    Items = 0x40,
    Decorations = 0x80,
    HeedHostileToAll = 0x100,
    SenseEvents = 0x200,
    SkipOwnersOwner = 0x400, // What the owner rides or was launched by.
    SkipLineOfSight = 0x8000,
};

// What a sensor prefers. A value without a name prefers the nearest.
enum class SensorRanking {
    None = 0,
    Nearest = 1,
    NearestMissilesFirst = 2,
    NearestLock = 4, // The same, as the gunship's lock calls it.
    Conspicuous = 5,
    NearestToAxis = 6,
    SoldiersFirst = 7,
    VehiclesFirst = 8,
    Soldier = 9,
    MissilesOnly = 10,
    HeatSeeker = 11,
};

struct SensorRecord {
    PosAngles pose;
    WorldObject* owner = nullptr;
    Flags<SensorFlag> flags;
    SensorRanking ranking = SensorRanking::None;
    Fixed heatRange = 0;
    Fixed radarRange = 0;
    Fixed visualRange = 0;
    std::uint32_t visualHalfAngle = 0;
    std::uint32_t heatHalfAngle = 0;
    std::uint32_t radarHalfAngle = 0;
    int team = 0;
    int foundCount = 0; // Set by the scan.
};

// A command hides the local player from every sensor.
extern bool sensor_PlayerHidden;

constexpr int kMaxSensorHits = 128;
constexpr int kSensorRejected = INT32_MAX;

// The angles are those from the sensor's pose to the candidate, also when it is not picked up.
bool sensor_Detect(WorldObject& candidate, const SensorRecord& sensor, const FixedMatrix& sensorMatrix,
                   const FixedVec3& eye, TargetAngles& angles);
bool sensor_TestObject(const SensorRecord& sensor, WorldObject& candidate, TargetAngles* angles = nullptr);

// Higher is better.
int sensor_Score(const SensorRecord& sensor, const WorldObject& candidate, Fixed distance, std::uint32_t angleOff);

// The best candidate in plain sight. A list is filled with the best ones in order, and then with null.
WorldObject* sensor_Scan(SensorRecord& sensor, std::span<WorldObject*> list = {});
