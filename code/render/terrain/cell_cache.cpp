#include "render/terrain/cell_cache.h"

#include "graphics/brelk/ghw.h"
#include "graphics/gsys.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kMostVertices = 65534;
constexpr int kFractionSteps = 16;

// Indices that lead out of the vertices are left out; the device refuses to draw those meshes.
MeshBounds boundsOf(std::span<const std::byte> vertices, std::size_t stride, std::span<const std::uint16_t> indices)
{
    constexpr float kHuge = 3.4e38f;
    MeshBounds bounds{{kHuge, kHuge, kHuge}, {-kHuge, -kHuge, -kHuge}};
    for (const std::uint16_t index : indices) {
        const std::size_t offset = index * stride;
        if (offset + sizeof(platform::Vec3) > vertices.size())
            continue;
        platform::Vec3 place;
        std::memcpy(&place, &vertices[offset], sizeof place);
        bounds.low = {std::min(bounds.low.x, place.x), std::min(bounds.low.y, place.y),
                      std::min(bounds.low.z, place.z)};
        bounds.high = {std::max(bounds.high.x, place.x), std::max(bounds.high.y, place.y),
                       std::max(bounds.high.z, place.z)};
    }
    return bounds;
}

} // namespace

void CellCache::create(int wantedSlots, int verticesPerSlot, int vertexStride, int indicesPerSlot)
{
    *this = {};
    gpu::Device* device = Ghw.GetDevice();
    if (!device || verticesPerSlot <= 0 || indicesPerSlot <= 0)
        return;
    slotVertices = verticesPerSlot;
    slotIndices = indicesPerSlot;
    stride = vertexStride;

    const bool dynamic = !gsys_Caps.notNvidia011x;
    // The cells are only ever written, so a static cache need not keep its own copy of them.
    const gpu::Usage usage = dynamic ? gpu::Usage::Dynamic : gpu::Usage::WriteOnly;
    lockFlags = dynamic ? gpu::kLockNoOverwrite : 0;

    const auto count = std::size_t(std::min(wantedSlots, kMostVertices / verticesPerSlot));
    indexBuffer = device->createIndexBuffer(count * std::size_t(slotIndices) * sizeof(std::uint16_t), usage);
    vertexBuffer = device->createVertexBuffer(count * std::size_t(slotVertices * stride), usage);
    if (indexBuffer && vertexBuffer)
        slots.resize(count);
}

int CellCache::load(std::span<const CellKey> keys, int most, Fill fill)
{
    if (slots.empty())
        return 0;
    ++loadCount;
    std::vector<CellKey> missing;
    for (CellKey key : keys) {
        const auto slot = std::ranges::find(slots, key, &Slot::key);
        if (slot != slots.end())
            slot->lastUse = loadCount;
        else if (std::ssize(missing) < most && std::ranges::count(missing, key) == 0)
            missing.push_back(key);
    }
    for (CellKey key : missing)
        fillOldestSlot(key, fill);
    return int(missing.size());
}

void CellCache::fillOldestSlot(CellKey key, Fill fill)
{
    const auto slot = std::ranges::min_element(slots, {}, &Slot::lastUse);
    const auto number = std::size_t(slot - slots.begin());
    const auto vertexBytes = std::size_t(slotVertices * stride);
    const auto indexCount = std::size_t(slotIndices);
    slot->key = key;
    slot->lastUse = loadCount;
    slot->meshes.clear();
    slot->bounds.clear();

    const Contents contents{vertexBuffer->lock(number * vertexBytes, vertexBytes, lockFlags),
                            indexBuffer->lockAs<std::uint16_t>(number * indexCount, indexCount, lockFlags),
                            slot->meshes};
    if (!contents.vertexBytes.empty() && !contents.indices.empty())
        fill(key, contents);
    std::span<const std::uint16_t> meshIndices = contents.indices;
    for (const LodStrip& mesh : slot->meshes) {
        const auto count = std::min(std::size_t(std::max(mesh.indexCount, 0)), meshIndices.size());
        slot->bounds.push_back(boundsOf(contents.vertexBytes, std::size_t(stride), meshIndices.first(count)));
        meshIndices = meshIndices.subspan(count);
    }
    vertexBuffer->unlock();
    indexBuffer->unlock();
}

std::optional<CellDraw> CellCache::find(CellKey key, int fraction) const
{
    const auto slot = std::ranges::find(slots, key, &Slot::key);
    if (slot == slots.end() || slot->meshes.empty())
        return std::nullopt;
    const int number = int(slot - slots.begin());
    const int meshCount = int(slot->meshes.size());
    const int mesh = std::min(meshCount * fraction / kFractionSteps, meshCount - 1);

    CellDraw draw{vertexBuffer.get(),
                  indexBuffer.get(),
                  stride,
                  number * slotVertices,
                  number * slotIndices,
                  slot->meshes[mesh],
                  slot->bounds[std::size_t(mesh)]};
    for (int earlier = 0; earlier < mesh; ++earlier)
        draw.firstIndex += slot->meshes[earlier].indexCount;
    return draw;
}
