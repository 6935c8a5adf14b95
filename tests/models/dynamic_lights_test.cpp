/*
 * Checks the table of dynamic lights, the choice of lights for an object and the light that they
 * throw on the ground. Lights are made through handles, which the later calls take to dim, delete
 * or draw them. Selection leaves its result in shared state, so it has to be read after each call
 * and before the next. The ground test draws one light by two methods and compares pixels with
 * worked values.
 */
#include "graphics/viewport.h"
#include "models/dynamic_lights.h"
#include "models/material_setup.h"
#include "tests/support/model_stage.h"

#include <cmath>

namespace {

class DynamicLights : public testing::Test {
protected:
    static DynLightHandle lightAt(int x, int radius = 10, DynLightKind kind = DynLightKind::Steady,
                                  int life = kEndlessLight)
    {
        return dynlight_Create({fixed_FromUnits(x), 0, 0}, fixed_FromUnits(radius), 0xFF8000, kind, life);
    }

    static std::vector<DynLightHandle> selectedAtOrigin()
    {
        dynlight_SelectForObject({}, {});
        return {dynlight_Selection().begin(), dynlight_Selection().end()};
    }

    ModelStage stage;
};

TEST_F(DynamicLights, AFullTableRefusesAndTheLastFreeSlotIsReused)
{
    for (int i = 0; i < 4096; ++i)
        ASSERT_EQ(lightAt(0), 0x8000 + i);
    EXPECT_EQ(lightAt(0), 0);
    // The first two handles are live. 0x000B lacks the high bit and 0xFFFF lies past the 4096
    // entries, so both must be ignored: had 0x000B freed entry 11, the next light would be 0x800B
    // instead of 0x8009.
    for (const DynLightHandle light : {0x8005, 0x8009, 0x000B, 0xFFFF})
        dynlight_Delete(light);
    // A radius of 0 must still give finite attenuation.
    EXPECT_EQ(lightAt(0, 0), 0x8009);
    EXPECT_TRUE(std::isfinite(dynlight_GetShaderParams(0x8009)->attenuation.z));
    EXPECT_EQ(lightAt(0), 0x8005);
}

TEST_F(DynamicLights, TheFourNearestThatTouchAreSelected)
{
    const DynLightHandle touching = lightAt(10), third = lightAt(3), first = lightAt(1), alsoThird = lightAt(-3);
    lightAt(11);
    // The light at 10 just touches with its radius of 10, and the one at 11 does not. Up to four
    // lights keep their order of creation; a fifth, at 2, makes the nearest four come sorted by
    // distance, which drops the one at 10.
    EXPECT_EQ(selectedAtOrigin(), (std::vector{touching, third, first, alsoThird}));
    const DynLightHandle second = lightAt(2);
    EXPECT_EQ(selectedAtOrigin(), (std::vector{first, second, third, alsoThird}));
    dynlight_SetIntensity(first, 0.0005f);
    EXPECT_FALSE(dynlight_MakeDeviceLight(first));
    EXPECT_EQ(selectedAtOrigin(), (std::vector{touching, third, alsoThird, second}));
    dynlight_SetDisabled(true);
    EXPECT_TRUE(dynlight_FindInBox({}, {}).empty());
}

TEST_F(DynamicLights, BothGroundPassesLightARoundPatchThatFades)
{
    stage.eye = {-7, 0, 2};
    const DynLightHandle light =
        dynlight_Create({0, 0, kFixedHalf}, 2 * kFixedOne, 0xFF8000, DynLightKind::Fading, 100);
    GTexture* flatNormals = Ghw.CreateTexture("flat", std::array{0xFF8080FFu}, 1, 1, {});
    const auto drawGround = [&](bool byShader) {
        return stage.draw([&] {
            const Vec3 ground[] = {{-4, 0, -3}, {-4, 0, 4}, {4, 0, -3}, {4, 0, 4}};
            model_ResetRenderStates();
            gsys_SetWorldMatrix(Mat4::identity());
            byShader ? dynlight_DrawTerrainPassShader(light, true, flatNormals) : dynlight_DrawTerrainPass(light, true);
            Ghw.GetDevice()->setVertexFormat(gpu::kVertexPosition);
            Ghw.GetDevice()->drawUser(gpu::Primitive::TriangleStrip, 2, std::as_bytes(std::span(ground)), sizeof(Vec3));
        });
    };

    // 0.66 of the colour less the square of the height; and one less the distance, in a volume of 14 / 16.
    const Frame plain = drawGround(false), shaded = drawGround(true);
    saveFrame(plain, "ground_light_plain");
    saveFrame(shaded, "ground_light_shader");
    // The light hangs 0.5 above the ground with a radius of 2, so the height is 0.25 of the radius
    // and its square 1/16, or 0x10 a channel. The points at 2.2 lie outside the radius and stay
    // black.
    EXPECT_TRUE(isColor(stage.pixelAt(plain, {}), 0xA85400 - 0x101000, 3));
    EXPECT_TRUE(isColor(stage.pixelAt(shaded, {}), sample::shade(0xFF8000, 1 - 0.25f * 16 / 14), 14));
    EXPECT_TRUE(isColor(stage.pixelAt(plain, {0, 2.2f, 0}), 0));
    EXPECT_TRUE(isColor(stage.pixelAt(shaded, {0, 2.2f, 0}), 0));

    for (int i = 0; i < 50; ++i)
        dynlight_Tick();
    // Half of a life of 100 has passed. The colour is halved but the loss by height is not: 0x54 -
    // 0x10.
    EXPECT_NEAR(redOf(stage.pixelAt(drawGround(false), {})), 0xA8 / 2 - 0x10, 3);
}

} // namespace
