/*
 * Packs the vertices and indices of the cached models into shared device buffers. Models are
 * sorted by memory set and vertex layout, then gathered into groups that fit one vertex buffer,
 * and each model's slots record where its data begins. The store owns the buffers while the slots
 * hold plain pointers into them, so releasing resets the slots as well. Placements survive a
 * release, which is what lets model_CreateVertexBuffers build everything again after the device
 * was lost.
 */
#include "models/model_buffers.h"

#include "core/base/format.h"
#include "graphics/brelk/ghw.h"
#include "graphics/brelk/ring_buffers.h"
#include "models/model_cache.h"
#include "models/model_file.h"
#include "models/model_materials.h"
#include "models/model_queue.h"
#include "models/model_shaders.h"

#include <algorithm>
#include <type_traits>

namespace {

// Keeps the pool from being created with no room when no skinned batch needs it.
constexpr int kSmallestPool = 200;

// Begins with a whole RigidVertex, so the common fields keep their offsets. The format is summed,
// not ORed, because the number of coordinate sets is a count: two more make four. Sets 2 and 3
// have three floats each, which gives 44 + 24 = 68 bytes.
struct TangentVertex {
    static constexpr gpu::VertexFormat kFormat =
        RigidVertex::kFormat + gpu::vertexCoordSets(2) + gpu::vertexCoordSetOf3(2) + gpu::vertexCoordSetOf3(3);
    RigidVertex rigid;
    ModelTangent frame;
};

// Stores one weight for two bones; the second bone gets what is left of 1.
struct TwoBoneVertex {
    static constexpr gpu::VertexFormat kFormat = gpu::kVertexPositionOneWeight | SurfaceVertex::kFormat;
    Vec3 position;
    float weight;
    SurfaceVertex surface;
};

// The formats describe vertices without gaps, and sizeof is used as the stride, so padding added
// by a new field would shift what the device reads.
static_assert(sizeof(RigidVertex) == 44 && sizeof(TangentVertex) == 68);
static_assert(sizeof(TwoBoneVertex) == 48 && sizeof(PaletteVertex) == 60);

using ModelList = std::vector<ModelObject*>;

// The models that wait for a place in one memory set.
struct CategoryLists {
    // One list for each vertex layout: RigidVertex, TangentVertex, PaletteVertex and
    // TwoBoneVertex, in this order.
    ModelList segmented;
    ModelList segTangent;
    ModelList skinned;
    ModelList skinnedOld;
};

// A model is in both when its two slots are placed in different memory sets.
struct WaitingModels {
    CategoryLists video;
    CategoryLists system;
};

// Owns the buffers that the models' slots point into, and the pools for geometry rewritten while
// drawing.
struct BufferStore {
    std::vector<std::unique_ptr<gpu::VertexBuffer>> vertexBuffers;
    std::vector<std::unique_ptr<gpu::IndexBuffer>> indexBuffers;
    GDynBuffer pool;
    GDynIndexBuffer indexPool;
} store;

SurfaceVertex surfaceOf(const ModelVertex& vertex)
{
    return {vertex.normal, vertex.color, vertex.uv0, vertex.uv1};
}

void convert(RigidVertex& out, const ModelObject& model, std::size_t index)
{
    out = {model.vertices[index].position, surfaceOf(model.vertices[index])};
}

// Tangents run parallel to the vertices, so a model in this category needs one for each vertex.
void convert(TangentVertex& out, const ModelObject& model, std::size_t index)
{
    convert(out.rigid, model, index);
    out.frame = model.tangents[index];
}

void convert(TwoBoneVertex& out, const ModelObject& model, std::size_t index)
{
    const ModelVertex& vertex = model.vertices[index];
    out = {vertex.position, vertex.weights[0], surfaceOf(vertex)};
}

void convert(PaletteVertex& out, const ModelObject& model, std::size_t index)
{
    const ModelVertex& vertex = model.vertices[index];
    out = {vertex.position, vertex.weights, vertex.boneSlots, surfaceOf(vertex)};
}

// Depends on the model and the device but not on the memory set, so a model placed in both sets
// has the same layout in each. Tangents are left out without hardware transform, as rigidLook then
// picks no effect that reads them.
ModelList& categoryOf(CategoryLists& lists, const ModelObject& model)
{
    if (model.skinned())
        return model.vertexKind == VertexKind::Palette ? lists.skinned : lists.skinnedOld;
    return !model.tangents.empty() && model_Caps().hardwareTransformAndLighting ? lists.segTangent : lists.segmented;
}

WaitingModels gpm_CountModels()
{
    WaitingModels waiting;
    for (ModelObject* model : model_CachedModels()) {
        const ModelBuffers& buffers = model->buffers;
        // Lets model_CreateVertexBuffers run again after more models were loaded, without packing
        // the earlier ones twice.
        if (buffers.buffered)
            continue;
        // Two slots with the same placement still put the model on the list once, and share one
        // copy of its data.
        const auto wants = [&](MemorySet set) {
            return buffers.shader.placement == set || buffers.fixedFunction.placement == set;
        };
        if (wants(MemorySet::System))
            categoryOf(waiting.system, *model).push_back(model);
        if (wants(MemorySet::Video))
            categoryOf(waiting.video, *model).push_back(model);
    }
    model_Trace(str_Format("Model Count - Vid Segmented: %ld\n", waiting.video.segmented.size()));
    model_Trace(str_Format("Model Count - Vid SegTangent: %ld\n", waiting.video.segTangent.size()));
    model_Trace(str_Format("Model Count - Vid Skinned:   %ld\n", waiting.video.skinned.size()));
    model_Trace(str_Format("Model Count - Sys Segmented: %ld\n", waiting.system.segmented.size()));
    model_Trace(str_Format("Model Count - Sys SegTangent: %ld\n", waiting.system.segTangent.size()));
    model_Trace(str_Format("Model Count - Sys Skinned:   %ld\n\n", waiting.system.skinned.size()));
    return waiting;
}

// The indices are copied unchanged, so they count from the model's own first vertex. A draw has to
// apply the slot's vertexBase.
void gpm_FillBuffers(ModelObject& model, std::span<std::uint16_t> indices)
{
    for (RenderModel& part : model.renderModels)
        part.forEachBatch(
            [&](const PrimBatch& batch) { std::ranges::copy(batch.indices, indices.begin() + batch.firstIndex); });
}

void gpm_SetBufferSlot(ModelObject& model, const BufferSlot& place, gpu::VertexFormat format)
{
    // Fills the slots that asked for this memory set, and leaves one that waits for the other set
    // alone.
    for (BufferSlot* slot : {&model.buffers.fixedFunction, &model.buffers.shader}) {
        if (slot->placement == place.placement)
            *slot = place;
    }
    model.buffers.vertexFormat = format;
}

// The place is passed by value and serves as a cursor. Each model stores a copy of it before the
// bases move on: with models of 300 and 200 vertices, the first starts at vertex 0 and the second
// at 300.
template <typename Vertex>
void fillBufferPair(std::span<ModelObject* const> models, BufferSlot place)
{
    const std::span<Vertex> vertices = place.vertexBuffer->lockAs<Vertex>();
    const std::span<std::uint16_t> indices = place.indexBuffer->lockAs<std::uint16_t>();
    for (ModelObject* model : models) {
        for (std::size_t i = 0; i < model->vertices.size(); ++i)
            convert(vertices[std::size_t(place.vertexBase) + i], *model, i);
        gpm_FillBuffers(*model, indices.subspan(std::size_t(place.indexBase)));
        gpm_SetBufferSlot(*model, place, Vertex::kFormat);
        place.vertexBase += int(model->vertices.size());
        place.indexBase += model->indexTotal;
    }
    place.vertexBuffer->unlock();
    place.indexBuffer->unlock();
}

// Skinning on the processor reads the palette vertices back; every other kind is only ever written.
template <typename Vertex>
constexpr gpu::Usage vertexUsage()
{
    return std::is_same_v<Vertex, PaletteVertex> ? gpu::Usage::Static : gpu::Usage::WriteOnly;
}

// Fills one buffer pair after another until the list is used up. If a pair could hold 1000
// vertices, models of 600, 300 and 200 would go 600 + 300 into the first and 200 into the second.
template <typename Vertex>
void buildCategory(std::span<ModelObject* const> waiting, MemorySet set, gpu::Pool pool, const char* title)
{
    gpu::Device& device = *Ghw.GetDevice();
    while (!waiting.empty()) {
        // The reader refuses a model that is too large for a buffer, so the first always fits.
        std::size_t taken = 0, vertexTotal = 0, indexTotal = 0;
        do {
            ModelObject& model = *waiting[taken++];
            vertexTotal += model.vertices.size();
            indexTotal += std::size_t(model.indexTotal);
            // Set before the buffers exist, so a model whose buffers fail is not tried again until
            // a release. Models on both lists are unharmed, because the lists were complete before
            // the first build.
            model.buffers.buffered = true;
        } while (taken < waiting.size() && vertexTotal + waiting[taken]->vertices.size() <= kMaxModelVertices);
        model_Trace(str_Format("Creating VB - %s: %ld models\n", title, taken));

        auto vertices = device.createVertexBuffer(vertexTotal * sizeof(Vertex), vertexUsage<Vertex>(), pool);
        auto indices = device.createIndexBuffer(indexTotal * sizeof(std::uint16_t), gpu::Usage::Static, pool);
        // If either buffer fails, both are dropped, the slots of this group stay without buffers,
        // and the loop goes on with the next group.
        if (vertices && indices) {
            fillBufferPair<Vertex>(waiting.first(taken), {.placement = set,
                                                          .vertexBuffer = vertices.get(),
                                                          .indexBuffer = indices.get(),
                                                          .stride = sizeof(Vertex),
                                                          .softwareProcessing = set == MemorySet::System});
            // Moving the pointers does not move the buffers, so the addresses already in the slots
            // stay valid.
            store.vertexBuffers.push_back(std::move(vertices));
            store.indexBuffers.push_back(std::move(indices));
        }
        waiting = waiting.subspan(taken);
    }
}

gpu::Pool poolOf(MemorySet set)
{
    return set == MemorySet::Video ? gpu::Pool::Default : gpu::Pool::SystemMemory;
}

void gpm_CreateSegmentedVB(const ModelList& models, MemorySet set)
{
    buildCategory<RigidVertex>(models, set, poolOf(set), "Segmented");
}

void gpm_CreateSegTangentVB(const ModelList& models, MemorySet set)
{
    buildCategory<TangentVertex>(models, set, poolOf(set), "SegTangent");
}

void gpm_CreateSkinnedVB(const ModelList& models, MemorySet set)
{
    buildCategory<PaletteVertex>(models, set, poolOf(set), "Skinned");
}

// Uses system memory for either set. The set is still passed on, because gpm_SetBufferSlot matches
// slots by it.
void gpm_CreateSkinnedOldVB(const ModelList& models, MemorySet set)
{
    buildCategory<TwoBoneVertex>(models, set, gpu::Pool::SystemMemory, "Skinned OLD");
}

void buildMemorySet(const CategoryLists& lists, MemorySet set)
{
    gpm_CreateSegmentedVB(lists.segmented, set);
    gpm_CreateSegTangentVB(lists.segTangent, set);
    gpm_CreateSkinnedVB(lists.skinned, set);
    gpm_CreateSkinnedOldVB(lists.skinnedOld, set);
}

} // namespace

