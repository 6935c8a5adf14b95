/*
 * Checks the fixed-point and floating-point maths against exact table values, against each other
 * and against cases worked by hand. Angles are 32-bit fractions of a turn, and one pose serves
 * several tests, so that the two forms can be compared.
 */
#include "core/base/crc32.h"
#include "core/base/maths.h"
#include "core/base/random.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr Fixed kOne = kFixedOne;
constexpr PosAngles kPose{{10 * kOne, -20 * kOne, 3 * kOne}, 0x20000000, 0x10000000, 0x30000000};

void expectNear(const FixedVec3& actual, const FixedVec3& expected, int tolerance = 8)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void expectNear(const Mat4& actual, const Mat4& expected)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i / 4][i % 4], expected.m[i / 4][i % 4], 1e-4) << "element " << i;
}

TEST(FixedMaths, SinesComeFromTheTable)
{
    // A turn has 1024 entries, scaled so that 4194304 is 1. Entry 128 is 45 degrees, and entry
    // 1280 is a quarter turn past a whole one.
    EXPECT_EQ(math_SinTable[1], 25735);
    EXPECT_EQ(math_SinTable[128], 2965820);
    EXPECT_EQ(math_SinTable[1280], 4194304);
    // 0x200000 is half a table step. math_SinCos interpolates, 25735 / 2 = 12867, while
    // math_SinCosFast takes the nearest entry: entry 0 just below the half, entry 1 from the half
    // on.
    EXPECT_EQ(math_SinCos(0x200000).sin, 12867);
    EXPECT_EQ(math_SinCos(-kQuarterTurn).sin, -4194304);
    EXPECT_EQ(math_SinCosFast(-1).cos, 4194304);
    EXPECT_EQ(math_SinCosFast(0x1FFFFF).sin, 0);
    EXPECT_EQ(math_SinCosFast(0x200000).sin, 25735);
}

TEST(FixedMaths, ObjectsRollThenPitchThenTurn)
{
    // In the last case the roll takes y to z, the pitch takes z to -x and the heading takes -x to
    // -y, to which the position is added. The opposite order would end at +y.
    const struct {
        PosAngles pose;
        FixedVec3 from, to;
    } cases[] = {
        {{{}, kQuarterTurn, 0, 0}, {kOne, 0, 0}, {0, kOne, 0}},
        {{{}, 0, kQuarterTurn, 0}, {kOne, 0, 0}, {0, 0, kOne}},
        {{{}, 0, 0, kQuarterTurn}, {0, kOne, 0}, {0, 0, kOne}},
        {{{5, 6, 7}, kQuarterTurn, kQuarterTurn, kQuarterTurn}, {0, kOne, 0}, {5, 6 - kOne, 7}},
    };
    for (const auto& [pose, from, to] : cases)
        expectNear(math_TransformPoint(math_BuildObjectMatrix(pose), from), to, 0);
}

TEST(FixedMaths, InversesAndAnglesUndoAMatrix)
{
    const FixedVec3 point{kOne, -2 * kOne, 3 * kOne};
    const FixedMatrix rigid = math_BuildObjectMatrix(kPose);
    const FixedMatrix scaled = math_BuildObjectMatrixScaled(kPose, 3 * kOne);
    expectNear(math_TransformPointInverse(math_FixedInvertRigid(rigid), math_TransformPoint(rigid, point)), point);
    expectNear(math_TransformPointInverse(math_FixedInvertScaled(scaled, 3 * kOne), math_TransformPoint(scaled, point)),
               point);
    expectNear(math_TransformPoint(math_FixedMultiply(rigid, scaled), point),
               math_TransformPoint(rigid, math_TransformPoint(scaled, point)));

    // The scale of 3 has to be taken out before angles can be read. The tolerance of 1 << 16 is
    // 1/65536 of a turn.
    FixedMatrix restored = scaled;
    math_OrthonormalizeFixed(restored);
    const PosAngles pose = math_MatrixToAngles(restored);
    EXPECT_EQ(pose.position, kPose.position);
    expectNear(FixedVec3{pose.heading, pose.pitch, pose.roll}, {kPose.heading, kPose.pitch, kPose.roll}, 1 << 16);
}

