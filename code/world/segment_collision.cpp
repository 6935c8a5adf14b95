/*
 * Tests line segments against people, models and water, for sight and for shots. los_BuildRay
 * prepares a SegmentRay, whose end, box and length shorten keeps in step; the tests then write
 * what they meet into ray.hit. There are two ways to test a model: hitTriangles looks for a
 * polygon that the ray crosses, and findEntry clips the ray against solid volumes. Both work in
 * the space of one model node at a time, after a cheap test of the object's radius. The two
 * collide_Segment functions add limits of distance, terrain and water, and answer with a sight
 * code or a negative distance.
 */
#include "world/segment_collision.h"

#include "core/base/error_log.h"
#include "core/base/format.h"
#include "models/model_object.h"
#include "world/env_settings.h"
#include "world/geometry.h"
#include "world/node_matrices.h"
#include "world/object_store.h"
#include "world/render_link.h"
#include "world/terrain/terrain_query.h"

namespace {

constexpr Fixed kFarthestCrossing = 0x40000000;
constexpr Fixed kFriendClearance = fixed_FromUnits(3);
constexpr Fixed kModelSightLimit = fixed_FromUnits(800);

struct Segment {
    FixedVec3 start;
    FixedVec3 end;
};

ModelBox boxAround(const FixedVec3& a, const FixedVec3& b)
{
    return {geo_Min(a, b), geo_Max(a, b)};
}

bool overlap(const ModelBox& a, const ModelBox& b)
{
    return geo_BoxesOverlap(a.min, a.max, b.min, b.max);
}

Fixed distanceAlong(const SegmentRay& ray, const FixedVec3& point)
{
    // Measured from the ray's start; negative when the point lies behind it.
    return geo_Dot(point - ray.start, ray.direction);
}

bool isCandidate(const SegmentRay& ray, const WorldObject& object, Fixed radius)
{
    const FixedVec3& position = object.pose.position;
    const FixedVec3 reach{radius, radius, radius};
    // A cheap first test: a cube around the object must touch the ray's box. A radius of 0 means
    // that the object can never be met, and objects in ray.ignored, such as the shooter, are
    // passed over.
    return object.inUse() && radius != 0 && overlap({position - reach, position + reach}, ray.box) &&
           std::ranges::find(ray.ignored, &object) == ray.ignored.end();
}

FixedVec3 nearestOnLine(const SegmentRay& ray, const WorldObject& object)
{
    // The line is not cut off at the segment's ends, so the point can lie beyond them. The box
    // test in isCandidate is what keeps out objects far past either end.
    return ray.pointAt(distanceAlong(ray, object.pose.position));
}

bool passesWithin(const SegmentRay& ray, const WorldObject& object, Fixed radius)
{
    return isCandidate(ray, object, radius) &&
           math_ApproxDistPoints(nearestOnLine(ray, object), object.pose.position) <= radius;
}

Fixed heightOverPlane(const CollisionPolygon& triangle, const CollisionNode& node, const FixedVec3& point)
{
    // Signed: positive on the side the normal points to. The point must already be in the node's
    // space.
    return triangle.planeDistance + geo_Dot(node.normals[triangle.normal].toFixed(), point);
}

std::optional<Fixed> crossingDistance(Fixed startHeight, Fixed endHeight, Fixed length)
{
    // A height of exactly 0 counts as below, so a segment that ends on the plane from above
    // crosses it, while one lying in the plane does not.
    if ((startHeight > 0) == (endHeight > 0))
        return std::nullopt;
    const Fixed part = fixed_Abs(startHeight);
    const Fixed whole = part + fixed_Abs(endHeight);
    // The ratio below makes sense only when whole is positive and no smaller than part; failing
    // that, the answer is a crossing very far away.
    if (part > whole || whole <= 0) {
        errlog_Write(str_Format("Check Divide Error: %i / %i", part, whole));
        return kFarthestCrossing;
    }
    // Heights of 3 and -1 over a length of 8 give 8 * 3 / 4 = 6. The product needs 64 bits.
    return Fixed(std::int64_t(length) * part / whole);
}

bool stopsRay(const CollisionPolygon& triangle, const SegmentRay& ray)
{
    // Cloth stops the ray only when a second ignored object is given. collide_SegmentObject gives
    // one; collide_SegmentModel does so when its target is not null.
    return !triangle.flags.has(PolygonFlag::NotSolid) &&
           (SurfaceType(triangle.surfaceKind) != SurfaceType::Cloth || ray.ignored[1]);
}

bool hitTriangles(WorldObject& object, const ModelObject& model, SegmentRay& ray)
{
    const std::span<const FixedMatrix> matrices = obj_GetNodeMatrices(model, object);
    for (int part = 0; part < std::ssize(matrices); ++part) {
        const CollisionNode& node = model.collision.nodes[part];
        if (node.polygons.empty() || nodeMatrix_IsHidden(matrices[part]))
            continue;
        // The ray is brought into the node's space once, which spares transforming the vertices of
        // its polygons.
        const FixedMatrix inverse = obj_InvertNodeMatrix(object, matrices[part]);
        const FixedVec3 start = math_TransformPointInverse(inverse, ray.start);
        const FixedVec3 end = math_TransformPointInverse(inverse, ray.end);
        const FixedVec3 direction = math_RotateVector(inverse, ray.direction);
        const ModelBox box = boxAround(start, end);

        for (const CollisionPolygon& triangle : node.polygons) {
            if (!overlap(triangle.box, box) || !stopsRay(triangle, ray))
                continue;
            const std::optional<Fixed> distance = crossingDistance(heightOverPlane(triangle, node, start),
                                                                   heightOverPlane(triangle, node, end), ray.length);
            // Crossing the plane is not enough: the point of crossing must also lie within the
            // triangle. The first one found ends the search, in the order of nodes and polygons,
            // so it need not be the nearest.
            if (distance && collide_PointInPoly(start + geo_Scaled(direction, *distance), triangle, node)) {
                ray.hit = {&object, *distance, part, &triangle};
                return true;
            }
        }
    }
    return false;
}

// What is left of the segment inside the volume.
std::optional<Segment> clipToVolume(Segment segment, const CollisionVolume& volume)
{
    for (const CollisionPlane& plane : volume.planes) {
        const Fixed startHeight = geo_Dot(plane.normal, segment.start) + plane.distance;
        const Fixed endHeight = geo_Dot(plane.normal, segment.end) + plane.distance;
        // Heights above 0 are outside the plane. A segment wholly outside one plane misses the
        // volume; one wholly inside is left alone; otherwise the outer end moves to the crossing,
        // and the next plane cuts what remains.
        if (startHeight > 0 && endHeight > 0)
            return std::nullopt;
        if (startHeight <= 0 && endHeight <= 0)
            continue;
        // Heights are quartered so that the product in between stays within 64 bits, and whole is
        // at least 1 so that two tiny heights cannot cause a division by zero. Heights of 12 and
        // -4 give 3 / 4, so x running from 0 to 80 is cut at 60.
        const std::int64_t part = std::abs(std::int64_t(startHeight)) / 4;
        const std::int64_t whole = std::max<std::int64_t>(part + std::abs(std::int64_t(endHeight)) / 4, 1);
        const auto between = [&](Fixed from, Fixed to) {
            return from + Fixed((std::int64_t(to) - from) * part / whole);
        };
        const FixedVec3 crossing{between(segment.start.x, segment.end.x), between(segment.start.y, segment.end.y),
                                 between(segment.start.z, segment.end.z)};
        (startHeight > 0 ? segment.start : segment.end) = crossing;
    }
    return segment;
}

// The point nearest to the ray's start at which it enters a solid volume.
std::optional<FixedVec3> findEntry(WorldObject& object, const ModelObject& model, const SegmentRay& ray)
{
    if (model.collision.volumeCount == 0)
        return std::nullopt;
    std::optional<FixedVec3> entry;
    const std::span<const FixedMatrix> matrices = obj_GetNodeMatrices(model, object);
    for (int part = 0; part < std::ssize(matrices); ++part) {
        const CollisionNode& node = model.collision.nodes[part];
        if (node.volumes.empty() || nodeMatrix_IsHidden(matrices[part]))
            continue;
        const FixedMatrix inverse = obj_InvertNodeMatrix(object, matrices[part]);
        // Later nodes are tested only as far as the best entry so far, so whatever they yield is
        // no farther away.
        Segment local{math_TransformPointInverse(inverse, ray.start),
                      math_TransformPointInverse(inverse, entry.value_or(ray.end))};
        for (const CollisionVolume& volume : node.volumes) {
            if (volume.kind != VolumeKind::Solid)
                continue;
            if (const std::optional<Segment> inside = clipToVolume(local, volume)) {
                // The same shortening within the node, in its own space. A ray that begins inside
                // a volume has its own start as the entry.
                local.end = inside->start;
                entry = math_TransformPoint(matrices[part], inside->start);
            }
        }
    }
    return entry;
}

Fixed shorten(SegmentRay& ray, const FixedVec3& end)
{
    // The direction is left alone, so the new end should lie on the ray or close to it. End, box
    // and length must change together, since the candidate test reads the box and the crossings
    // use the length.
    ray.end = end;
    ray.box = boxAround(ray.start, end);
    ray.length = geo_Length(end - ray.start);
    return ray.length;
}

// A friend is in the way where he stands, unless he is right beside the shooter. Anybody else is a target to hit.
std::optional<Fixed> blockByPerson(const WorldObject& person, SegmentRay& ray)
{
    const FixedVec3& position = person.pose.position;
    // With no shooter given, everybody counts as a target. The ray keeps its full length here, so
    // objects farther along are still tested.
    if (!ray.ignored[0] || ray.ignored[0]->team != person.team)
        return distanceAlong(ray, position);
    if (geo_Length(position - ray.start) < kFriendClearance)
        return std::nullopt;
    // Cutting the ray at the friend keeps most of what lies beyond him out of the later tests.
    return shorten(ray, position);
}

std::optional<Fixed> blockByVolumes(WorldObject& object, SegmentRay& ray)
{
    const ModelObject* model = obj_GetCurrentModel(object);
    const std::optional<FixedVec3> entry = model ? findEntry(object, *model, ray) : std::nullopt;
    // The ray now ends at the entry, so later objects in the list are tested against the shorter
    // segment.
    return entry ? std::optional(shorten(ray, *entry)) : std::nullopt;
}

int sightPastObjects(SegmentRay& ray)
{
    // Characters are not tested here. The negative sign tells a distance to an obstacle from the
    // sight codes.
    if (collide_RayModel(obj_Store.decorations.counted(), ray) || collide_RayModel(obj_Store.items.counted(), ray))
        return -ray.hit.distance;
    const Fixed water = env_Settings.waterHeight;
    // A water height of 0 means no water. One end at or below the surface is enough: with water at
    // 10, ends at 12 and 9 look through it.
    return water == 0 || (ray.start.z > water && ray.end.z > water) ? kSightClear : kSightThroughWater;
}

} // namespace

