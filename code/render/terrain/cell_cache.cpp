#include "render/terrain/cell_cache.h"

#include "graphics/brelk/ghw.h"
#include "graphics/gsys.h"

#include <algorithm>
#include <cmath>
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

std::optional<platform::Vec3> positionAt(std::span<const std::byte> vertices, std::size_t stride, std::uint16_t index)
{
    platform::Vec3 place;
    const std::size_t offset = index * stride;
    if (offset + sizeof place > vertices.size())
        return std::nullopt;
    std::memcpy(&place, &vertices[offset], sizeof place);
    return place;
}

MeshHeights heightsOf(std::span<const std::byte> vertices, std::size_t stride, const LodStrip& mesh,
                      std::span<const std::uint16_t> indices, const MeshBounds& bounds)
{
    constexpr int kSide = MeshHeights::kSide;
    MeshHeights heights{.low = bounds.low,
                        .squareRows = std::max((bounds.high.x - bounds.low.x) / kSide, 1e-3f),
                        .squareColumns = std::max((bounds.high.z - bounds.low.z) / kSide, 1e-3f)};
    heights.lowest.fill(MeshHeights::kEmpty);
    heights.highest.fill(-MeshHeights::kEmpty);
    const auto squareOf = [](float place, float low, float size) {
        return std::clamp(int(std::floor((place - low) / size)), 0, kSide - 1);
    };
    const std::size_t triangles = mesh.isStrip ? std::max<std::size_t>(indices.size(), 2) - 2 : indices.size() / 3;
    for (std::size_t triangle = 0; triangle < triangles; ++triangle) {
        const std::size_t first = mesh.isStrip ? triangle : 3 * triangle;
        const std::optional<platform::Vec3> points[] = {positionAt(vertices, stride, indices[first]),
                                                        positionAt(vertices, stride, indices[first + 1]),
                                                        positionAt(vertices, stride, indices[first + 2])};
        if (!points[0] || !points[1] || !points[2]) { // The device will not draw the mesh at all.
            heights.lowest.fill(MeshHeights::kEmpty);
            heights.highest.fill(-MeshHeights::kEmpty);
            return heights;
        }
        const platform::Vec3 corners[] = {*points[0], *points[1], *points[2]};
        const auto [rowLow, rowHigh] = std::minmax({corners[0].x, corners[1].x, corners[2].x});
        const auto [columnLow, columnHigh] = std::minmax({corners[0].z, corners[1].z, corners[2].z});
        const auto [low, high] = std::minmax({corners[0].y, corners[1].y, corners[2].y});
        const int lastRow = squareOf(rowHigh, heights.low.x, heights.squareRows);
        const int lastColumn = squareOf(columnHigh, heights.low.z, heights.squareColumns);
        for (int row = squareOf(rowLow, heights.low.x, heights.squareRows); row <= lastRow; ++row) {
            for (int column = squareOf(columnLow, heights.low.z, heights.squareColumns); column <= lastColumn;
                 ++column) {
                const auto square = std::size_t(row * kSide + column);
                heights.lowest[square] = std::min(heights.lowest[square], low);
                heights.highest[square] = std::max(heights.highest[square], high);
            }
        }
    }
    return heights;
}

} // namespace

void CellCache::create(int wantedSlots, int verticesPerSlot, int vertexStride, int indicesPerSlot, CellIndices indices)
{
    *this = {};
    gpu::Device* device = Ghw.GetDevice();
    if (!device || verticesPerSlot <= 0 || indicesPerSlot <= 0)
        return;
    slotVertices = verticesPerSlot;
    slotIndices = indicesPerSlot;
    stride = vertexStride;
    sharing = indices;

    const bool dynamic = !gsys_Caps.notNvidia011x;
    // The cells are only ever written, so a static cache need not keep its own copy of them.
    const gpu::Usage usage = dynamic ? gpu::Usage::Dynamic : gpu::Usage::WriteOnly;
    lockFlags = dynamic ? gpu::kLockNoOverwrite : 0;

    const auto count = std::size_t(std::min(wantedSlots, kMostVertices / verticesPerSlot));
    const std::size_t indexSlots = sharing == CellIndices::Shared ? 1 : count;
    indexBuffer = device->createIndexBuffer(indexSlots * std::size_t(slotIndices) * sizeof(std::uint16_t), usage);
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
    slot->heights.clear();

    const bool shared = sharing == CellIndices::Shared;
    if (shared) {
        sharedIndices.resize(indexCount);
        slot->meshes = sharedMeshes;
    }
    const Contents contents{vertexBuffer->lock(number * vertexBytes, vertexBytes, lockFlags),
                            shared ? std::span(sharedIndices)
                                   : indexBuffer->lockAs<std::uint16_t>(number * indexCount, indexCount, lockFlags),
                            slot->meshes, !sharedMeshes.empty()};
    if (!contents.vertexBytes.empty() && !contents.indices.empty())
        fill(key, contents);
    std::span<const std::uint16_t> meshIndices = contents.indices;
    for (const LodStrip& mesh : slot->meshes) {
        const auto count = std::min(std::size_t(std::max(mesh.indexCount, 0)), meshIndices.size());
        slot->bounds.push_back(boundsOf(contents.vertexBytes, std::size_t(stride), meshIndices.first(count)));
        slot->heights.push_back(
            heightsOf(contents.vertexBytes, std::size_t(stride), mesh, meshIndices.first(count), slot->bounds.back()));
        meshIndices = meshIndices.subspan(count);
    }
    vertexBuffer->unlock();
    if (!shared)
        indexBuffer->unlock();
    else if (sharedMeshes.empty())
        keepSharedMeshes(*slot);
}

void CellCache::keepSharedMeshes(const Slot& slot)
{
    const std::span<std::uint16_t> indices = indexBuffer->lockAs<std::uint16_t>(0, sharedIndices.size(), lockFlags);
    if (indices.empty())
        return;
    std::ranges::copy(sharedIndices, indices.begin());
    indexBuffer->unlock();
    sharedMeshes = slot.meshes;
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
                  sharing == CellIndices::Shared ? 0 : number * slotIndices,
                  slot->meshes[mesh],
                  slot->bounds[std::size_t(mesh)],
                  &slot->heights[std::size_t(mesh)]};
    for (int earlier = 0; earlier < mesh; ++earlier)
        draw.firstIndex += slot->meshes[earlier].indexCount;
    return draw;
}
