/*
 * Keeps terrain cells in device buffers under their keys, with several meshes for a cell at
 * different levels of detail. create comes first and settles the layout; load then asks the
 * caller's fill for the missing cells, putting them in the slots that were used longest ago, and
 * find turns a key into all that a draw call needs. The cells have fixed places in one pair of
 * buffers, share one set of indices, or are packed by their true size into chunks made on demand.
 * While a cell is filled, bounds, heights and pieces are worked out for its meshes, for tests
 * against the view.
 */
#include "render/terrain/cell_cache.h"

#include "graphics/brelk/ghw.h"
#include "graphics/gsys.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kMostVertices = 65534;
constexpr int kFractionSteps = 16;
// A packed cache's buffers are made this large, or as large as one slot when that is larger.
constexpr int kChunkBytes = 128 * 1024;
// So many triangles of a mesh are tested against the view together. The triangles of a mesh that follow one another
// should lie together, or few pieces lie wholly outside a view that takes in part of the mesh.
constexpr int kPieceTriangles = 32;
// In a strip every second triangle is wound the other way round. A piece that started at an odd
// triangle would have its faces turned about.
static_assert(kPieceTriangles % 2 == 0);

// Indices that lead out of the vertices are left out; the device refuses to draw those meshes.
MeshBounds boundsOf(std::span<const std::byte> vertices, std::size_t stride, std::span<const std::uint16_t> indices)
{
    // With no usable index the box stays inside out, with its low corner above its high one.
    constexpr float kHuge = 3.4e38f;
    MeshBounds bounds{{kHuge, kHuge, kHuge}, {-kHuge, -kHuge, -kHuge}};
    for (const std::uint16_t index : indices) {
        const std::size_t offset = index * stride;
        if (offset + sizeof(platform::Vec3) > vertices.size())
            continue;
        platform::Vec3 place;
        // The position comes first in a vertex. It is copied out, as the bytes need not be aligned
        // for it.
        std::memcpy(&place, &vertices[offset], sizeof place);
        bounds.low = {std::min(bounds.low.x, place.x), std::min(bounds.low.y, place.y),
                      std::min(bounds.low.z, place.z)};
        bounds.high = {std::max(bounds.high.x, place.x), std::max(bounds.high.y, place.y),
                       std::max(bounds.high.z, place.z)};
    }
    return bounds;
}

int triangleCount(const LodStrip& mesh, std::size_t indexCount)
{
    // A strip of 10 indices makes 8 triangles; a list of 10 makes 3 and leaves one index over. The
    // maximum keeps strips shorter than 2 from wrapping below zero.
    return int(mesh.isStrip ? std::max<std::size_t>(indexCount, 2) - 2 : indexCount / 3);
}

