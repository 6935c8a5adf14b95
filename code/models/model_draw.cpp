/*
 * Draws a rigid model in layers: reflections first, then the body, with extra rounds when the
 * model projects lights of its own. model_Draw picks the route, and the body and its reflection go
 * through model_DrawParts, which gets the node matrices, draws opaque batches pass by pass and
 * then draws or queues the sorted ones. Masks in a stack of state frames steer which parts a round
 * shows, so pushes and pops must balance. model_DrawState carries the cull direction and the
 * active reflection between calls.
 */
#include "models/model_draw.h"

#include "graphics/brelk/ghw.h"
#include "graphics/gsys.h"
#include "graphics/render_state.h"
#include "graphics/viewport.h"
#include "models/batch_draw.h"
#include "models/dynamic_lights.h"
#include "models/material_setup.h"
#include "models/model_queue.h"
#include "models/model_shaders.h"
#include "platform/clock.h"

#include <algorithm>

ModelDrawState model_DrawState;

namespace {

constexpr std::size_t kMaxCarriedLights = 8;
constexpr float kKeyStepWithinNode = 0.00001f;

// A reflection fades to black over this many units behind the glass.
constexpr float kNearMirrorFade = 2;
constexpr float kFarMirrorFade = 8;
constexpr std::uint32_t kMirrorFadeAmbient = 0x7F7F7F;

// Draws the batch once for each selected light, after loading that light's constants. A handle
// without parameters is skipped, so with no usable light nothing is drawn.
void drawForEachLight(const ModelBuffers& buffers, const PrimBatch& batch, gpu::VertexProgram program)
{
    gpu::Device& device = *Ghw.GetDevice();
    for (const DynLightHandle handle : dynlight_Selection()) {
        if (const auto light = dynlight_GetShaderParams(handle)) {
            device.setVertexConstant(ShaderRegister::PointLight, light->position);
            device.setVertexConstant(ShaderRegister::PointColor, light->color);
            device.setVertexConstant(ShaderRegister::PointAttenuation, light->attenuation);
            model_DrawBatch(buffers, batch, program);
        }
    }
}

void drawPass(const ModelBuffers& buffers, const PrimBatch& batch, const Mat4& node, int passNumber)
{
    const ModelPass* pass = model_FindPass(*batch.material, passNumber);
    // Pass 0 is drawn even when it is empty; a later pass is left out.
    if (!pass || (passNumber > 0 && pass->empty()))
        return;
    const DrawStateFrame& frame = gsys_CurrentFrame();
    const bool standIn = model_DrawsStandIn(*pass);
    const bool fromBase = frame.baseVertices || standIn;
    const gpu::VertexProgram program = fromBase ? gpu::VertexProgram::None : pass->program;
    const int kind = fromBase ? 0 : pass->kind;
    if (kind != 0 && !gsys_Caps.hardwareTransformAndLighting)
        return;

    if (program != gpu::VertexProgram::None)
        model_SetupProgram(node);
    if (!model_SetupMaterial(*batch.material, passNumber) || !model_BindBatch(buffers, batch, program))
        return;
    if (kind != 0) {
        model_BindMaterial(*batch.material, kind, pass->material);
    } else if (program != gpu::VertexProgram::None && frame.applyTexCoordAnim) {
        Ghw.SetTexCoordMode(0, TexCoordMode::Own);
        Ghw.SetTexCoordMode(1, TexCoordMode::Own);
    }
    if (!frame.clipWithMatrix)
        model_BindStageSources(*pass);

    if (pass->perLight && !standIn)
        drawForEachLight(buffers, batch, program);
    else
        model_DrawBatch(buffers, batch, program);
}

void drawBatches(const ModelBuffers& buffers, std::span<const PrimBatch> batches, const Mat4& node, int passCount)
{
    if (!batches.empty())
        gsys_SetWorldMatrix(node);
    // Passes form the outer loop, so the node's batches all have their first pass behind them
    // before a second one starts.
    for (int pass = 0; pass < passCount; ++pass) {
        for (const PrimBatch& batch : batches)
            drawPass(buffers, batch, node, pass);
    }
}

void queueBatches(const ModelBuffers& buffers, std::span<const PrimBatch> batches, const Mat4& node)
{
    // The node is placed by its origin, row 3 of its matrix, so its batches would tie. Each later
    // one gets a slightly smaller key: at depth 10, the fourth batch is queued with 10 - 3 *
    // 0.00001 = 9.99997.
    const float depth = math_TransformCoord(gsys_ViewMatrix, node.row(3)).z;
    for (std::size_t i = 0; i < batches.size(); ++i) {
        if (model_PassesMasks(*batches[i].material))
            model_QueueDraw(node, buffers, batches[i], depth - kKeyStepWithinNode * float(i));
    }
}

void drawMirrorSurface(const RenderModel& part, const ModelMirror& mirror, const Mat4& world)
{
    gsys_SetWorldMatrix(world);
    model_BindBatch(*part.buffers, mirror.surface);
    model_DrawBatch(*part.buffers, mirror.surface);
}

// From camera space to a ramp coordinate that is 1 at the glass and 0 at the given depth behind it.
Mat4 mirrorFadeMatrix(Vec3 point, Vec3 normal, float depth)
{
    // A position p gets x = 1 + dot(normal, p - point) / depth. With depth 8, a point 2 units
    // behind the glass gives 1 - 2 / 8 = 0.75, and one 8 units behind gives 0. The camera matrix
    // comes first in the product, since point and normal are in world space.
    Mat4 fade;
    fade.m[0][0] = normal.x / depth;
    fade.m[1][0] = normal.y / depth;
    fade.m[2][0] = normal.z / depth;
    fade.m[3][0] = 1 - dot(normal, point) / depth;
    fade.m[3][3] = 1;
    return math_MatrixMultiply(gsys_CameraMatrix, fade);
}

// Nothing here may wait in the queue, which is drawn when the stencil mark is gone.
void drawOwnReflection(const RenderModel& part, std::span<const Mat4> inputs, const Mat4& reflection, Vec3 point,
                       Vec3 normal)
{
    gsys_PushFrame().excludeMask |= kPartNotMirrored;
    model_DrawParts(part, inputs, &reflection, SortedBatches::DrawAtOnce);

    model_ApplyLighting(
        {.material = {.diffuse = {0, 0, 0, 1}, .ambient = {1, 1, 1, 0}}, .ambientLight = kMirrorFadeAmbient});
    // The two rounds share out the parts by kPartFarMirrorFade: the near ramp leaves marked parts
    // out and the far ramp takes only those, so no part is faded twice.
    for (const float depth : {kNearMirrorFade, kFarMirrorFade}) {
        const Mat4 fade = mirrorFadeMatrix(point, normal, depth);
        Ghw.SetTexCoordMode(0, TexCoordMode::CameraPosition2, &fade);
        DrawStateFrame& frame = model_PushOverride(gsys_Procedural.reflectRamp);
        (depth == kFarMirrorFade ? frame.requireMask : frame.excludeMask) |= kPartFarMirrorFade;
        model_DrawParts(part, inputs, &reflection, SortedBatches::DrawAtOnce);
        gsys_PopState();
    }
    gsys_PopState();
}

void drawOthersReflected(const Mat4& reflection)
{
    const ModelDrawHook hook = gsys_ModelDrawHook;
    if (!hook.draw)
        return;
    // While this is set, model_Draw returns before its mirror loop, so a reflected model can't
    // start reflections of its own. It points at the caller's matrix and has to be cleared before
    // that goes.
    model_DrawState.mirror = &reflection;
    gsys_PushFrame().excludeMask |= kPartNotMirrored;
    hook.draw(hook.object, hook.argument);
    gsys_PopState();
    model_DrawState.mirror = nullptr;
}

// Works in three steps: mark the glass in the stencil, draw the reflected models where the mark
// is, then draw the glass itself over them.
void drawMirror(const RenderModel& part, const ModelMirror& mirror, std::span<const Mat4> inputs)
{
    const Mat4& world = inputs.front();
    Ghw.SetMaterial(Ghw.GetStdMaterial(StdMaterial::StencilMark), NOWRITEDEPTH);
    model_ApplyLighting({});
    drawMirrorSurface(part, mirror, world);

    // A reflection reverses the winding of triangles, so the cull direction is turned for the
    // reflected models. Toggling it again below brings back the mode that the view had, flipped or
    // not.
    model_SetCullMode(!model_DrawState.cullFlipped);
    Ghw.SetMaterialOverride(StencilMode::DrawWhereMarked);
    const Vec3 point = math_TransformCoord(world, mirror.point);
    const Vec3 normal = normalize(math_TransformNormal(world, mirror.normal));
    const Mat4 reflection = math_MatrixReflect(point, normal);
    drawOwnReflection(part, inputs, reflection, point, normal);
    drawOthersReflected(reflection);

    // Drawing the glass wipes the mark.
    Ghw.SetMaterialOverride(StencilMode::Zero);
    model_SetCullMode(!model_DrawState.cullFlipped);
    model_ResetRenderStates();
    gsys_PushFrame().excludeMask &= ~kPartOnlyOnRequest;
    if (model_SetupMaterial(*mirror.surface.material, 0))
        drawMirrorSurface(part, mirror, world);
    gsys_PopState();
    Ghw.ClearMaterialOverride(MaterialOverride::Stencil);
}

void addProjectedLight(const RenderModel& part, std::span<const Mat4> inputs, const ModelLight& light)
{
    // The light's projector expects model space, so the world-to-model step goes in front to let
    // it take world positions.
    const Mat4 worldToModel = math_MatrixInverse(inputs.front());
    model_BeginProjectedLight(light, math_MatrixMultiply(worldToModel, light.projector),
                              math_TransformNormal(worldToModel, light.direction));
    model_DrawParts(part, inputs, nullptr, SortedBatches::DrawAtOnce);

    // Shafts of light: surfaces that show only in this pass.
    Ghw.GetDevice()->setMaterial({.diffuse = {0, 0, 0, 1}, .ambient = {0.1f, 0.1f, 0.1f, 0}});
    // Both masks change: lifting the exclusion alone would add the ordinary parts a second time.
    DrawStateFrame& frame = gsys_CurrentFrame();
    frame.excludeMask &= ~kPartOnlyOnRequest;
    frame.requireMask |= kPartOnlyOnRequest;
    model_DrawParts(part, inputs, nullptr, SortedBatches::DrawAtOnce);
    gsys_PopState();
}

void drawUnderOwnLights(const RenderModel& part, std::span<const Mat4> inputs)
{
    // This frame stays in force for the base, the lights and the textures over them. Parts that
    // take no projected light are held back until the last draw, which requires the same bit
    // instead.
    gsys_PushFrame().excludeMask |= kPartNoProjectedLight;
    model_BeginUntexturedBase();
    model_DrawParts(part, inputs, nullptr, SortedBatches::Queue);
    gsys_PopState();
    for (const ModelLight& light : part.lights) {
        if (light.addMaterial)
            addProjectedLight(part, inputs, light);
    }
    model_BeginTexturesOverLight();
    model_DrawParts(part, inputs, nullptr, SortedBatches::Queue);
    model_EndTexturesOverLight();
    gsys_PopState();

    gsys_PushFrame().requireMask |= kPartNoProjectedLight;
    model_DrawParts(part, inputs, nullptr, SortedBatches::Queue);
    gsys_PopState();
}

} // namespace