TEST(FixedMaths, LengthsAndCrossings)
{
    // The approximate lengths are pinned exactly: 329728 is 5.03125 where the true length is 5,
    // and 104448 is 1.59375 where it is about 1.732.
    EXPECT_EQ(math_ApproxDist(3 * kOne, 0, 4 * kOne), 329728);
    EXPECT_EQ(math_ApproxDistPoints({kOne, 0, -kOne}, {0, kOne, 0}), 104448);
    EXPECT_EQ(math_NormalizeFixed({kOne, 0, 0}), (FixedVec3{65408, 0, 0}));
    EXPECT_EQ(math_NormalizeFixed({}), FixedVec3());
    expectNear(math_NormalizeFixed({3000 * kOne, 0, -4000 * kOne}), {39321, 0, -52428});

    // The height falls from 3 to -1, so it meets 0 after three quarters of the way: x = 8 - 6 = 2
    // and y = 3. A segment lying in the surface does not count as crossing it.
    EXPECT_EQ(math_SegmentCrossWater({8, 0, 3}, {0, 4, -1}, 0), (FixedVec3{2, 3, 0}));
    EXPECT_FALSE(math_SegmentCrossWater({0, 0, 1}, {4, 4, 2}, 0));
    EXPECT_FALSE(math_SegmentCrossWater({0, 0, 0}, {4, 4, 0}, 0));
}

TEST(FloatMaths, AgreesWithTheFixedPointForms)
{
    const FixedMatrix fixed = math_BuildObjectMatrix(kPose);
    const Mat4 device = math_BuildObjectMatrixD3D(kPose);
    const FixedVec3 point{kOne, -2 * kOne, 3 * kOne};
    // The axes change places: device x is minus fixed y, device y is fixed z and device z is fixed
    // x.
    EXPECT_EQ(math_FixedToD3DVector(point), (Vec3{2, 3, 1}));
    expectNear(math_FixedToD3DMatrix(fixed), device);
    expectNear(math_D3DToFixedVector(math_TransformCoord(device, math_FixedToD3DVector(point))),
               math_TransformPoint(fixed, point));
    expectNear(math_TransformPoint(math_D3DToFixedMatrix(device), point), math_TransformPoint(fixed, point));

    // The pivot matrix turns about the position of the pose, so that point must stay where it is.
    const Vec3 pivot = math_FixedToD3DVector(kPose.position);
    EXPECT_NEAR(length(math_TransformCoord(math_BuildObjectMatrixD3DPivot(kPose), pivot) - pivot), 0, 1e-4);
}

TEST(FloatMaths, InvertsReflectsAndLooks)
{
    const Mat4 scaled = math_BuildObjectMatrixD3DScaled(kPose, 2 * kOne);
    expectNear(math_MatrixMultiply(scaled, math_MatrixInverse(scaled)), Mat4::identity());
    // The mirror plane lies at y = 2, so 5 goes to 2 * 2 - 5 = -1.
    EXPECT_EQ(math_TransformCoord(math_MatrixReflect({0, 2, 0}, {0, 1, 0}), {1, 5, 3}), (Vec3{1, -1, 3}));
    EXPECT_EQ(math_TransformNormal(math_MatrixLookDir({2, 0, 0}), {1, 2, 3}), (Vec3{-3, 2, 1}));
}

TEST(FloatMaths, QuaternionsBlendTheShortWayRound)
{
    const float half = std::sqrt(0.5f);
    // The second quaternion is a quarter turn about z with all signs reversed, which is the same
    // rotation. The blend must flip it back, so that a third of the way is 30 degrees, pi / 6.
    const Quat blended = math_QuatSlerp({0, 0, 0, 1}, {0, 0, -half, -half}, 1.0f / 3);
    expectNear(math_Mat3ToMat4(math_Mat3Transpose(math_QuatToMatrix(blended))), math_MatrixRotationZ(float(kPi / 6)));
}

TEST(RepeatableNumbers, GeneratorsAndChecksumGiveKnownValues)
{
    math_SeedRand(0);
    math_SeedRandC(kMissionSeedC);
    for (const auto& [a, c] : {std::pair(0x0001, 0x0908), {0x8011, 0x9504}, {0x8111, 0x5ACA}, {0xB11D, 0xFA8E}}) {
        EXPECT_EQ(math_Rand(), a);
        EXPECT_EQ(math_RandC(), c);
    }
    // This is the check value of CRC-32/MPEG-2; the reflected CRC-32 of zip files gives 0xCBF43926
    // for the same text.
    EXPECT_EQ(crc32_Compute(bytes_OfText("123456789")), 0x0376E6E7u);
}

} // namespace
