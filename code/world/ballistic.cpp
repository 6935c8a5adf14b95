/*
 * Moves an object in free flight by one step each time it thinks. The step is tested as a ray: a
 * hit goes to strike, which uses up bounces, and a clear path goes to flyFree, which applies drag
 * and gravity. Once the object is still and has no bounces left, it gets the think function of its
 * item back and leaves this code.
 */
#include "world/movement.h"

#include "models/model_object.h"
#include "world/geometry.h"
#include "world/node_matrices.h"
#include "world/object_store.h"
#include "world/object_update.h"
#include "world/render_link.h"
#include "world/segment_collision.h"
#include "world/terrain/terrain_query.h"

namespace {

constexpr Fixed kClearance = kFixedOne / 64;
constexpr Fixed kMostFallSpeed = 0xFFFF;
constexpr Fixed kReflection = fixed_FromFloat(1.37);
constexpr Fixed kBounceKeeps = fixed_FromFloat(0.9);
constexpr int kPumpsBetweenIndoorTests = 16;
// Air takes a 64th of the sideways speed each pump, rounded to nearest.
constexpr int kAirDragShift = 6;
// Half of 64, so that both directions slow alike: 640 loses 10 and -640 loses 10. Drag alone never
// stops an object, as a speed of 31 loses (31 + 32) >> 6 = 0.
constexpr Fixed kAirDragRounding = 1 << (kAirDragShift - 1);

void restoreThink(WorldObject& object)
{
    if (object.item)
        object.think = object.item->think;
}

void stopOnGround(WorldObject& object, Fixed clearance)
{
    FixedVec3& position = object.pose.position;
    position.z = terrain_GetHeight(position.x, position.y) + clearance;
    object.velocity = {};
}

void flyFree(WorldObject& object)
{
    FixedVec3& velocity = object.velocity;
    // Moves by the old velocity, the one the ray was tested with. Changing the speed first would
    // take the object along a path that was not checked.
    object.pose.position += velocity;
    velocity.x -= (velocity.x + kAirDragRounding) >> kAirDragShift;
    velocity.y -= (velocity.y + kAirDragRounding) >> kAirDragShift;
    velocity.z = std::clamp(velocity.z - kGravity, -kMostFallSpeed, kMostFallSpeed);
}

void strike(WorldObject& object, const SegmentRay& ray, const RayHit& hit)
{
    // Makes up for the decrement below, so that hitting a person after a reversal costs no bounce:
    // 2 becomes 3, then 2 again.
    if (object.bounceReversed && obj_Category(*hit.object) == ItemCategory::Person)
        ++object.bounceCount;

    // Short of the surface, or the next step would start in it and pass through.
    object.pose.position = ray.pointAt(std::max(hit.distance - kClearance, 0));
    if (object.bounceCount <= 0)
        return;
    obj_BounceOffPolygon(object, hit);
    if (--object.bounceCount == 0) {
        object.velocity = {};
        restoreThink(object);
    }
}

void fly(WorldObject& object)
{
    SegmentRay ray = los_BuildRay(object.pose.position, object.pose.position + object.velocity);
    // Otherwise the ray could hit the object it starts in.
    ray.ignored[0] = &object;
    if (!object.has(ObjectFlag::Indoors) && !renderlink_Scene().testSegmentStub(ray.start, ray.end)) {
        stopOnGround(object, kClearance);
        // With no speed and no bounces, the next think hands the object back to its item.
        object.bounceCount = 0;
        return;
    }

    if (const RayHit hit = collide_RayWorld(ray))
        strike(object, ray, hit);
    else
        flyFree(object);
    if (object.pose.position.z <= 0)
        stopOnGround(object, 0);
    if (obj_FrameCounter() % kPumpsBetweenIndoorTests == 0)
        obj_UpdateIndoorState(object);
}

std::optional<FixedVec3> worldNormal(const RayHit& hit)
{
    const ModelObject* model = hit.object ? hit.object->model : nullptr;
    if (!model || !hit.polygon)
        return std::nullopt;
    const std::span<const FixedMatrix> matrices = obj_GetNodeMatrices(*model, *hit.object);
    if (hit.part >= std::ssize(matrices))
        return std::nullopt;
    const FixedVec3 local = model->collision.nodes[hit.part].normals[hit.polygon->normal].toFixed();
    const FixedVec3 normal = math_RotateVector(matrices[hit.part], local);
    const Fixed scale = obj_Scale(*hit.object);
    // Undoes the scale in the matrix: at scale 2 the normal comes out twice too long and is
    // halved. The bounce multiplies by the normal twice and needs it at length one.
    return scale > 0 ? geo_Scaled(normal, fixed_Div(kFixedOne, scale)) : normal;
}

} // namespace

void obj_ThinkBallistic(WorldObject& object)
{
    const bool moving = object.velocity != FixedVec3{};
    if (!moving && object.bounceCount == 0)
        restoreThink(object);
    object.flags.set(ObjectFlag::StateChanged);
    if (!moving)
        return;
    fly(object);
    obj_RefreshStaticMatrix(object);
}

void obj_BounceOffPolygon(WorldObject& object, const RayHit& hit)
{
    FixedVec3& velocity = object.velocity;
    if (const std::optional<FixedVec3> normal = worldNormal(hit)) {
        // A factor of 2 would mirror the speed and 1 would cancel the part into the surface.
        // Falling at 10 onto a level floor gives -10 + 13.7 = 3.7 upwards, then 3.33 after the
        // loss; a sideways 10 becomes 9.
        velocity -= geo_Scaled(*normal, fixed_Mul(geo_Dot(velocity, *normal), kReflection));
        velocity = geo_Scaled(velocity, kBounceKeeps);
    } else if (!object.bounceReversed) {
        // Without a normal the object turns back the way it came, once only, or a second hit would
        // send it forward again.
        velocity = {-velocity.x, -velocity.y, velocity.z};
        object.bounceReversed = true;
    }
}
