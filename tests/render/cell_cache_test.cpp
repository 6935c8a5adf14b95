/*
 * Fills cell caches with simple meshes and checks the draws they hand back, for slots of a fixed
 * size, slots with one shared index list and packed cells of varying size. Each test creates a
 * cache, passes keys and a fill callback to load, and then asks find for a cell's draw. The meshes
 * carry their cell's column or size in their vertices, so the bounds of a draw show whether it
 * belongs to the cell asked for. Counters in the callbacks reveal cells that are made more often
 * than needed.
 */
#include "render/terrain/cell_cache.h"

#include "tests/support/graphics_system.h"

#include <array>
#include <gtest/gtest.h>

namespace {

// A cell of one to four triangles of their own, placed along x by the cell's column: column / 64 % 4 + 1 of them.
void fillTriangles(CellKey key, const CellCache::Contents& slot, int& meshesMade)
{
    const auto x = float(cell_Column(key));
    // Column 0 gives one triangle, 64 two, 192 four, and 256 one again.
    const int triangles = cell_Column(key) / 64 % 4 + 1;
    const std::span<platform::Vec3> vertices = slot.vertices<platform::Vec3>();
    for (int triangle = 0; triangle < triangles; ++triangle) {
        // The second vertex is the highest, so a cell of n triangles reaches y = (n - 1) + 2 = n +
        // 1, from which the tests tell its size.
        const auto up = float(triangle);
        vertices[std::size_t(3 * triangle)] = {x, up, 0};
        vertices[std::size_t(3 * triangle + 1)] = {x + 1, up + 2, 0};
        vertices[std::size_t(3 * triangle + 2)] = {x, up + 1, 1};
    }
    // Once the shared list has been made, a slot needs its vertices only; meshesMade therefore
    // counts index lists, not cells.
    if (slot.sharedMeshesMade)
        return;
    ++meshesMade;
    // Indices count from the cell's own first vertex, and the draw's baseVertex moves them to
    // where the cell lies in the buffer.
    for (int index = 0; index < 3 * triangles; ++index)
        slot.indices[std::size_t(index)] = std::uint16_t(index);
    slot.meshes.push_back({.indexCount = 3 * triangles, .vertexSpan = 3 * triangles});
}

// No two draws from one buffer share vertices or indices.
void expectApart(std::span<const CellDraw> draws)
{
    for (const CellDraw& one : draws) {
        ASSERT_TRUE(one.vertices && one.indices);
        for (const CellDraw& other : draws) {
            // Equal offsets in different buffers are no clash, so only draws from the same vertex
            // buffer are compared.
            if (&one == &other || one.vertices != other.vertices)
                continue;
            EXPECT_EQ(one.indices, other.indices);
            // The ranges exclude their ends: vertices 0 to 3 and 3 to 6 touch but don't overlap.
            EXPECT_TRUE(one.baseVertex + one.strip.vertexSpan <= other.baseVertex ||
                        other.baseVertex + other.strip.vertexSpan <= one.baseVertex);
            EXPECT_TRUE(one.firstIndex + one.strip.indexCount <= other.firstIndex ||
                        other.firstIndex + other.strip.indexCount <= one.firstIndex);
        }
    }
}

CellKey keyOfColumn(int column)
{
    return cell_Key(0, column);
}

TEST(CellCache, ASharedIndexListServesEverySlotWithItsOwnVertices)
{
    GraphicsSystem graphics;
    const CellKey keys[] = {keyOfColumn(0), keyOfColumn(256), keyOfColumn(512)}; // One triangle each.
    for (const CellLayout layout : {CellLayout::Slots, CellLayout::SharedIndices}) {
        const bool shared = layout == CellLayout::SharedIndices;
        CellCache cache;
        cache.create(4, 3, sizeof(platform::Vec3), 3, layout);
        int meshesMade = 0;
        const auto fill = [&](CellKey key, const CellCache::Contents& slot) { fillTriangles(key, slot, meshesMade); };
        ASSERT_EQ(cache.load(keys, 3, fill), 3);
        EXPECT_EQ(meshesMade, shared ? 1 : 3);

        for (int slot = 0; slot < 3; ++slot) {
            const std::optional<CellDraw> draw = cache.find(keys[slot]);
            ASSERT_TRUE(draw) << slot;
            // Slots are taken in the order of the keys, three vertices apart, so the third cell
            // starts at vertex 6. Its indices also start at 6, or at 0 when the list is shared.
            EXPECT_EQ(draw->baseVertex, 3 * slot);
            EXPECT_EQ(draw->firstIndex, shared ? 0 : 3 * slot);
            EXPECT_EQ(draw->strip.indexCount, 3);
            const float x = float(256 * slot);
            EXPECT_EQ(draw->bounds.low.x, x) << slot;
            EXPECT_EQ(draw->bounds.high.x, x + 1) << slot;
            EXPECT_EQ(draw->bounds.high.y, 2) << slot;
        }
    }
}

TEST(CellCache, PackedCellsTakeTheRoomTheyFillAndNeverOverlap)
{
    GraphicsSystem graphics;
    constexpr int kSlots = 6;
    CellCache cache;
    cache.create(kSlots, 12, sizeof(platform::Vec3), 12, CellLayout::Packed);
    ASSERT_EQ(cache.slotCount(), kSlots);
    int meshesMade = 0;
    const auto fill = [&](CellKey key, const CellCache::Contents& slot) { fillTriangles(key, slot, meshesMade); };

    // Cells of every size come and go, so that the freed rooms are taken again by cells of other sizes.
    for (int round = 0; round < 12; ++round) {
        // Each round asks for the next three of thirteen columns, wrapping at the end: round 4
        // takes numbers 12, 0 and 1, with one, one and two triangles. Thirteen cells compete for
        // six slots, so cells have to be replaced.
        const CellKey keys[] = {keyOfColumn(64 * (3 * round % 13)), keyOfColumn(64 * ((3 * round + 1) % 13)),
                                keyOfColumn(64 * ((3 * round + 2) % 13))};
        cache.load(keys, 3, fill);
    }
    std::vector<CellDraw> draws;
    for (int column = 0; column < 13 * 64; column += 64) {
        if (const std::optional<CellDraw> draw = cache.find(keyOfColumn(column))) {
            const int triangles = column / 64 % 4 + 1;
            EXPECT_EQ(draw->strip.indexCount, 3 * triangles) << column;
            EXPECT_EQ(draw->bounds.low.x, float(column)) << column;
            EXPECT_EQ(draw->bounds.high.y, float(triangles + 1)) << column;
            draws.push_back(*draw);
        }
    }
    // Though a round asks for three cells only, the cells of earlier rounds stay until their slots
    // are needed, so all six are in use at the end.
    ASSERT_EQ(std::ssize(draws), kSlots);
    expectApart(draws);
}

TEST(CellCache, ACellThatFindsNoGapTakesAnotherBuffer)
{
    GraphicsSystem graphics;
    CellCache cache;
    cache.create(6, 12, sizeof(platform::Vec3), 12, CellLayout::Packed); // Room for six of the largest.
    int meshesMade = 0;
    const auto fill = [&](CellKey key, const CellCache::Contents& slot) { fillTriangles(key, slot, meshesMade); };
    const auto small = [](int row) { return cell_Key(row, 0); };
    const auto large = [](int row) { return cell_Key(row, 192); };

    const CellKey smallCells[] = {small(0), small(1), small(2), small(3), small(4), small(5)};
    cache.load(smallCells, 6, fill);
    // Three small cells are asked for again and so stay where they are, while the other three give
    // way to large ones of four triangles.
    const CellKey firstLarge[] = {small(1), small(3), small(5), large(0), large(1), large(2)};
    cache.load(firstLarge, 6, fill);
    // The three small cells leave three gaps, none of which holds a large one.
    const CellKey lastLarge[] = {large(0), large(1), large(2), large(3), large(4), large(5)};
    cache.load(lastLarge, 6, fill);

    std::vector<CellDraw> draws;
    for (const CellKey key : lastLarge) {
        const std::optional<CellDraw> draw = cache.find(key);
        ASSERT_TRUE(draw) << cell_Row(key);
        EXPECT_EQ(draw->strip.indexCount, 12);
        EXPECT_EQ(draw->bounds.high.y, 5);
        draws.push_back(*draw);
    }
    expectApart(draws);
    // The first and last large cells lie in different vertex buffers, which shows that a second
    // buffer was taken.
    EXPECT_NE(draws.front().vertices, draws.back().vertices);
    // Six small cells, then three large ones and three more: those already held are not filled
    // again.
    EXPECT_EQ(meshesMade, 12) << "each cell is made once";
}

// A mesh of a row of triangles along x, one unit apart, as a strip or as a list.
void fillRow(const CellCache::Contents& slot, bool strip, int triangles, int firstBadIndex)
{
    const std::span<platform::Vec3> vertices = slot.vertices<platform::Vec3>();
    const int vertexCount = strip ? triangles + 2 : 3 * triangles;
    // A strip has two vertices at each x, so vertices 6 and 7 both lie at 3. In a list, only the
    // third corner moves on by one: triangle 4 has its corners at x = 4, 4 and 5.
    for (int vertex = 0; vertex < vertexCount; ++vertex)
        vertices[std::size_t(vertex)] = {float(strip ? vertex / 2 : vertex / 3 + vertex % 3 / 2), float(vertex % 2), 0};
    // The size of the span is the first index past its end. A firstBadIndex of 1000 is never
    // reached, as the longest mesh has 900 vertices.
    for (int index = 0; index < vertexCount; ++index)
        slot.indices[std::size_t(index)] = std::uint16_t(index < firstBadIndex ? index : vertices.size());
    slot.meshes.push_back({.indexCount = vertexCount, .vertexSpan = vertexCount, .isStrip = strip});
}

TEST(CellCache, AMeshIsCutIntoRunsOfNeighbouringTrianglesEachInItsOwnBox)
{
    GraphicsSystem graphics;
    const struct {
        const char* what;
        bool strip;
        int triangles;
        int firstBadIndex;
    } cases[] = {
        {"a long strip", true, 300, 1000},
        {"a long list", false, 300, 1000},
        {"a list of one triangle", false, 1, 1000},
        {"a strip with an index past its vertices", true, 300, 250},
    };
    for (const auto& [what, strip, triangles, firstBadIndex] : cases) {
        CellCache cache;
        cache.create(1, 1000, sizeof(platform::Vec3), 1000);
        const auto fill = [&](CellKey, const CellCache::Contents& slot) {
            fillRow(slot, strip, triangles, firstBadIndex);
        };
        cache.load(std::array{keyOfColumn(0)}, 1, fill);
        const std::optional<CellDraw> draw = cache.find(keyOfColumn(0));
        ASSERT_TRUE(draw) << what;
        if (firstBadIndex < 1000) {
            EXPECT_TRUE(draw->pieces.empty()) << what << ": such a mesh is drawn whole or not at all";
            continue;
        }
        // A long mesh must be cut at least once, while a single triangle still gets a piece of its
        // own.
        ASSERT_GT(draw->pieces.size(), triangles > 1 ? 1u : 0u) << what;
        int next = 0;
        for (const MeshPiece& piece : draw->pieces) {
            // Each piece starts where the last one ended, so together they cover the mesh without
            // gaps or repeats.
            EXPECT_EQ(piece.firstTriangle, next) << what;
            EXPECT_GT(piece.triangleCount, 0) << what;
            if (strip) {
                EXPECT_EQ(piece.firstTriangle % 2, 0) << what << ": an odd start would turn its triangles round";
            }
            // Triangle t reaches from x = t / 2 to t / 2 + 1 in a strip, from t to t + 1 in a list.
            const float first = float(strip ? piece.firstTriangle / 2 : piece.firstTriangle);
            const int last = piece.firstTriangle + piece.triangleCount - 1;
            EXPECT_EQ(piece.bounds.low.x, first) << what;
            // If a strip's piece ends with triangle 9, that uses vertices 9 to 11 at x = 4, 5 and
            // 5, and (9 + 2) / 2 gives 5.
            EXPECT_EQ(piece.bounds.high.x, float(strip ? (last + 2) / 2 : last + 1)) << what;
            next += piece.triangleCount;
        }
        EXPECT_EQ(next, triangles) << what;
    }
}

} // namespace

