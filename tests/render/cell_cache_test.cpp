#include "render/terrain/cell_cache.h"

#include "tests/support/graphics_system.h"

#include <gtest/gtest.h>

namespace {

// A cell of three vertices, placed along x by the cell's column.
void fillTriangle(CellKey key, const CellCache::Contents& slot, int& meshesMade)
{
    const auto x = float(cell_Column(key));
    const std::span<platform::Vec3> vertices = slot.vertices<platform::Vec3>();
    vertices[0] = {x, 0, 0};
    vertices[1] = {x + 1, 2, 0};
    vertices[2] = {x, 1, 1};
    if (slot.sharedMeshesMade)
        return;
    ++meshesMade;
    std::ranges::copy(std::initializer_list<std::uint16_t>{0, 1, 2}, slot.indices.begin());
    slot.meshes.push_back({.indexCount = 3, .vertexSpan = 3});
}

TEST(CellCache, ASharedIndexListServesEverySlotWithItsOwnVertices)
{
    GraphicsSystem graphics;
    const CellKey keys[] = {cell_Key(0, 0), cell_Key(0, 64), cell_Key(64, 128)};
    for (const CellIndices sharing : {CellIndices::PerSlot, CellIndices::Shared}) {
        const bool shared = sharing == CellIndices::Shared;
        CellCache cache;
        cache.create(4, 3, sizeof(platform::Vec3), 3, sharing);
        int meshesMade = 0;
        ASSERT_EQ(
            cache.load(keys, 3,
                       [&](CellKey key, const CellCache::Contents& slot) { fillTriangle(key, slot, meshesMade); }),
            3);
        EXPECT_EQ(meshesMade, shared ? 1 : 3);

        for (int slot = 0; slot < 3; ++slot) {
            const std::optional<CellDraw> draw = cache.find(keys[slot]);
            ASSERT_TRUE(draw) << slot;
            EXPECT_EQ(draw->baseVertex, 3 * slot);
            EXPECT_EQ(draw->firstIndex, shared ? 0 : 3 * slot);
            EXPECT_EQ(draw->strip.indexCount, 3);
            const float x = float(64 * slot);
            EXPECT_EQ(draw->bounds.low.x, x) << slot;
            EXPECT_EQ(draw->bounds.high.x, x + 1) << slot;
            EXPECT_EQ(draw->bounds.high.y, 2) << slot;
        }
    }
}

} // namespace