FixedVec3 LineSegment::pointAt(Fixed distance) const
{
    return start + geo_Scaled(direction, distance);
}

SegmentRay los_BuildRay(const FixedVec3& start, const FixedVec3& end)
{
    SegmentRay ray;
    ray.start = start;
    // A segment of no length skips the divisions by its length.
    if (shorten(ray, end) > 0) {
        const FixedVec3 span = end - start;
        ray.direction = {fixed_Div(span.x, ray.length), fixed_Div(span.y, ray.length), fixed_Div(span.z, ray.length)};
    }
    // Until something is met, the hit stands at the far end.
    ray.hit.distance = ray.length;
    return ray;
}

std::optional<SegmentRay> los_MakeRay(const FixedVec3& start, const FixedVec3& end)
{
    const SegmentRay ray = los_BuildRay(start, end);
    // Less than one unit is too short to be a ray, so callers must be ready for nothing.
    return ray.length >= kFixedOne ? std::optional(ray) : std::nullopt;
}

// Counts the edges that a line from the point toward increasing u crosses.
bool collide_PointInPoly(const FixedVec3& point, const CollisionPolygon& triangle, const CollisionNode& node)
{
    struct Flat {
        std::int64_t u;
        std::int64_t v;
    };
    const Flags<ProjectionPlane> plane = node.normals[triangle.normal].projection;
    const auto flatten = [&](int corner) {
        // Corners are taken relative to the point, so the test is made about the origin. The
        // normal's projection says which two axes to keep.
        const FixedVec3 p = node.vertices[triangle.vertices[corner]].toFixed() - point;
        return plane.has(ProjectionPlane::XY)   ? Flat{p.x, p.y}
               : plane.has(ProjectionPlane::XZ) ? Flat{p.x, p.z}
                                                : Flat{p.y, p.z};
    };

    int crossings = 0;
    // Starting from corner 2 makes the edges 2-0, 0-1 and 1-2, which closes the triangle.
    Flat a = flatten(2);
    for (int corner = 0; corner < 3; ++corner) {
        const Flat b = flatten(corner);
        // A v of 0 counts with the positive side, so a corner exactly on the line is not counted
        // for both of its edges by mistake.
        if ((a.v >= 0) != (b.v >= 0)) {
            // The sign tells where the edge meets the line without a division. From (2, -1) to (4,
            // 3) it is 2 * 3 - 4 * -1 = 10, and the crossing is at u = 10 / 4 = 2.5, ahead of the
            // point. For a falling edge the sign is reversed.
            const std::int64_t side = a.u * b.v - b.u * a.v;
            crossings += b.v > a.v ? side >= 0 : side <= 0;
        }
        a = b;
    }
    // From inside a triangle the line leaves once; from outside it crosses no edge or two.
    return crossings == 1;
}

