/*
 * Turns a model's points into world positions, directions and lights. The two point functions take
 * the object's matrix in fixed point, let carrierMatrix run the node animation in floating point,
 * and convert the result back. They differ in whose rotation they keep. Lights are placed from the
 * object's pose, without node animation.
 */
#include "world/model_points.h"

#include "models/dynamic_lights.h"
#include "models/model_queue.h"
#include "world/world_object.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kWhiteLight = 0xFFFFFFFF;

// The world matrix of the node that carries the point.
Mat4 carrierMatrix(const Mat4& world, const ModelUserPoint& point, const ModelObject& model)
{
    // A node number past the model's last node leaves the point on the object's own matrix; the
    // test also guards the index below.
    if (point.node >= model.nodeCount())
        return world;
    // The array starts unfilled and holds kMaxModelNodes matrices, so nodeCount() must not exceed
    // that.
    std::array<Mat4, kMaxModelNodes> storage;
    const std::span inputs = std::span(storage).first(model.nodeCount());
    std::ranges::fill(inputs, world);
    return model_ComputeNodeMatrices(model.renderModels.front(), inputs)[point.node];
}

} // namespace

PosAngles model_GetNodeTransform(const FixedMatrix& objectMatrix, FixedVec3* direction, const WorldObject& object,
                                 const ModelUserPoint& point, const ModelObject& model)
{
    if (!object.item)
        return object.pose;
    const FixedMatrix node = math_D3DToFixedMatrix(carrierMatrix(math_FixedToD3DMatrix(objectMatrix), point, model));
    PosAngles pose = math_MatrixToAngles(node);
    pose.position = math_TransformPoint(node, point.position);
    if (direction)
        *direction = math_RotateVector(node, point.direction);
    return pose;
}

FixedMatrix model_GetAttachMatrix(const FixedMatrix& objectMatrix, const WorldObject& object,
                                  const ModelUserPoint& point, const ModelObject& model)
{
    if (!object.item)
        return object.matrix;
    const Mat4 world = math_FixedToD3DMatrix(objectMatrix);

    // The look matrix turns the opposite way, which the unnegated y makes up for.
    const FixedVec3& d = point.direction;
    const Mat4 look = math_MatrixLookDir({fixed_ToFloat(d.y), fixed_ToFloat(d.z), fixed_ToFloat(d.x)});
    Mat4 result = math_MatrixMultiply(look, world);
    // Only the position follows the animated node. The rotation comes from the point's direction
    // and the object's own matrix, so a turning node moves the attached thing without turning it.
    result.setRow(3, math_TransformCoord(carrierMatrix(world, point, model), math_FixedToD3DVector(point.position)));
    return math_D3DToFixedMatrix(result);
}

void model_AttachLights(WorldObject& object)
{
    if (!object.model)
        return;
    const Mat4 world = math_BuildObjectMatrixD3D(object.pose);
    for (const LightPoint& point : object.model->lightPoints) {
        const FixedVec3 position = math_D3DToFixedVector(math_TransformCoord(world, point.position));
        object.lightHandle =
            dynlight_Create(position, fixed_FromFloat(point.radius), kWhiteLight, DynLightKind::Steady, kEndlessLight);
        if (point.colorWave.kind != 0)
            dynlight_SetColorAnim(object.lightHandle, &point.colorWave);
    }
}
