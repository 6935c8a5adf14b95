/*
 * Draws models whose vertices follow several node matrices, blended by a vertex program, by
 * fixed-function states or on the processor. model_DrawSkinned makes either a single draw or a
 * sequence of them under the carried lights; both go through model_DrawSkinnedParts, which settles
 * the blending mode by vertex kind. drawSkin then computes the node matrices and walks the batches
 * pass by pass. The batch code reads the mode from skinningMode, so it is set before the first
 * batch and returned to None after the last.
 */
#include "models/skinned_draw.h"

#include "graphics/brelk/ghw.h"
#include "graphics/brelk/ring_buffers.h"
#include "graphics/gsys.h"
#include "graphics/render_state.h"
#include "graphics/viewport.h"
#include "models/batch_draw.h"
#include "models/material_setup.h"
#include "models/model_buffers.h"
#include "models/model_draw.h"
#include "models/model_queue.h"
#include "models/model_shaders.h"
#include "platform/clock.h"

#include <algorithm>

namespace {

using gpu::VertexProgram;
using BonePalette = std::array<Mat4, kMaxBatchBones>;

// A bone slot reaches the program as a fraction of 255; this makes it an offset of four registers for each bone.
constexpr Vec4 kBoneIndexScale{1023, 1, 255, 0};
// The palette is uploaded as transposed 4x4 matrices, four floats to a register, so bone 3 starts
// 12 registers in.
constexpr int kRegistersPerBone = 4;

SkinningMode skinningMode = SkinningMode::None;

// The programs and the processor do their own blending, so the device's is off for both.
// ThreeWeights blends four matrices and OneWeight two, the last weight being what the others leave
// of 1.
void model_SetSkinningStates(SkinningMode mode)
{
    skinningMode = mode;
    const bool indexed = mode == SkinningMode::IndexedBlending;
    gpu::Device& device = *Ghw.GetDevice();
    device.setRenderState(gpu::RenderState::VertexBlend, indexed ? gpu::VertexBlend::ThreeWeights
                                                         : mode == SkinningMode::TwoMatrices
                                                             ? gpu::VertexBlend::OneWeight
                                                             : gpu::VertexBlend::Off);
    device.setRenderState(gpu::RenderState::IndexedVertexBlend, indexed);
}

void trisample_SamplePart(std::span<const PaletteVertex> source, std::span<RigidVertex> destination,
                          const BonePalette& bones)
{
    for (std::size_t i = 0; i < source.size(); ++i) {
        const PaletteVertex& vertex = source[i];
        const auto carriedBy = [&](int slot) {
            return math_TransformCoord(bones[vertex.boneSlots[slot]], vertex.position);
        };
        const auto& [w0, w1, w2] = vertex.weights;
        RigidVertex& skinned = destination[i];
        skinned.position =
            carriedBy(0) * w0 + carriedBy(1) * w1 + carriedBy(2) * w2 + carriedBy(3) * (1 - w0 - w1 - w2);
        skinned.surface = vertex.surface;
        // Replaces the normal that came with the surface. It turns with the first bone alone,
        // whatever the weights, which spares three transforms for each vertex.
        skinned.surface.normal = math_TransformNormal(bones[vertex.boneSlots[0]], vertex.surface.normal);
    }
}

bool model_SkinOnCpu(const PrimBatch& batch, std::span<const Mat4> nodes, const BufferSlot& slot)
{
    GDynBuffer& pool = model_SkinningPool();
    const RingLock<RigidVertex> skinned = pool.Lock<RigidVertex>(batch.vertexCount);
    if (!skinned)
        return false;
    // Only the batch's own slots are filled, so its vertices must not name a slot at or past
    // batch.bones.size().
    BonePalette bones;
    for (std::size_t i = 0; i < batch.bones.size(); ++i)
        bones[i] = nodes[batch.bones[i]];

    const auto source = slot.vertexBuffer->lockAs<PaletteVertex>(std::size_t(slot.vertexBase + batch.baseVertex),
                                                                 std::size_t(batch.vertexCount), gpu::kLockReadOnly);
    trisample_SamplePart(source, skinned.elements, bones);
    slot.vertexBuffer->unlock();
    pool.Unlock();
    pool.Bind();
    // The batch's indices count from its own first vertex, which now lies at skinned.first in the
    // ring. If that is 600, index 5 fetches vertex 605.
    Ghw.GetDevice()->setIndexBuffer(slot.indexBuffer, skinned.first);
    return true;
}

bool bindSkinnedBatch(const ModelBuffers& buffers, const PrimBatch& batch, std::span<const Mat4> nodes,
                      VertexProgram program)
{
    if (skinningMode == SkinningMode::Processor)
        return model_SkinOnCpu(batch, nodes, buffers.fixedFunction);

    gpu::Device& device = *Ghw.GetDevice();
    device.setFirstBoneOnly(skinningMode == SkinningMode::Shader && batch.firstBoneOnly);
    for (int bone = 0; bone < std::ssize(batch.bones); ++bone) {
        // batch.bones turns a slot into a node. With bones {7, 2}, node 7's matrix goes to slot 0
        // and node 2's to slot 1.
        const Mat4& matrix = nodes[batch.bones[bone]];
        if (skinningMode == SkinningMode::Shader)
            device.setVertexConstants(ShaderRegister::BonePalette + kRegistersPerBone * bone, transpose(matrix));
        else
            device.setWorldMatrix(bone, matrix);
    }
    return model_BindBatch(buffers, batch, program);
}

void drawSkinnedPass(const ModelBuffers& buffers, const PrimBatch& batch, std::span<const Mat4> nodes, int passNumber)
{
    if (!model_SetupMaterial(*batch.material, passNumber))
        return;
    const ModelPass& pass = batch.material->passSet->passes[passNumber];
    VertexProgram program = VertexProgram::None;
    // A pass without a program of its own still needs its bones blended, hence SkinLit.
    if (skinningMode == SkinningMode::Shader)
        program = pass.hasProgram() ? pass.program : VertexProgram::SkinLit;
    if (!bindSkinnedBatch(buffers, batch, nodes, program))
        return;
    model_BindStageSources(pass);
    model_DrawBatch(buffers, batch, program);
}

// Translucent batches too are drawn at once.
void drawSkin(const RenderModel& part, std::span<const Mat4> inputs, const Mat4* world, SkinningMode mode)
{
    for (int stage = 0; stage < gpu::kTextureStages && gsys_CurrentFrame().applyTexCoordAnim; ++stage)
        model_ResetStageCoords(stage);
    model_SetSkinningStates(mode);
    const std::span<const Mat4> nodes = model_ComputeNodeMatrices(part, inputs, world);
    for (const auto* batches : {&part.skin.opaque, &part.skin.sorted}) {
        // With the pass loop outside, pass 0 of all batches in a list is drawn before pass 1 of
        // any, and the opaque list is finished before the sorted one starts.
        for (int pass = 0; pass < kMaxModelPasses; ++pass) {
            for (const PrimBatch& batch : *batches)
                drawSkinnedPass(*part.buffers, batch, nodes, pass);
        }
    }
    model_SetSkinningStates(SkinningMode::None);
    // The last batch may have left this on.
    Ghw.GetDevice()->setFirstBoneOnly(false);
    if (gsys_CurrentFrame().applyTexCoordAnim)
        model_ResetStageCoords(0);
}

void model_DrawSkinnedP(const RenderModel& part, std::span<const Mat4> inputs, const Mat4* world, SkinningMode mode)
{
    if (mode == SkinningMode::Shader) {
        gpu::Device& device = *Ghw.GetDevice();
        // The bone matrices already carry vertices into the world, so only view and projection
        // remain to be applied.
        device.setVertexConstants(ShaderRegister::WorldViewProjection, gsys_ViewProjTransposed);
        device.setVertexConstant(ShaderRegister::BoneIndexScale, kBoneIndexScale);
        model_SetupLights();
        model_SetSunAsTextureFactor();
    } else if (mode == SkinningMode::Processor) {
        // The processor writes positions in world space; another matrix here would move them a
        // second time.
        gsys_SetWorldMatrix(Mat4::identity());
    }
    drawSkin(part, inputs, world, mode);
}

void model_DrawSkinnedS(const RenderModel& part, std::span<const Mat4> inputs, const Mat4* world)
{
    drawSkin(part, inputs, world, SkinningMode::TwoMatrices);
}

// Programs are preferred, then indexed blending, then the processor. With a clip matrix, hardware
// transform and no indexed blending, the answer is Processor.
SkinningMode chooseMode(const RenderModel& part)
{
    // The programs cannot make the camera-space coordinates that clipping and projected lights need.
    const bool projects = gsys_CurrentFrame().clipWithMatrix || !model_DrawState.carriedLights.empty();
    if (!projects && (gsys_Caps.vertexShaders || std::ranges::any_of(part.nodes, &ModelNode::shaderPath)))
        return SkinningMode::Shader;
    return gsys_Caps.indexedBlending || !gsys_Caps.hardwareTransformAndLighting ? SkinningMode::IndexedBlending
                                                                                : SkinningMode::Processor;
}

// One draw without textures, one for each light, then one for the textures: two lights make four
// draws. As the list of lights is not empty, chooseMode rules out the programs for all of them,
// and so they share one way of blending.
void drawUnderCarriedLights(const RenderModel& part, std::span<const Mat4> inputs)
{
    model_BeginUntexturedBase();
    model_DrawSkinnedParts(part, inputs, nullptr);
    gsys_PopState();
    for (const CarriedLight& carried : model_DrawState.carriedLights) {
        model_BeginProjectedLight(carried.light, carried.projector,
                                  math_TransformNormal(gsys_CameraMatrix, carried.direction));
        model_DrawSkinnedParts(part, inputs, nullptr);
        gsys_PopState();
    }
    model_BeginTexturesOverLight();
    model_DrawSkinnedParts(part, inputs, nullptr);
    model_EndTexturesOverLight();
}

} // namespace

void model_DrawSkinnedParts(const RenderModel& part, std::span<const Mat4> inputs, const Mat4* world)
{
    if (!part.buffers->fixedFunction.vertexBuffer)
        return;
    if (part.vertexKind == VertexKind::TwoBone)
        model_DrawSkinnedS(part, inputs, world);
    else if (part.vertexKind == VertexKind::Palette)
        model_DrawSkinnedP(part, inputs, world, chooseMode(part));
}

void model_DrawSkinned(const RenderModel& part, std::span<const Mat4> inputs)
{
    if (!model_DrawState.skinnedDrawEnabled)
        return;
    // Set once, so that all passes of this draw read their waves at the same moment.
    model_Clock = platform::tickCount();
    if (model_DrawState.mirror || model_DrawState.carriedLights.empty())
        model_DrawSkinnedParts(part, inputs, model_DrawState.mirror);
    else
        drawUnderCarriedLights(part, inputs);
    model_ResetRenderStates();
}

SkinningMode model_SkinningMode()
{
    return skinningMode;
}
