/*
 * Tests a straight segment against characters and models. The trace is both question and answer:
 * it comes in with its ends, direction and length, and the hit functions write distance, part,
 * polygon and surface back into it. Cheap box and radius tests come first; models are then tested
 * polygon by polygon in each part's own space, while characters with a skeleton are tested as one
 * sphere per body part. The simulation variants go through the objects without a sieve and differ
 * in which polygon backs count.
 */
#include "weapons/round_hits.h"

#include "core/base/error_log.h"
#include "core/base/format.h"
#include "models/model_object.h"
#include "world/draw_types.h"
#include "world/env_settings.h"
#include "world/geometry.h"
#include "world/node_matrices.h"
#include "world/object_sieve.h"
#include "world/segment_collision.h"
#include "world/terrain/terrain_query.h"

namespace {

constexpr Fixed kSimulationReach = fixed_FromUnits(128);
constexpr Fixed kBeyondAnySegment = fixed_FromUnits(16384);
constexpr int kLosableParts = 32;

// From which side a one-sided polygon can be hit, besides its front.
enum class BackFaces { Never, UnlessMarked, Always };

// With anyHitWillDo the search ends at the first polygon hit, which need not be the nearest.
struct ModelRule {
    BackFaces backFaces;
    bool anyHitWillDo = false;
};

// How far along the line the point nearest the target lies, negative when behind the start, and by
// how much the line misses there.
struct Approach {
    Fixed along;
    Fixed miss;
};

Approach closestApproach(const RoundTrace& trace, const FixedVec3& point)
{
    const Fixed along = geo_Dot(point - trace.start, trace.direction);
    return {along, math_ApproxDistPoints(trace.pointAt(along), point)};
}

bool cubeTouches(const ModelBox& box, const FixedVec3& centre, Fixed halfSize)
{
    const std::int64_t reach = halfSize;
    return centre.x + reach >= box.min.x && centre.x - reach <= box.max.x && centre.y + reach >= box.min.y &&
           centre.y - reach <= box.max.y && centre.z + reach >= box.min.z && centre.z - reach <= box.max.z;
}

bool isTarget(const WorldObject& object, const WorldObject* shooter)
{
    const bool linked = shooter && object.linkId != 0 && object.linkId == shooter->linkId;
    return object.inUse() && &object != shooter && !linked && !object.has(ObjectFlag::Inactive);
}

// Keeps the index of the nearest hit by letting hitDistance shrink: a test must fail for anything
// beyond it. With hits at 30, 12 and 20 in turn, the third is refused and the second's index
// stays. Without a hit objectIndex is left untouched, so check the result before using it.
template <typename Test>
bool testEach(std::span<WorldObject> objects, RoundTrace& trace, const ObjectSieve* sieve, Test test)
{
    bool hit = false;
    const auto visit = [&](int index) {
        // The sieve is built apart from this span, so its indices are checked against it.
        if (index < std::ssize(objects) && test(objects[index])) {
            trace.objectIndex = index;
            hit = true;
        }
    };
    trace.hitDistance = trace.length;
    if (sieve) {
        sieve->forEachNear(trace.box, visit);
    } else {
        for (int index = 0; index < std::ssize(objects); ++index)
            visit(index);
    }
    return hit;
}

void recordHit(RoundTrace& trace, Fixed distance, int part, const CollisionPolygon* polygon)
{
    trace.hitDistance = distance;
    trace.part = part;
    trace.polygon = polygon;
    trace.surface = polygon ? SurfaceType(polygon->surfaceKind) : SurfaceType::Null;
}

bool hitsBodyPart(WorldObject& character, RoundTrace& trace)
{
    const std::vector<CollisionNode>& parts = character.model->collision.nodes;
    const FixedMatrix* matrices = drawtype_OrgMatrix(*character.model, character);
    if (!matrices)
        return false;
    // The first part that fits wins, from the last one down, and not the nearest: if part 5 is met
    // at 10 and part 2 at 8, part 5 is recorded.
    for (int part = std::min(int(parts.size()), kMaxModelNodes) - 1; part >= 0; --part) {
        // Only the first 32 parts have their bit looked up in lostParts; later ones count as
        // present.
        if (part < kLosableParts && character.lostParts >> part & 1)
            continue;
        const CollisionNode& node = parts[part];
        const Approach approach = closestApproach(trace, math_TransformPoint(matrices[part], node.box.centre()));
        if (approach.along >= 0 && approach.along <= trace.hitDistance && approach.miss <= node.hitRadius) {
            // Only a sphere was tested, so the part's first polygon stands for its surface.
            recordHit(trace, approach.along, part, node.polygons.empty() ? nullptr : &node.polygons.front());
            return true;
        }
    }
    return false;
}

// Positive on the side the normal points to. The products are summed in 64 bits, and the normal's
// scale is shifted out before the plane's distance is added.
Fixed heightAbove(const CollisionPolygon& polygon, const CollisionNormal& normal, const FixedVec3& point)
{
    const std::int64_t dot =
        std::int64_t(normal.x) * point.x + std::int64_t(normal.y) * point.y + std::int64_t(normal.z) * point.z;
    return Fixed(dot >> kCollisionNormalShift) + polygon.planeDistance;
}

// A height of 0 counts as behind. A segment from 5 to 0 crosses and the next one from 0 to -5 does
// not, so a path broken on the plane crosses it only once.
bool crossingCounts(const CollisionPolygon& polygon, Fixed startHeight, Fixed endHeight, BackFaces backFaces)
{
    if ((startHeight > 0) == (endHeight > 0))
        return false;
    return startHeight > 0 || backFaces == BackFaces::Always || polygon.flags.has(PolygonFlag::TwoSided) ||
           (backFaces == BackFaces::UnlessMarked && !polygon.flags.has(PolygonFlag::OneSidedForRounds));
}

// Splits the length in proportion to the two heights: length 100 with heights 30 and -20 gives 100
// * 30 / 50 = 60.
Fixed crossingDistance(Fixed length, Fixed startHeight, Fixed endHeight)
{
    // The sum wraps as a 32-bit word, and a wrapped sum is reported rather than divided by.
    const Fixed before = fixed_Abs(startHeight);
    const Fixed whole = Fixed(std::uint32_t(before) + std::uint32_t(fixed_Abs(endHeight)));
    if (whole < before || whole == 0) {
        errlog_Write(str_Format("Rounds Divide Error: %i / %i", before, whole));
        // Meant to lie past the trace's hitDistance, so that hitsPart turns the polygon down.
        return kBeyondAnySegment;
    }
    return Fixed(std::int64_t(length) * before / whole);
}

// Brings the segment into the part's space instead of the polygons out of it, so three transforms
// serve the whole part. Distances stay those of the trace, which lets parts be compared with each
// other.
bool hitsPart(const CollisionNode& node, int part, const FixedMatrix& toLocal, RoundTrace& trace, ModelRule rule)
{
    const FixedVec3 start = math_TransformPointInverse(toLocal, trace.start);
    const FixedVec3 end = math_TransformPointInverse(toLocal, trace.end);
    const FixedVec3 direction = math_RotateVector(toLocal, trace.direction);
    const ModelBox box{geo_Min(start, end), geo_Max(start, end)};

    bool hit = false;
    for (const CollisionPolygon& polygon : node.polygons) {
        if (!geo_BoxesOverlap(polygon.box.min, polygon.box.max, box.min, box.max) ||
            polygon.flags.has(PolygonFlag::NotCollidable))
            continue;
        const Fixed startHeight = heightAbove(polygon, node.normals[polygon.normal], start);
        const Fixed endHeight = heightAbove(polygon, node.normals[polygon.normal], end);
        if (!crossingCounts(polygon, startHeight, endHeight, rule.backFaces))
            continue;
        const Fixed distance = crossingDistance(trace.length, startHeight, endHeight);
        if (distance > trace.hitDistance ||
            !collide_PointInPoly(start + geo_Scaled(direction, distance), polygon, node))
            continue;
        recordHit(trace, distance, part, &polygon);
        hit = true;
        if (rule.anyHitWillDo)
            break;
    }
    return hit;
}

bool hitsModel(WorldObject& object, const ModelObject& model, Fixed radius, RoundTrace& trace, ModelRule rule)
{
    if (!cubeTouches(trace.box, object.pose.position, radius) ||
        (!rule.anyHitWillDo && closestApproach(trace, object.pose.position).miss > radius))
        return false;

    bool hit = false;
    const std::span<const FixedMatrix> matrices = obj_GetNodeMatrices(model, object);
    for (int part = 0; part < std::ssize(matrices) && !(hit && rule.anyHitWillDo); ++part) {
        if (!nodeMatrix_IsHidden(matrices[part]))
            hit |=
                hitsPart(model.collision.nodes[part], part, obj_InvertNodeMatrix(object, matrices[part]), trace, rule);
    }
    return hit;
}

bool roundHitsObject(WorldObject& object, RoundTrace& trace)
{
    if (object.radius == 0 || !cubeTouches(trace.box, object.pose.position, object.radius) ||
        !isTarget(object, trace.skip) || (trace.skip && &object == trace.skip->mountedObject))
        return false;
    const ModelObject* model = obj_GetCurrentModel(object);
    const Fixed scale = obj_Scale(object);
    return model && hitsModel(object, *model, scale != 0 ? fixed_Mul(model->radius, scale) : model->radius, trace,
                              {BackFaces::UnlessMarked});
}

bool hitsCharacter(WorldObject& character, RoundTrace& trace)
{
    if (!cubeTouches(trace.box, character.pose.position, character.radius) || !isTarget(character, trace.skip) ||
        character.holdWord != 0 || !character.model)
        return false;

    // A gunship is a character too, but has no skeleton.
    if (obj_Category(character) == ItemCategory::Vehicle)
        return roundHitsObject(character, trace);
    const Approach approach = closestApproach(trace, character.pose.position);
    return approach.along >= 0 && approach.miss <= character.radius && hitsBodyPart(character, trace);
}

bool simulationHitsObject(WorldObject& object, RoundTrace& trace, ModelRule rule)
{
    // Takes the segment's own height, so this test limits only the horizontal distance; hitsModel
    // checks the real height afterwards.
    const FixedVec3 level{object.pose.position.x, object.pose.position.y, trace.start.z};
    if (!cubeTouches(trace.box, level, kSimulationReach) || !isTarget(object, trace.skip))
        return false;
    const ModelObject* model = obj_GetCurrentModel(object);
    return model && hitsModel(object, *model, model->radius, trace, rule);
}

bool simulationHits(std::span<WorldObject> objects, RoundTrace& trace, ModelRule rule)
{
    return testEach(objects, trace, nullptr,
                    [&](WorldObject& object) { return simulationHitsObject(object, trace, rule); });
}

} // namespace