void model_DrawParts(const RenderModel& part, std::span<const Mat4> inputs, const Mat4* world, SortedBatches sorted)
{
    const std::span<const Mat4> matrices = model_ComputeNodeMatrices(part, inputs, world);
    // Opaque batches of all visible nodes go first, so sorted ones that are drawn at once land on
    // a finished opaque model.
    for (std::size_t i = 0; i < part.nodes.size(); ++i) {
        if (model_IsNodeVisible(matrices[i]))
            drawBatches(*part.buffers, part.nodes[i].batches.opaque, matrices[i], kMaxModelPasses);
    }

    const bool atOnce = sorted == SortedBatches::DrawAtOnce || gsys_CurrentFrame().drawAtOnce;
    for (std::size_t i = 0; i < part.nodes.size(); ++i) {
        if (!model_IsNodeVisible(matrices[i]))
            continue;
        // Drawn at once, sorted batches get pass 0 only.
        if (atOnce)
            drawBatches(*part.buffers, part.nodes[i].batches.sorted, matrices[i], 1);
        else
            queueBatches(*part.buffers, part.nodes[i].batches.sorted, matrices[i]);
    }
}

void model_Draw(const RenderModel& part, std::span<const Mat4> inputs)
{
    if (!model_DrawState.drawEnabled || inputs.empty() || !part.buffers->fixedFunction.vertexBuffer)
        return;
    model_Clock = platform::tickCount();
    if (model_DrawState.mirror)
        return model_DrawParts(part, inputs, model_DrawState.mirror, SortedBatches::DrawAtOnce);

    // What the mirror hook draws may fill the very array that the inputs lie in.
    static std::array<Mat4, kMaxModelNodes> keptInputs;
    if (!part.mirrors.empty()) {
        // One static array is enough: model_Draw calls made by the mirror hook return above and
        // can't overwrite it. No more than one matrix for each node is kept.
        const std::size_t count = std::min(inputs.size(), part.nodes.size());
        std::copy_n(inputs.begin(), count, keptInputs.begin());
        inputs = std::span(keptInputs).first(count);
    }
    for (const ModelMirror& mirror : part.mirrors) {
        if (mirror.type == kPlanarMirror)
            drawMirror(part, mirror, inputs);
    }

    if (part.lights.empty())
        model_DrawParts(part, inputs, nullptr, SortedBatches::Queue);
    else
        drawUnderOwnLights(part, inputs);
    model_ResetRenderStates();
}

void model_SetCullMode(bool flipped)
{
    // The value is remembered because drawMirror flips relative to it, and flips back the same
    // way.
    model_DrawState.cullFlipped = flipped;
    Ghw.SetCullMode(flipped);
}

void model_CollectLights(const ModelObject& model, const Mat4& objectMatrix)
{
    model_ClearLights();
    if (model.renderModels.empty())
        return;
    const Mat4 worldToModel = math_MatrixInverse(objectMatrix);
    // Only the first level of detail is asked for its lights, and usable ones past the eighth are
    // dropped.
    for (const ModelLight& light : model.renderModels.front().lights) {
        if (light.addMaterial && model_DrawState.carriedLights.size() < kMaxCarriedLights) {
            model_DrawState.carriedLights.push_back({light, math_MatrixMultiply(worldToModel, light.projector),
                                                     math_TransformNormal(worldToModel, light.direction)});
        }
    }
}

void model_ClearLights()
{
    model_DrawState.carriedLights.clear();
}

void model_ToggleDraw()
{
    model_DrawState.drawEnabled = !model_DrawState.drawEnabled;
}

void model_ToggleSkinnedDraw()
{
    model_DrawState.skinnedDrawEnabled = !model_DrawState.skinnedDrawEnabled;
}