bool collide_RayModel(std::span<WorldObject> objects, SegmentRay& ray)
{
    // Stops at the first object hit in the order of the list, with ray.hit filled in by
    // hitTriangles.
    for (WorldObject& object : objects)
        if (passesWithin(ray, object, object.radius) && object.model && hitTriangles(object, *object.model, ray))
            return true;
    return false;
}

RayHit collide_RayWorld(SegmentRay& ray)
{
    RayHit nearest;
    // Each list gives at most one hit, and the nearest of these is returned. ray.hit itself is
    // left with the last list's hit, so callers should use the returned value.
    for (const ObjectArray* array : {&obj_Store.decorations, &obj_Store.items, &obj_Store.characters})
        if (collide_RayModel(array->counted(), ray) && (!nearest || ray.hit.distance < nearest.distance))
            nearest = ray.hit;
    return nearest;
}

bool los_TraceObjects(std::span<WorldObject> objects, SegmentRay& ray)
{
    for (WorldObject& object : objects) {
        const ModelObject* model = obj_GetCurrentModel(object);
        if (!model || object.has(ObjectFlag::Inactive))
            continue;
        const Fixed scale = obj_Scale(object);
        // A scale of 0 means that the model is at its own size.
        const Fixed radius = scale != 0 ? fixed_Mul(model->radius, scale) : model->radius;
        if (passesWithin(ray, object, radius) && findEntry(object, *model, ray)) {
            // The distance is to the point abreast of the object's centre, not to where the ray
            // enters it.
            ray.hit = {.object = &object, .distance = distanceAlong(ray, object.pose.position)};
            return true;
        }
    }
    return false;
}