// The speed must be the length of the velocity and not zero, as it is divided by. One reciprocal
// serves the three components: velocity (3, 0, 4) with speed 5 gives a direction of about (0.6, 0,
// 0.8).
RoundTrace rounds_MakeTrace(const FixedVec3& start, const FixedVec3& velocity, Fixed speed, const WorldObject* skip)
{
    const std::int64_t reciprocal = (std::int64_t(1) << 2 * kFixedShift) / speed;
    const auto unit = [reciprocal](Fixed component) { return Fixed(component * reciprocal >> kFixedShift); };
    RoundTrace trace;
    trace.start = start;
    trace.end = start + velocity;
    trace.direction = {unit(velocity.x), unit(velocity.y), unit(velocity.z)};
    trace.length = speed;
    trace.box = {geo_Min(trace.start, trace.end), geo_Max(trace.start, trace.end)};
    trace.skip = skip;
    return trace;
}

bool rounds_HitCharacters(RoundTrace& trace, const ObjectSieve* sieve)
{
    return testEach(obj_Store.characters.counted(), trace, sieve,
                    [&trace](WorldObject& character) { return hitsCharacter(character, trace); });
}

bool rounds_HitModels(std::span<WorldObject> objects, RoundTrace& trace, const ObjectSieve* sieve)
{
    return testEach(objects, trace, sieve, [&trace](WorldObject& object) { return roundHitsObject(object, trace); });
}

