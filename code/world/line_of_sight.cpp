/*
 * Tests whether the straight line between two points is clear, or which object it meets, by making
 * a ray of the points and running it against lists from obj_Store or an object's neighbours.
 * Objects that must not block go into the ray's ignored entries before the test. Only los_CanSee
 * asks the terrain separately, ahead of the objects. The remaining functions hand sightings and
 * targetings to the triggers, and tile chunks to the terrain code.
 */
#include "world/line_of_sight.h"

#include "world/event_bits.h"
#include "world/object_store.h"
#include "world/play_state.h"
#include "world/segment_collision.h"
#include "world/terrain/terrain_query.h"
#include "world/terrain/tile_data.h"

#include <algorithm>

namespace {

bool isAboveGround(const FixedVec3& point)
{
    return point.z >= terrain_GetSampleHeight(point.x, point.y);
}

// Cellars and bunkers lie under the terrain, which must not come between those inside.
bool terrainCounts(const WorldObject* from, const WorldObject* to, const FixedVec3& start, const FixedVec3& end)
{
    if (from && to)
        return !from->has(ObjectFlag::Indoors) || !to->has(ObjectFlag::Indoors);
    return isAboveGround(start) && isAboveGround(end);
}

// One ray serves all the lists, and the nearest hit so far is kept apart from it, so the order of
// the lists does not decide the result. When no ray can be made, the answer is null and the end
// stays as it was.
WorldObject* firstOnSegment(const WorldObject* skip, const FixedVec3& start, FixedVec3& end,
                            std::initializer_list<const ObjectArray*> arrays)
{
    std::optional<SegmentRay> ray = los_MakeRay(start, end);
    if (!ray)
        return nullptr;
    ray->ignored[0] = skip;
    if (gameloop_State.flags.has(GameFlag::TriangleSight))
        return collide_RayWorld(*ray).object;

    RayHit nearest;
    for (const ObjectArray* array : arrays)
        if (los_SegmentVsList(array->counted(), *ray) && ray->hit && (!nearest || ray->hit.distance < nearest.distance))
            nearest = ray->hit;
    if (nearest)
        end = ray->pointAt(nearest.distance);
    return nearest.object;
}

} // namespace

bool los_CanSee(const WorldObject* from, const WorldObject* to, const FixedVec3& start, const FixedVec3& end)
{
    // When both objects are given, terrain is left out only if both are indoors. Otherwise it is
    // left out as soon as one end lies below the ground.
    if (terrainCounts(from, to, start, end) && !terrain_TestSegment(start, end))
        return false;
    std::optional<SegmentRay> ray = los_MakeRay(start, end);
    if (!ray)
        return true;
    // Without this, the two objects themselves could block the line that joins them.
    ray->ignored = {from, to};
    return !los_SegmentVsList(obj_Store.decorations.counted(), *ray) &&
           !los_SegmentVsList(obj_Store.items.counted(), *ray);
}

bool los_ObjectToObject(WorldObject& from, WorldObject& to)
{
    return los_CanSee(&from, &to, obj_GetTargetPoint(from), obj_GetTargetPoint(to));
}

bool los_SegmentClearNearby(const WorldObject& object, const WorldObject* other, const FixedVec3& start,
                            const FixedVec3& end)
{
    std::optional<SegmentRay> ray = los_MakeRay(start, end);
    if (!ray)
        return true;
    ray->ignored = {&object, other};
    // Each neighbour is wrapped as a list of one, so that the same list test serves here.
    const auto blocks = [&ray](WorldObject* neighbour) { return los_SegmentVsList({neighbour, 1}, *ray); };
    return std::ranges::none_of(object.neighbours, blocks);
}

WorldObject* los_SegmentVsWorld(const WorldObject* skip, const FixedVec3& start, FixedVec3& end)
{
    return firstOnSegment(skip, start, end, {&obj_Store.decorations, &obj_Store.items, &obj_Store.characters});
}

WorldObject* los_SegmentVsWorld2(const WorldObject* skip, const FixedVec3& start, FixedVec3& end)
{
    return firstOnSegment(skip, start, end, {&obj_Store.characters});
}

// With hits A and B, used {A, null} gives B, while used {A, B} is cleared and gives A. The hit
// returned is not entered among the used ones here; the caller has to do that.
WorldObject* los_FirstNewHit(std::span<WorldObject* const> hits, std::span<WorldObject*> used)
{
    for (WorldObject* hit : hits)
        if (std::ranges::find(used, hit) == used.end())
            return hit;
    std::ranges::fill(used, nullptr);
    return hits.empty() ? nullptr : hits.front();
}

void obj_MarkSeen(const WorldObject& observer, const WorldObject& seen)
{
    trig_MarkGroupSawGroup(observer.group, seen.group);
    trig_MarkObjectSawGroup(observer.id, seen.group);
    trig_MarkGroupSawObject(observer.group, seen.id);
    trig_MarkObjectSawObject(observer.id, seen.id);
}

void obj_MarkTargeted(const WorldObject& attacker, const WorldObject& target)
{
    trig_MarkGroupTargetedGroup(attacker.group, target.group);
    trig_MarkObjectTargetedGroup(attacker.id, target.group);
    trig_MarkGroupTargetedObject(attacker.group, target.id);
    trig_MarkObjectTargetedObject(attacker.id, target.id);
}

bool tile_PackMpChunk(std::int16_t& cursor, std::span<std::byte> payload, std::size_t& size)
{
    return terrain_WriteMpTileData(payload, cursor, size);
}

bool tile_UnpackMpChunk(ByteSpan payload)
{
    return terrain_ReadMpTileData(payload);
}
