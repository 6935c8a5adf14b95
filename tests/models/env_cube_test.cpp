#include "graphics/brelk/cube_target.h"
#include "models/env_cube.h"
#include "tests/support/graphics_system.h"

#include <gtest/gtest.h>

namespace {

constexpr int kUpFace = 2, kDownFace = 3;

// The four texels around the middle of a face, averaged, so that they stand for the face's own axis.
std::uint32_t towardFace(const GEnvCube& cube, int face)
{
    const gpu::Image image = cube.deviceTexture()->read(0, face);
    const int low = cube.edge() / 2 - 1;
    std::uint32_t color = 0xFF000000;
    for (const int shift : {16, 8, 0}) {
        std::uint32_t sum = 0;
        for (const int x : {low, low + 1}) {
            for (const int y : {low, low + 1})
                sum += image.at(x, y) >> shift & 0xFF;
        }
        color |= (sum + 2) / 4 << shift;
    }
    return color;
}

TEST(EnvironmentCubes, TheMadeUpSkyIsBlueAboveWithTheSunAndWarmBelow)
{
    GraphicsSystem graphics(16, 16);
    gsys_RefillEnvCubes();
    EXPECT_FALSE(gsys_EnvCubes.normalisation) << "nothing to refill yet";

    gsys_CreateEnvCubes();
    ASSERT_TRUE(gsys_EnvCubes.environment && gsys_EnvCubes.skyLight && gsys_EnvCubes.normalisation);
    // Upward: 0.15 of the sky's colour, and the sun, 45 degrees down, at 1.5 x 0.707 to the 8th.
    EXPECT_TRUE(isColor(towardFace(*gsys_EnvCubes.skyLight, kUpFace), 0x212935));
    // Downward: only the glow from below, a quarter of its colour.
    EXPECT_TRUE(isColor(towardFace(*gsys_EnvCubes.environment, kDownFace), 0x3F3000));

    gsys_ReleaseEnvCubes();
    EXPECT_FALSE(gsys_EnvCubes.environment || gsys_EnvCubes.skyLight || gsys_EnvCubes.normalisation);
}

} // namespace