bool rounds_SimLobHitModels(std::span<WorldObject> objects, RoundTrace& trace)
{
    return simulationHits(objects, trace, {BackFaces::Never});
}

// Polygon backs count here, whereas rounds_SimLobHitModels takes only those of two-sided polygons.
bool rounds_SimAimHitModels(std::span<WorldObject> objects, RoundTrace& trace)
{
    return simulationHits(objects, trace, {BackFaces::Always});
}

bool rounds_SegmentHitsModels(std::span<WorldObject> objects, const FixedVec3& start, const FixedVec3& end)
{
    RoundTrace trace{los_BuildRay(start, end)};
    // This search does not go through testEach, which sets the limit for the others, and hitsPart
    // compares each distance with it.
    trace.hitDistance = trace.length;
    return std::ranges::any_of(objects, [&trace](WorldObject& object) {
        return simulationHitsObject(object, trace, {.backFaces = BackFaces::Always, .anyHitWillDo = true});
    });
}

// The surface must lie strictly between the ends, so touching it is no crossing. Water at 10, a
// start at 16 and a direction of -0.5 give (10 - 16) / -0.5 = 12. hitDistance is written only on a
// crossing, and the test on the direction prevents a division by zero.
bool rounds_TestWaterCrossing(RoundTrace& trace)
{
    const Fixed water = env_Settings.waterHeight;
    const bool crosses = trace.box.min.z < water && trace.box.max.z > water && trace.direction.z != 0;
    if (crosses)
        trace.hitDistance = fixed_Div(water - trace.start.z, trace.direction.z);
    return crosses;
}