// Cells of nearly the largest size, each a little larger or smaller than the one it replaces, fill two to a buffer:
// the gap that one leaves seldom holds the next.
TEST(CellCache, NearlyFullPackedCellsAreMadeOnceEachAsTheViewMovesOn)
{
    GraphicsSystem graphics;
    constexpr int kLargest = 4998; // Two of these fill a buffer.
    CellCache cache;
    cache.create(13, kLargest, sizeof(platform::Vec3), kLargest, CellLayout::Packed);
    ASSERT_EQ(cache.slotCount(), 13);
    int fills = 0;
    const auto fill = [&fills](CellKey key, const CellCache::Contents& slot) {
        ++fills;
        // The multiplication scatters the sizes of neighbouring keys, and the factor of 3 keeps
        // whole triangles, since 4998 is 3 times 1666.
        const int count = kLargest - 3 * int(key * 2654435761u >> 25); // Down to 5% smaller.
        const std::span<platform::Vec3> vertices = slot.vertices<platform::Vec3>();
        for (int index = 0; index < count; ++index) {
            vertices[std::size_t(index)] = {float(cell_Column(key)), float(index), 0};
            slot.indices[std::size_t(index)] = std::uint16_t(index);
        }
        slot.meshes.push_back({.indexCount = count, .vertexSpan = count});
    };

    int missing = 0;
    for (int step = 0; step < 100; ++step) {
        // The view holds twelve cells and moves on by one each step, with thirteen slots to hold
        // them. Cells are laid out 64 to a row, so cell 70 has row 16 and column 96.
        std::vector<CellKey> view;
        for (int cell = step; cell < step + 12; ++cell)
            view.push_back(cell_Key(16 * (cell / 64), 16 * (cell % 64)));
        missing += cache.load(view, 12, fill);
        const std::optional<CellDraw> newest = cache.find(view.back());
        ASSERT_TRUE(newest) << step;
        EXPECT_EQ(newest->bounds.low.x, float(16 * ((step + 11) % 64)));
    }
    // The first view lacks all twelve cells and each of the 99 later ones lacks one, which makes
    // 111.
    EXPECT_EQ(missing, 111);
    EXPECT_EQ(fills, missing) << "cells made again for a fresh layout";
}
