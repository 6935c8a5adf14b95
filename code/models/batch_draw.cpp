/*
 * Turns one batch of a model into device calls, and sets up the draw-state frames and lights for
 * drawing a model under projected lights. Binding and drawing pick the buffer slot by the same
 * rule, so both must be given the same program: the vertex base goes in with the bind, the index
 * base with the draw. The projected-light steps overwrite the device lights, the device material
 * and the frame stack, which other drawing shares, so their frames must be popped in reverse order
 * and the sun put back at the end.
 */
#include "models/batch_draw.h"

#include "graphics/brelk/ghw.h"
#include "graphics/gsys.h"
#include "graphics/render_state.h"
#include "graphics/scene_lights.h"
#include "graphics/viewport.h"
#include "models/env_cube.h"
#include "models/material_setup.h"
#include "models/model_shaders.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::uint32_t kProjectedLightColor = 0x7F7F7F;

// Both slots hold the same vertices, so the first serves a model that was given no place on the shader path.
const BufferSlot& slotFor(const ModelBuffers& buffers, gpu::VertexProgram program)
{
    return program != gpu::VertexProgram::None && buffers.shader.vertexBuffer ? buffers.shader : buffers.fixedFunction;
}

// A scrolling texture matrix takes (u, v, 1); here it follows one that gives (u, v, w, 1).
Mat4 projectorAnimation(const ModelMaterial& material)
{
    Mat4 animation = model_EvalAnimatedValue(material.channelU, material.channelV);
    // Row 2 is what the 1 of (u, v, 1) multiplies, row 3 what the 1 of (u, v, w, 1) does. A scroll
    // of 0.25 in m[2][0] moves to m[3][0], and the 0 left behind keeps w from shifting u.
    animation.m[3][0] = std::exchange(animation.m[2][0], 0);
    animation.m[3][1] = std::exchange(animation.m[2][1], 0);
    return animation;
}

} // namespace

bool model_BindBatch(const ModelBuffers& buffers, const PrimBatch& batch, gpu::VertexProgram program)
{
    const BufferSlot& slot = slotFor(buffers, program);
    if (!slot.vertexBuffer)
        return false;
    gpu::Device& device = *Ghw.GetDevice();
    device.setVertexBuffer(slot.vertexBuffer, slot.stride);
    device.setVertexFormat(buffers.vertexFormat, program);
    // Batch indices count from the batch's own first vertex: with a vertexBase of 1000 and a
    // baseVertex of 24, index 0 reads vertex 1024.
    device.setIndexBuffer(slot.indexBuffer, slot.vertexBase + batch.baseVertex);
    return true;
}

void model_DrawBatch(const ModelBuffers& buffers, const PrimBatch& batch, gpu::VertexProgram program)
{
    const gpu::Primitive type = batch.strip ? gpu::Primitive::TriangleStrip : gpu::Primitive::TriangleList;
    // Twelve indices make four triangles as a list but ten as a strip.
    const int triangles = gpu::primitiveCount(type, int(batch.indices.size()));
    Ghw.GetDevice()->drawIndexed(type, slotFor(buffers, program).indexBase + batch.firstIndex, triangles);
    gsys_Counters.triangles += triangles;
    gsys_Counters.vertices += batch.vertexCount;
    ++(batch.strip ? gsys_Counters.stripDraws : gsys_Counters.listDraws);
}

void model_SetupProgram(const Mat4& node)
{
    gpu::Device& device = *Ghw.GetDevice();
    // Vectors are rows here, so the node comes first in the product. Transposing puts one matrix
    // column in each register, and the program gets each output component from one dot product.
    device.setVertexConstants(ShaderRegister::WorldViewProjection, transpose(multiply(node, gsys_ViewProjMatrix)));
    device.setVertexConstants(ShaderRegister::World, transpose(node));
    model_SetupLights();
    model_SetSunAsTextureFactor();
}

void model_SetSunAsTextureFactor()
{
    const auto limited = [](float channel) { return std::clamp(channel, 0.0f, 1.0f); };
    Ghw.SetTextureFactor(
        gsys_ColorFromFloats(limited(gsys_SunColor.x), limited(gsys_SunColor.y), limited(gsys_SunColor.z)));
}

void model_BindStageSources(const ModelPass& pass)
{
    // A stage with another source, or whose texture does not exist, keeps what is bound to it.
    for (int stage = 0; stage < gpu::kTextureStages; ++stage) {
        if (pass.sources[stage] == StageSource::NormalisationCube && gsys_EnvCubes.normalisation)
            gsys_EnvCubes.normalisation->Bind(stage);
        else if (pass.sources[stage] == StageSource::PhongTable && gsys_Procedural.phong)
            gsys_Procedural.phong->Bind(stage);
    }
}

const ModelPass* model_FindPass(const ModelMaterial& material, int pass)
{
    return material.passSet ? &material.passSet->passes[pass] : nullptr;
}

DrawStateFrame& model_PushOverride(GMaterial* material)
{
    DrawStateFrame& frame = gsys_PushFrame();
    frame.useVariants = frame.bindPassMaterial = frame.bindPartMaterial = false;
    frame.applyAlphaRef = frame.applyTexCoordAnim = frame.applyLightMaterial = false;
    frame.overrideMaterial = material;
    return frame;
}

void model_BeginUntexturedBase()
{
    Ghw.SetMaterial(Ghw.GetStdMaterial(StdMaterial::Opaque));
    // The frame binds no material, so the opaque one set above stays for all batches, while each
    // still applies its own light material.
    model_PushOverride(nullptr).applyLightMaterial = true;
}

void model_BeginProjectedLight(const ModelLight& light, const Mat4& worldToTexture, Vec3 direction)
{
    // The generated coordinates are camera-space positions, so they go back to the world before
    // worldToTexture applies. Any scrolling comes last, in texture space.
    Mat4 projection = math_MatrixMultiply(gsys_CameraMatrix, worldToTexture);
    if (light.material->channelU.animated() || light.material->channelV.animated())
        projection = math_MatrixMultiply(projection, projectorAnimation(*light.material));
    Ghw.SetTexCoordMode(0, TexCoordMode::CameraPosition2, &projection);
    Ghw.SetTexCoordMode(1, TexCoordMode::CameraPosition2, &projection);

    gsys_DisableDeviceLights();
    // This takes over the sun's slot, which model_EndTexturesOverLight fills again.
    gsys_SetDirectionalLight(kSunLight, direction, kProjectedLightColor);
    model_ApplyLighting({.material = {.diffuse = {1, 1, 1, 1}}});
    model_PushOverride(light.addMaterial);
}

void model_BeginTexturesOverLight()
{
    model_ResetRenderStates();
    gsys_DisableDeviceLights();
    // With the device lights off, only the ambient part can add to the lit colour. It is the same
    // at every vertex, so the textures do not shade the summed light a second time.
    Ghw.GetDevice()->setMaterial({.diffuse = {0, 0, 0, 1}, .ambient = {0.5f, 0.5f, 0.5f, 0}});
    DrawStateFrame& frame = gsys_PushFrame();
    frame.bindPassMaterial = frame.applyLightMaterial = false;
    frame.bindPartMaterial = true;
}

void model_EndTexturesOverLight()
{
    // Pops the frame from model_BeginTexturesOverLight, so any frame pushed after that one must be
    // gone already.
    gsys_PopState();
    model_ResetRenderStates();
    gsys_SetSunLight(gsys_LightSet);
}
