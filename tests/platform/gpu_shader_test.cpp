/*
 * Checks, for a table of shader keys, that the inputs reported by fragmentShader are exactly the
 * varyings the key needs, and that vertexShaderSource declares outputs for those and no others.
 * Sets of varyings are bit masks, and a varying's number serves both as its bit and as its output
 * location. Keys are built up by copying an earlier one and changing a detail, so an edit to one
 * carries over to its copies.
 */
#include "platform/gpu/shader_key.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace gpu;

namespace {

VaryingSet setOf(std::initializer_list<Varying> varyings)
{
    VaryingSet set = 0;
    for (const Varying varying : varyings)
        set |= VaryingSet(1 << int(varying));
    return set;
}

// SelectArg1 uses the first argument alone, so the default Diffuse in second must not count as a
// read: textureAlone expects Coord0 only.
Operation operation(TextureOp op, TextureArg first, TextureArg second = TextureArg::Diffuse)
{
    return {uint8_t(op), uint8_t(first), uint8_t(second)};
}

// A stage that applies the operation to colour and alpha alike, with a flat texture at its own coordinates.
StageKey textured(Operation both)
{
    StageKey stage;
    stage.color = stage.alpha = both;
    stage.sampler = SamplerKind::Flat;
    stage.coords = CoordSource::Set0;
    return stage;
}

} // namespace

// Whatever a fragment shader declares, the renderer interpolates for every pixel and the vertex shader computes.
TEST(GpuShaders, AFragmentShaderTakesOnlyWhatItReadsAndItsVertexShaderWritesOnlyThat)
{
    using enum Varying;
    const Operation texture = operation(TextureOp::SelectArg1, TextureArg::Texture);

    ShaderKey untextured;
    ShaderKey textureAlone;
    textureAlone.stageCount = 1;
    textureAlone.stages[0] = textured(texture);
    ShaderKey litAndFogged = textureAlone;
    litAndFogged.stages[0] = textured(operation(TextureOp::Modulate, TextureArg::Texture, TextureArg::Current));
    litAndFogged.fog = FogSource::Given;
    ShaderKey tintedLater = textureAlone;
    tintedLater.stageCount = 2;
    // Only the operations are set here; the second stage reads no texture, so it adds no
    // coordinates to the expected inputs.
    tintedLater.stages[1].color = tintedLater.stages[1].alpha =
        operation(TextureOp::Modulate, TextureArg::Current, TextureArg::Factor);
    // With its result sent to the temporary, stage 0 leaves Current untouched, so stage 1 still
    // reads the diffuse colour through it.
    ShaderKey keptAside = tintedLater;
    keptAside.stages[0].toTemp = true;
    ShaderKey withHighlight = textureAlone;
    withHighlight.addSpecular = true;
    ShaderKey mirror;
    mirror.pixelProgram = PixelProgram::EnvBump;
    ShaderKey water;
    water.pixelProgram = PixelProgram::WaterReflection;
    ShaderKey terrain;
    terrain.pixelProgram = PixelProgram::TerrainLight;

    const struct {
        const char* why;
        ShaderKey key;
        VaryingSet inputs;
    } cases[] = {
        {"no stages pass the diffuse colour on", untextured, setOf({Diffuse})},
        {"a texture alone", textureAlone, setOf({Coord0})},
        {"the first stage's current colour is the diffuse one; fog", litAndFogged, setOf({Diffuse, Coord0, Fog})},
        {"a later stage's current colour is the earlier result", tintedLater, setOf({Coord0})},
        {"a result kept aside leaves the diffuse colour current", keptAside, setOf({Diffuse, Coord0})},
        {"an added highlight", withHighlight, setOf({Specular, Coord0})},
        {"a program that reads coordinates as vectors", mirror, setOf({Coord0, Coord1, Coord2, Coord3})},
        {"a program that perturbs a look-up", water, setOf({Diffuse, Coord0, Coord1, Coord2, Coord3})},
        {"a program of texels only", terrain, setOf({Coord0, Coord1, Coord2})},
    };
    for (const auto& [why, key, inputs] : cases) {
        const FragmentShader fragment = fragmentShader(key);
        EXPECT_EQ(fragment.inputs, inputs) << why;
        // The vertex shader is built from the inputs just reported, not the expected ones, as the
        // two shaders must agree with each other.
        const std::string vertex = vertexShaderSource(key, fragment.inputs);
        for (int varying = 0; varying < int(Varying::Count); ++varying) {
            // The closing parenthesis in the searched text keeps location 1 from matching a
            // location such as 10.
            const bool declared = vertex.find("AT_LOCATION(" + std::to_string(varying) + ") out") != std::string::npos;
            EXPECT_EQ(declared, (inputs >> varying & 1) != 0) << why << ", output " << varying;
        }
    }
}
