/*
 * Checks how a material record becomes a material code, a texture matrix and a block of lighting
 * values. The inputs are partly the record and partly shared state: the model clock, a control
 * register, the scene's light set and the fade colour. Each test therefore sets the shared values
 * it depends on before it calls the code.
 */
#include "graphics/scene_lights.h"
#include "models/material_setup.h"
#include "models/model_materials.h"

#include <gtest/gtest.h>

namespace {

TEST(ModelMaterials, CodesFollowTheRecordAndTheModelsOptions)
{
    ModelObject model;
    ModelMaterial material;
    material.colorSource = ModelColorSource::Texture;
    material.alphaSource = ModelAlphaSource::Texture;
    material.blend = ModelBlend::Blend;
    EXPECT_EQ(gpm_MaterialCode(model, material), 0x120651u);
    material.blend = ModelBlend::Function11;
    EXPECT_EQ(gpm_MaterialCode(model, material), 0x10065Bu);
    model.materialFlags = 0x40000;
    model.materialMask = ~0x30000Fu;
    // The mask takes the bits of 0x30000F out of 0x10065B, which leaves 0x650, and the model's
    // flag 0x40000 is added.
    EXPECT_EQ(gpm_MaterialCode(model, material), 0x40650u);
}

TEST(ModelMaterials, CoordinateChannelsMoveAPoint)
{
    model_Clock = 250;
    ctrlreg_Values[ControlRegister::LodFrac] = kFixedHalf; // Halfway from 1 to 3.
    const struct {
        std::uint8_t kind;
        Vec2 expected;
    } cases[] = {
        {0x00, {0.25f, 1}}, {0x10, {0.5f, 1.25f}}, {0x11, {0, 0.75f}},    {0x20, {1, 0.75f}},
        {0x21, {0, 0.25f}}, {0x71, {2, 2}},        {0x72, {2.25f, 3}},    {0x73, {2.25f, 1.5f}},
        {0x74, {0.5f, 2}},  {0x75, {0, 0}},        {0x44, {1.75f, 2.5f}},
    };
    for (const auto& [kind, expected] : cases) {
        const WaveParam wave{{kind, 0, 256}, 256, 768};
        // The third component is 1 so that the matrix's third row acts as a shift, since a
        // normal's transform leaves the fourth row out. With 256 as one, 250 ms give a quarter:
        // kind 0x10 adds 0.25, 0x20 makes a quarter turn about (0.5, 0.5), and 0x44 adds 1.5, a
        // quarter of the way from 1 to 3. The register's half gives 2, which 0x72 adds and 0x74
        // multiplies by.
        const Vec3 moved = math_TransformNormal(model_EvalAnimatedValue(wave, wave), {0.25f, 1, 1});
        EXPECT_NEAR(moved.x, expected.x, 1e-3) << int(kind);
        EXPECT_NEAR(moved.y, expected.y, 1e-3) << int(kind);
    }
}

TEST(ModelMaterials, AFadeMovesTheGlowUnderTheAmbientLight)
{
    gsys_LightSet = {};
    gsys_LightSet.ambient = {0.25f, 0, 0};
    ctrlreg_Values[ControlRegister::LodFrac] = kFixedHalf;
    ModelMaterial material;
    material.colorChannel = {{0x72, 0, 0}, 0, 0xFF0000};
    material.alphaChannel = {{kWaveConstant, 0, 0}, 128, 0};

    const ModelLightingBlock plain = model_AnimateMaterial(material);
    EXPECT_FLOAT_EQ(plain.material.ambient.r, 127 / 255.0f + 0.25f);
    EXPECT_FLOAT_EQ(plain.material.diffuse.a, 128 / 255.0f);
    EXPECT_EQ(plain.emissiveSource, gpu::MaterialSource::VertexDiffuse);

    model_SetFadeColor(0x3F0040);
    const ModelLightingBlock faded = model_AnimateMaterial(material);
    // The fade colour is shared by all materials, so it is put back before the checks.
    model_SetFadeColor(0x404040);
    // Each channel of the fade is multiplied by four and held at 0xFF: 0x3F gives 0xFC, and 0x40
    // would give 0x100.
    EXPECT_EQ(faded.ambientLight, 0xFC00FFu);
    EXPECT_EQ(faded.ambientSource, gpu::MaterialSource::VertexDiffuse);
    EXPECT_EQ(faded.material.emissive, plain.material.ambient);
}

} // namespace
