/*
 * Computes node matrices for two camera-facing nodes, one free and one kept upright, and compares
 * their rows and pivots with the camera's and the object's. The camera reaches
 * model_ComputeNodeMatrices through the global gsys_CameraMatrix, so that has to be set before the
 * call.
 */
#include "graphics/viewport.h"
#include "models/model_file.h"
#include "models/model_queue.h"
#include "sample/kit/mesh.h"

#include <gtest/gtest.h>

namespace {

// Tolerates 1e-3 because coordinates near 300 pass through several float products.
void expectNear(Vec3 actual, Vec3 expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3) << what;
}

TEST(NodeMatrices, CameraFacingNodesTurnToTheCameraAndStayWhereTheirObjectPutsThem)
{
    sample::Mesh sign("sign");
    const int facing = sign.node({2, 0, 1});
    const int upright = sign.node({-1, 3, 2});
    sign.faceCamera(facing);
    sign.faceCamera(upright, true);
    ModelObject model;
    ASSERT_TRUE(gpm_Parse(model, sign.write()));
    const RenderModel& part = model.renderModels.front();

    // The camera looks down a little, and the object is turned a quarter and stands far from the origin.
    const Mat4 camera = math_MatrixMultiply(math_MatrixRotationX(0.5f), math_MatrixRotationY(0.3f));
    gsys_CameraMatrix = math_MatrixMultiply(camera, math_MatrixTranslation({5, 6, 7}));
    const Mat4 world = math_MatrixMultiply(math_MatrixRotationY(1.5708f), math_MatrixTranslation({100, 20, -300}));
    // One input matrix for each node, all the same, so any difference between the results comes
    // from the facing rules.
    const std::vector<Mat4> inputs(part.nodes.size(), world);
    const std::span<const Mat4> nodes = model_ComputeNodeMatrices(part, inputs);

    for (const int node : {facing, upright}) {
        const Vec3 pivot = part.nodes[std::size_t(node)].pivot;
        expectNear(math_TransformCoord(nodes[node], pivot), math_TransformCoord(world, pivot), "the pivot");
        // Holds for the upright node too, because this camera has no roll and its right vector is
        // already level.
        expectNear(nodes[node].row(0), camera.row(0), "the camera's right");
    }
    expectNear(nodes[facing].row(1), camera.row(1), "the camera's up");
    expectNear(nodes[facing].row(2), camera.row(2), "the camera's forward");
    expectNear(nodes[upright].row(1), {0, 1, 0}, "the world's up");
    // The cross product of the camera's right and the world's up, which drops the downward tilt.
    expectNear(nodes[upright].row(2), {-camera.m[0][2], 0, camera.m[0][0]}, "level forward");
}

} // namespace