// None when the mesh leads out of its vertices or its indices, as the device then refuses the whole of it.
std::vector<MeshPiece> piecesOf(std::span<const std::byte> vertices, std::size_t stride, const LodStrip& mesh,
                                std::span<const std::uint16_t> indices)
{
    const auto inVertices = [&](std::uint16_t index) {
        return index * stride + sizeof(platform::Vec3) <= vertices.size();
    };
    // The caller has already cut the indices to what the buffer holds, so a larger indexCount
    // shows that the mesh runs past its end.
    if (mesh.indexCount < 0 || std::size_t(mesh.indexCount) > indices.size() ||
        !std::ranges::all_of(indices, inVertices))
        return {};
    std::vector<MeshPiece> pieces;
    const int triangles = triangleCount(mesh, indices.size());
    for (int first = 0; first < triangles; first += kPieceTriangles) {
        const int count = std::min(kPieceTriangles, triangles - first);
        // A strip of n triangles takes n + 2 indices, so neighbouring pieces share two. With 50
        // triangles, the first piece uses the indices 0 to 33 and the second 32 to 51.
        const std::span<const std::uint16_t> corners =
            mesh.isStrip ? indices.subspan(std::size_t(first), std::size_t(count + 2))
                         : indices.subspan(std::size_t(3 * first), std::size_t(3 * count));
        pieces.push_back({first, count, boundsOf(vertices, stride, corners)});
    }
    return pieces;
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

// Lays kSide by kSide squares over the mesh as seen from above and notes the lowest and highest
// point in each. A triangle counts with its whole height in all the squares that the rectangle
// around it touches, so a range may be too wide but not too narrow.
MeshHeights heightsOf(std::span<const std::byte> vertices, std::size_t stride, const LodStrip& mesh,
                      std::span<const std::uint16_t> indices, const MeshBounds& bounds)
{
    constexpr int kSide = MeshHeights::kSide;
    // The smallest size keeps squareOf from dividing by zero when a mesh has no extent along an
    // axis.
    MeshHeights heights{.low = bounds.low,
                        .squareRows = std::max((bounds.high.x - bounds.low.x) / kSide, 1e-3f),
                        .squareColumns = std::max((bounds.high.z - bounds.low.z) / kSide, 1e-3f)};
    // An empty square has its lowest above its highest, so the first triangle replaces both.
    heights.lowest.fill(MeshHeights::kEmpty);
    heights.highest.fill(-MeshHeights::kEmpty);
    const auto squareOf = [](float place, float low, float size) {
        // A point on the far edge would fall into square kSide; the clamp puts it in the last one.
        return std::clamp(int(std::floor((place - low) / size)), 0, kSide - 1);
    };
    const auto triangles = std::size_t(triangleCount(mesh, indices.size()));
    for (std::size_t triangle = 0; triangle < triangles; ++triangle) {
        // Triangles of a strip start one index apart, those of a list three.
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

// The vertices that the meshes reach, counted from the first.
int verticesUsed(std::span<const LodStrip> meshes, std::span<const std::uint16_t> indices)
{
    int used = 0;
    // A mesh may declare more vertices than its indices reach; the larger number counts.
    for (const LodStrip& mesh : meshes)
        used = std::max(used, mesh.vertexSpan);
    for (const std::uint16_t index : indices)
        used = std::max(used, index + 1);
    return used;
}

// The meshes of a cell lie one after another in the indices, so their counts add up. A negative
// count adds nothing.
int indicesUsed(std::span<const LodStrip> meshes)
{
    int used = 0;
    for (const LodStrip& mesh : meshes)
        used += std::max(mesh.indexCount, 0);
    return used;
}

} // namespace

// Starts from an empty cache. When it gives up early, or a buffer cannot be made, slots stays
// empty, and then load fills nothing and find finds nothing.
void CellCache::create(int wantedSlots, int verticesPerSlot, int vertexStride, int indicesPerSlot, CellLayout wanted)
{
    *this = {};
    gpu::Device* device = Ghw.GetDevice();
    if (!device || verticesPerSlot <= 0 || indicesPerSlot <= 0)
        return;
    slotVertices = verticesPerSlot;
    slotIndices = indicesPerSlot;
    stride = vertexStride;
    layout = wanted;

    const bool dynamic = !gsys_Caps.notNvidia011x;
    // The cells are only ever written, so a static cache need not keep its own copy of them.
    usage = dynamic ? gpu::Usage::Dynamic : gpu::Usage::WriteOnly;
    // The device takes a no-overwrite lock only on a dynamic buffer, so the flag goes with the
    // usage.
    lockFlags = dynamic ? gpu::kLockNoOverwrite : 0;

    // All slots together stay within kMostVertices: with 289 vertices a slot, at most 226 fit. A
    // slot larger than the limit gives none.
    const auto count = std::size_t(std::min(wantedSlots, kMostVertices / verticesPerSlot));
    if (count == 0)
        return;
    if (layout == CellLayout::Packed) {
        // At least one slot, so that any cell fits into an empty chunk, and no more than all the
        // slots together. A stride of 32 bytes gives 4096 vertices.
        chunkVertices = std::min(std::max(slotVertices, kChunkBytes / stride), int(count) * slotVertices);
        // Room for indices in the same proportion, rounded up. With slots of 289 vertices and 1536
        // indices, 4096 vertices go with 21770 indices. The product is taken in 64 bits, as it
        // could overflow an int.
        chunkIndices = int((std::int64_t(slotIndices) * chunkVertices + slotVertices - 1) / slotVertices);
        const int plainChunks =
            int((count * std::size_t(slotVertices) + std::size_t(chunkVertices) - 1) / std::size_t(chunkVertices));
        // Cells of mixed sizes leave gaps that the next cell seldom fits, so the room of the plain slots is soon too
        // little. Cells placed each in the lowest gap that fits need at most about twice the room that they fill.
        mostChunks = 2 * plainChunks + 1;
        // A packed cell is filled here first, since its true size is known only afterwards. The
        // chunks themselves are made by findRoom.
        scratchVertices.resize(std::size_t(slotVertices * stride));
        scratchIndices.resize(std::size_t(slotIndices));
        slots.resize(count);
        return;
    }
    // With shared indices one set serves all the cells, so the buffer holds just a single slot's
    // worth.
    const std::size_t indexSlots = layout == CellLayout::SharedIndices ? 1 : count;
    indexBuffer = device->createIndexBuffer(indexSlots * std::size_t(slotIndices) * sizeof(std::uint16_t), usage);
    vertexBuffer = device->createVertexBuffer(count * std::size_t(slotVertices * stride), usage);
    if (layout == CellLayout::SharedIndices)
        scratchIndices.resize(std::size_t(slotIndices));
    if (indexBuffer && vertexBuffer)
        slots.resize(count);
}

// Fills at most the given number of missing cells and returns how many it filled. With A cached, B
// and C missing and a limit of 1, B is filled and C waits for a later call.
int CellCache::load(std::span<const CellKey> keys, int most, Fill fill)
{
    if (slots.empty())
        return 0;
    // The cells already present are marked with this number before any slot is refilled, so they
    // are given up only when no older slot is left.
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
    Slot& slot = *std::ranges::min_element(slots, {}, &Slot::lastUse);
    slot.key = key;
    slot.lastUse = loadCount;
    // Gives up the old cell's room first, so that the new one may go into it.
    slot.room = {};
    if (fillSlot(slot, fill))
        return;
    // The packed buffers are too broken up to take the cell: the cells are laid out afresh.
    chunks.clear();
    // The rooms name chunks by number, and those are gone now.
    for (Slot& other : slots)
        other.room = {};
    // Lifts the limit on chunks in findRoom, which would otherwise send the new layout back here.
    layingOut = true;
    for (Slot& other : slots) {
        // The kept cells are asked for again through the same fill, which has to be able to
        // deliver any cell in the cache and not just the missing ones.
        if (&other != &slot && other.key != kNoCell)
            fillSlot(other, fill);
    }
    // The wanted cell comes last. If it finds no room even now, it is left without meshes and find
    // passes it over.
    fillSlot(slot, fill);
    layingOut = false;
}

// Lets the caller write one cell, then measures its meshes. False only from packSlot, when a
// packed cell finds no room.
bool CellCache::fillSlot(Slot& slot, Fill fill)
{
    const auto number = std::size_t(&slot - slots.data());
    const auto vertexBytes = std::size_t(slotVertices * stride);
    const auto indexCount = std::size_t(slotIndices);
    slot.meshes.clear();
    slot.bounds.clear();
    slot.heights.clear();
    slot.pieces.clear();

    if (layout == CellLayout::SharedIndices)
        slot.meshes = sharedMeshes;
    // Vertices go straight into the slot's part of the buffer unless the cells are packed, and
    // indices only in the layout with plain slots; otherwise they go to scratch memory. The last
    // field tells fill that the shared meshes are already known.
    const Contents contents{
        layout == CellLayout::Packed ? std::span(scratchVertices)
                                     : vertexBuffer->lock(number * vertexBytes, vertexBytes, lockFlags),
        layout == CellLayout::Slots ? indexBuffer->lockAs<std::uint16_t>(number * indexCount, indexCount, lockFlags)
                                    : std::span(scratchIndices),
        slot.meshes, !sharedMeshes.empty()};
    if (!contents.vertexBytes.empty() && !contents.indices.empty())
        fill(slot.key, contents);
    // Each mesh takes its indices from the front, and the next goes on behind it. With shared
    // indices the scratch memory still holds those of the first cell, which the later ones are
    // measured by.
    std::span<const std::uint16_t> meshIndices = contents.indices;
    for (const LodStrip& mesh : slot.meshes) {
        const auto count = std::min(std::size_t(std::max(mesh.indexCount, 0)), meshIndices.size());
        slot.bounds.push_back(boundsOf(contents.vertexBytes, std::size_t(stride), meshIndices.first(count)));
        slot.heights.push_back(
            heightsOf(contents.vertexBytes, std::size_t(stride), mesh, meshIndices.first(count), slot.bounds.back()));
        // Measured before the unlocking below, while the vertices can still be reached.
        slot.pieces.push_back(piecesOf(contents.vertexBytes, std::size_t(stride), mesh, meshIndices.first(count)));
        meshIndices = meshIndices.subspan(count);
    }

    switch (layout) {
    case CellLayout::Slots:
        vertexBuffer->unlock();
        indexBuffer->unlock();
        return true;
    case CellLayout::SharedIndices:
        vertexBuffer->unlock();
        if (sharedMeshes.empty())
            keepSharedMeshes(slot);
        return true;
    case CellLayout::Packed: return packSlot(slot, contents.vertexBytes, contents.indices);
    }
    return true;
}

// Puts the indices of the first cell filled into the one shared buffer. If the lock fails,
// sharedMeshes stays empty, and the next cell to be filled is tried in its place.
void CellCache::keepSharedMeshes(const Slot& slot)
{
    const std::span<std::uint16_t> indices = indexBuffer->lockAs<std::uint16_t>(0, scratchIndices.size(), lockFlags);
    if (indices.empty())
        return;
    std::ranges::copy(scratchIndices, indices.begin());
    indexBuffer->unlock();
    sharedMeshes = slot.meshes;
}

// Copies the part of the scratch memory that the cell uses into the gap found for it. Returns
// false only for want of room, which makes fillOldestSlot lay out all the cells afresh.
bool CellCache::packSlot(Slot& slot, std::span<const std::byte> vertices, std::span<const std::uint16_t> indices)
{
    const int indexCount = std::min(indicesUsed(slot.meshes), int(indices.size()));
    const int vertexCount = std::min(verticesUsed(slot.meshes, indices.first(std::size_t(indexCount))), slotVertices);
    if (indexCount == 0 || vertexCount == 0)
        return true; // Nothing to draw, and so no room taken.

    std::optional<Room> room = findRoom(vertexCount, indexCount);
    if (!room) {
        slot.meshes.clear();
        return false;
    }
    const Chunk& chunk = chunks[std::size_t(room->chunk)];
    const std::span<std::byte> vertexRoom =
        chunk.vertices->lock(std::size_t(room->firstVertex * stride), std::size_t(vertexCount * stride), lockFlags);
    const std::span<std::uint16_t> indexRoom =
        chunk.indices->lockAs<std::uint16_t>(std::size_t(room->firstIndex), std::size_t(indexCount), lockFlags);
    if (vertexRoom.empty() || indexRoom.empty()) {
        slot.meshes.clear();
        return true; // The device refuses its own buffers; the cell is not drawn.
    }
    std::ranges::copy(vertices.first(vertexRoom.size()), vertexRoom.begin());
    std::ranges::copy(indices.first(indexRoom.size()), indexRoom.begin());
    chunk.vertices->unlock();
    chunk.indices->unlock();
    // Noted once the copy is done; until then find takes the cell as having no place.
    slot.room = *room;
    return true;
}

// Tries the chunks in order and adds one only when none has a fitting gap, which keeps the early
// chunks full.
std::optional<CellCache::Room> CellCache::findRoom(int vertexCount, int indexCount)
{
    for (int chunk = 0; chunk < std::ssize(chunks); ++chunk) {
        if (const std::optional<Room> room = findRoomIn(chunk, vertexCount, indexCount))
            return room;
    }
    // Past the most buffers the cells are laid out afresh instead.
    gpu::Device* device = Ghw.GetDevice();
    if (!device || (!layingOut && std::ssize(chunks) >= mostChunks))
        return std::nullopt;
    Chunk chunk{device->createVertexBuffer(std::size_t(chunkVertices * stride), usage),
                device->createIndexBuffer(std::size_t(chunkIndices) * sizeof(std::uint16_t), usage)};
    if (!chunk.vertices || !chunk.indices)
        return std::nullopt;
    chunks.push_back(std::move(chunk));
    // A cell is no larger than a slot and a chunk no smaller, so the new chunk takes it.
    return findRoomIn(int(chunks.size()) - 1, vertexCount, indexCount);
}

// The lowest gap of each kind between the rooms that the chunk's cells take.
std::optional<CellCache::Room> CellCache::findRoomIn(int chunk, int vertexCount, int indexCount) const
{
    // The slots are the only record of what is taken, so clearing a slot's room is enough to free
    // it.
    std::vector<Room> taken;
    for (const Slot& slot : slots) {
        if (slot.room.chunk == chunk)
            taken.push_back(slot.room);
    }
    // Walks the rooms by their start and returns the end of the last one before a large enough
    // gap. With 0 to 300 and 380 to 500 taken, a wish for 100 passes over the gap of 80 and gets
    // 500. It sorts anew for each kind, as vertices and indices may lie in different orders.
    const auto lowestGap = [&taken](int Room::*first, int Room::*count, int wanted, int size) -> std::optional<int> {
        std::ranges::sort(taken, {}, first);
        int free = 0;
        for (const Room& room : taken) {
            if (room.*first - free >= wanted)
                return free;
            free = std::max(free, room.*first + room.*count);
        }
        return size - free >= wanted ? std::optional(free) : std::nullopt;
    };
    const std::optional<int> firstVertex =
        lowestGap(&Room::firstVertex, &Room::vertexCount, vertexCount, chunkVertices);
    const std::optional<int> firstIndex = lowestGap(&Room::firstIndex, &Room::indexCount, indexCount, chunkIndices);
    // Both gaps have to be in the same chunk, since one draw uses its two buffers together.
    if (!firstVertex || !firstIndex)
        return std::nullopt;
    return Room{chunk, *firstVertex, vertexCount, *firstIndex, indexCount};
}

std::optional<CellDraw> CellCache::find(CellKey key, int fraction) const
{
    const auto slot = std::ranges::find(slots, key, &Slot::key);
    if (slot == slots.end() || slot->meshes.empty())
        return std::nullopt;
    const int number = int(slot - slots.begin());
    const int meshCount = int(slot->meshes.size());
    // The fraction counts in sixteenths. With 4 meshes, 8 picks mesh 2, and 16 would give 4 and is
    // held at 3.
    const int mesh = std::min(meshCount * fraction / kFractionSteps, meshCount - 1);

    // Points into the slot for the heights, so it should not be kept over the next load, which may
    // refill that slot.
    CellDraw draw{vertexBuffer.get(),
                  indexBuffer.get(),
                  stride,
                  number * slotVertices,
                  layout == CellLayout::Slots ? number * slotIndices : 0,
                  slot->meshes[mesh],
                  slot->bounds[std::size_t(mesh)],
                  &slot->heights[std::size_t(mesh)],
                  slot->pieces[std::size_t(mesh)]};
    if (layout == CellLayout::Packed) {
        // The cell had nothing to draw, or its buffers could not be locked.
        if (slot->room.chunk < 0)
            return std::nullopt;
        const Chunk& chunk = chunks[std::size_t(slot->room.chunk)];
        draw.vertices = chunk.vertices.get();
        draw.indices = chunk.indices.get();
        draw.baseVertex = slot->room.firstVertex;
        draw.firstIndex = slot->room.firstIndex;
    }
    // Skips the indices of the meshes before it: with counts of 600, 300 and 150, mesh 2 starts
    // 900 further on.
    for (int earlier = 0; earlier < mesh; ++earlier)
        draw.firstIndex += slot->meshes[earlier].indexCount;
    return draw;
}
