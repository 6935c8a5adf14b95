/*
 * Checks that a point on a model follows both the object's pose and the swing of its node, whose
 * angles come from the global ctrlreg_Values. While the object has no item, the transform is just
 * the object's pose.
 */
#include "models/model_cache.h"
#include "models/model_file.h"
#include "sample/kit/mesh.h"
#include "tests/support/world_fixture.h"
#include "world/model_points.h"

TEST(ModelPoints, FollowTheirAnimatedNodeFarFromTheOrigin)
{
    sample::Mesh gun("gun");
    const int barrel = gun.node({1, 0, 2});
    gun.swing(barrel, Axis::Z, ControlRegister::EweapGunYaw, 0, 360);
    gun.swing(barrel, Axis::Y, ControlRegister::EweapGunPitch, 0, 60);
    gun.point("MUZZLE", {3, 0, 2}, sample::kForward, barrel);
    gun.point("DOOR", {0, 1, 0}, sample::kLeft);
    ModelObject model;
    ASSERT_TRUE(gpm_Parse(model, gun.write()));

    WorldObject object;
    object.pose = {at(500, -300, 10), kQuarterTurn};
    const FixedMatrix matrix = math_BuildObjectMatrix(object.pose);
    const ModelUserPoint& muzzle = *model_FindPoint(model, "muzzle");
    EXPECT_EQ(model_GetNodeTransform(matrix, nullptr, object, muzzle, model), object.pose) << "without an item";

    // A quarter turn further left, and 30 degrees up.
    ItemDef item;
    object.item = &item;
    ctrlreg_Values[ControlRegister::EweapGunYaw] = kFixedOne / 4;
    ctrlreg_Values[ControlRegister::EweapGunPitch] = kFixedHalf;
    FixedVec3 direction;
    // The pivot (1, 0, 2) lands at (500, -299, 12). The two quarter turns aim the barrel along -x,
    // and its 2 units beyond the pivot, raised by 30 degrees, give 1.732 outward and 1 up.
    const PosAngles pose = model_GetNodeTransform(matrix, &direction, object, muzzle, model);
    EXPECT_TRUE(isNear(pose.position, at(500 - 1.732, -299, 13)));
    EXPECT_TRUE(isNear(direction, at(-0.866, 0, 0.5)));

    const FixedMatrix door = model_GetAttachMatrix(matrix, object, *model_FindPoint(model, "door"), model);
    EXPECT_TRUE(isNear(door.translation, at(499, -300, 10)));
    EXPECT_TRUE(isNear(math_MatrixColumnToVector(door), at(-1, 0, 0)));
}