void model_CreateVertexBuffers()
{
    if (!Ghw.GetDevice())
        return;
    // Both lists are taken before anything is built, since building marks models as buffered and a
    // later count would pass over them.
    const WaitingModels waiting = gpm_CountModels();
    buildMemorySet(waiting.video, MemorySet::Video);
    buildMemorySet(waiting.system, MemorySet::System);

    // Sized for the largest skinned batch, so that a whole batch fits.
    const SkinnedBatchLimits& limits = gpm_SkinnedBatchLimits();
    store.pool.Create(RigidVertex::kFormat, sizeof(RigidVertex), std::max(limits.vertexCount, kSmallestPool));
    store.indexPool.Create(limits.indexCount);
}

void model_ReleaseVertexBuffers()
{
    // The queue is emptied before the buffers that its batches could still refer to.
    model_ClearQueue();
    for (ModelObject* model : model_CachedModels()) {
        ModelBuffers& buffers = model->buffers;
        // Everything except the placements returns to its default. No slot keeps a pointer to a
        // buffer that is freed below, and the next count picks the model up again.
        buffers = {.fixedFunction = {.placement = buffers.fixedFunction.placement},
                   .shader = {.placement = buffers.shader.placement}};
    }
    store.vertexBuffers.clear();
    store.indexBuffers.clear();
    store.indexPool.Release();
    store.pool.Release();
}

void gpm_ReleaseDeviceObjects()
{
    model_ReleaseVertexBuffers();
    gpm_DeleteShaders();
    model_DeleteVertexShaders();
}

void gpm_RestoreDeviceObjects()
{
    gpm_CreateVertexShaders();
    gpm_CreatePixelShaders();
    // Needed even after gpm_ReleaseDeviceObjects has run, since models may have been buffered in
    // between, and those still marked would be passed over.
    model_ReleaseVertexBuffers();
    model_CreateVertexBuffers();
    model_RestoreTextures();
}

// Stays owned by the store, and has room only between model_CreateVertexBuffers and the next
// release.
GDynBuffer& model_SkinningPool()
{
    return store.pool;
}