bool los_SegmentVsList(std::span<WorldObject> objects, SegmentRay& ray)
{
    bool blocked = false;
    // Goes on after a hit, unlike los_TraceObjects: blocking objects can shorten the ray, and
    // ray.hit ends up describing the last one that blocked.
    for (WorldObject& object : objects) {
        if (!isCandidate(ray, object, object.radius) || !object.item || object.has(ObjectFlag::Inactive) ||
            !geo_WithinCube(nearestOnLine(ray, object), object.pose.position, object.radius))
            continue;
        const std::optional<Fixed> distance =
            object.item->category == ItemCategory::Person ? blockByPerson(object, ray) : blockByVolumes(object, ray);
        if (!distance)
            continue;
        blocked = true;
        // An object with these flags still blocks, but the hit names no object.
        if (object.has({ObjectFlag::NotTarget, ObjectFlag::Husk}))
            ray.hit = {.distance = ray.length};
        else
            ray.hit = {.object = &object, .distance = *distance};
    }
    return blocked;
}

int collide_SegmentObject(const WorldObject& from, const FixedVec3& start, const WorldObject& to, const FixedVec3& end)
{
    SegmentRay ray = los_BuildRay(start, end);
    if (ray.length == 0)
        return kSightClear;
    if (ray.length > env_Settings.fogDistance)
        return kSightTooFar;
    // The two ends and whatever they carry must not block the view between them.
    ray.ignored = {&from, &to, from.carriedObject, to.carriedObject};
    // Terrain is left out when either end is indoors.
    if (!from.has(ObjectFlag::Indoors) && !to.has(ObjectFlag::Indoors) && !terrain_TestSegment(start, end))
        return kSightBlockedByTerrain;
    return sightPastObjects(ray);
}

int collide_SegmentModel(const WorldObject& from, const FixedVec3& start, const WorldObject* to, const FixedVec3& end)
{
    SegmentRay ray = los_BuildRay(start, end);
    if (ray.length == 0)
        return kSightClear;
    // A fixed limit here, where collide_SegmentObject uses the fog's distance.
    if (ray.length >= kModelSightLimit)
        return kSightTooFar;
    ray.ignored = {&from, to};
    // Only the viewer's being indoors matters here, since the target may be null.
    if (!from.has(ObjectFlag::Indoors) && !renderlink_Scene().testSegmentStub(start, end))
        return kSightBlockedByTerrain;
    return sightPastObjects(ray);
}
