/*
 * Builds flat or shaped ground straight in the global terrain maps, with no level file, and frees
 * it on destruction. The object holds no state of its own, so two alive at once would share one
 * terrain. The water height is global too and goes back to zero at the end.
 */
#include "tests/support/test_terrain.h"

#include "render/terrain/terrain_loader.h"
#include "world/env_settings.h"
#include "world/terrain/terrain_maps.h"

#include <algorithm>
#include <cmath>

TestTerrain::TestTerrain(float height) : TestTerrain([height](float, float) { return height; }) {}

TestTerrain::TestTerrain(FunctionRef<float(float x, float y)> heightAt)
{
    terrain_Free();
    terrain_ClearDefinition();
    TerrainDef& definition = terrain_Definition;
    definition.wrapX = definition.wrapY = true;
    definition.sectorsPerLine = definition.sectorLines = 2;
    definition.sectors[0] = {1, 3};
    definition.sectors[1] = {2, 4};
    terrain_CheckSectorMap();
    terrain_Maps.definition = definition;

    terrain_LoadDepthMap();
    for (int row = -kSectorSize; row < kSectorSize; ++row) {
        for (int column = -kSectorSize; column < kSectorSize; ++column) {
            // Rows run against y, so row -3 is asked for at y = 3. Heights are stored in steps of
            // 1/256: 10 becomes 2560, and the top of 127.5 becomes 32640.
            const float height = std::clamp(heightAt(float(column), float(-row)), 0.0f, 127.5f);
            terrain_Maps.heights[terrain_SampleIndex(row, column)] = std::uint16_t(std::lround(height * 256));
        }
    }
    terrain_BuildDepthMips();
    terrain_BuildShadowMap();
}

TestTerrain::~TestTerrain()
{
    terrain_Free();
    env_Settings.waterHeight = 0;
}

void TestTerrain::setSurface(SurfaceType surface) const
{
    // Freed before its pointer is overwritten, or the old block would leak.
    terrain_FreeBlock(terrain_Maps.surfaces.bytes);
    terrain_Maps.surfaces = {mem_NewArray<std::uint8_t>(1, "Test surface"), 0};
    terrain_Maps.surfaces.bytes[0] = std::uint8_t(surface);
}

void TestTerrain::setWaterHeight(float height) const
{
    env_Settings.waterHeight = fixed_FromFloat(height);
}
