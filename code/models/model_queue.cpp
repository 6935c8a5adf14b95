/*
 * Holds back batches until model_DrawQueued, then draws them from the greatest key to the least.
 * Queueing fixes the world matrix, the material variant and the animated lighting of a batch, so
 * later changes to the draw state do not alter them. Drawing makes two passes over the same order,
 * surfaces and then reflections, and ends by emptying the queue.
 */
#include "models/model_queue.h"

#include "graphics/brelk/ghw.h"
#include "graphics/gsys.h"
#include "graphics/render_state.h"
#include "graphics/viewport.h"
#include "models/batch_draw.h"
#include "models/material_setup.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::size_t kMaxQueuedBatches = 4096;

struct ModelDrawEntry {
    Mat4 world;
    // Buffers, batch and material are only pointed at, so they must outlive the entry.
    const ModelBuffers* buffers = nullptr;
    const PrimBatch* batch = nullptr;
    float key = 0;
    const ModelMaterial* material = nullptr; // The variant that was selected when it was queued.
    ModelLightingBlock lighting;
};

struct DrawQueue {
    std::vector<ModelDrawEntry> entries;
    // Points into entries, which may move as it grows, so this is rebuilt for each draw.
    std::vector<const ModelDrawEntry*> order;
} queue;

void sortFarToNear()
{
    queue.order.clear();
    for (const ModelDrawEntry& entry : queue.entries)
        queue.order.push_back(&entry);
    std::ranges::sort(queue.order, [](const ModelDrawEntry* a, const ModelDrawEntry* b) {
        // Equal keys keep the order of queueing, since addresses rise within the vector: keys 5,
        // 9, 5 draw as 9, first 5, second 5.
        return a->key != b->key ? a->key > b->key : a < b;
    });
}

void placeEntry(const ModelDrawEntry& entry, gpu::VertexProgram program)
{
    if (program == gpu::VertexProgram::None)
        gsys_SetWorldMatrix(entry.world);
    else
        model_SetupProgram(entry.world);
}

void drawEntry(const ModelDrawEntry& entry, gpu::VertexProgram program)
{
    if (model_BindBatch(*entry.buffers, *entry.batch, program))
        model_DrawBatch(*entry.buffers, *entry.batch, program);
}

void drawSurface(const ModelDrawEntry& entry)
{
    const gpu::VertexProgram program = entry.batch->material->passSet->passes[0].program;
    placeEntry(entry, program);
    model_SetupMaterial(*entry.material, 0);
    model_ApplyLighting(entry.lighting);
    drawEntry(entry, program);
}

void drawReflection(const ModelDrawEntry& entry)
{
    // Reflections use the batch's own material, not the selected variant.
    const ModelMaterial& material = *entry.batch->material;
    if (material.secondPassKind == 0)
        return;
    const auto& passes = material.passSet->passes;
    const gpu::VertexProgram program = passes[1].hasProgram() ? passes[0].program : gpu::VertexProgram::None;
    placeEntry(entry, program);
    model_BindMaterial(material, material.secondPassKind, nullptr);
    drawEntry(entry, program);
}

} // namespace

void model_QueueDraw(const Mat4& world, const ModelBuffers& buffers, const PrimBatch& batch, float key)
{
    const ModelMaterial& material = *batch.material;
    const ModelMaterial& variant = model_SelectVariant(material);
    // A NaN key would break the ordering that the sort relies on. Batches beyond the limit are
    // dropped, as are those whose material or variant has no pass set.
    if (queue.entries.size() < kMaxQueuedBatches && material.passSet && variant.passSet && !std::isnan(key))
        queue.entries.push_back({world, &buffers, &batch, key, &variant, model_AnimateMaterial(material)});
}

void model_DrawQueued()
{
    sortFarToNear();
    DrawStateFrame& frame = gsys_PushFrame();
    frame.applyLightMaterial = frame.useVariants = false; // The entries bring both.
    for (const ModelDrawEntry* entry : queue.order)
        drawSurface(*entry);
    // The changed frame serves the surfaces only and is gone before the reflections.
    gsys_PopState();

    if (gsys_Caps.hardwareTransformAndLighting) {
        for (const ModelDrawEntry* entry : queue.order)
            drawReflection(*entry);
    }
    model_ResetStageCoords(0);
    model_ClearQueue();
}

void model_ClearQueue()
{
    // The pointers in order are now stale, but sortFarToNear clears them before they are read
    // again.
    queue.entries.clear();
}
