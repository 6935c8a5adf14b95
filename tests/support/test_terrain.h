#pragma once

// Ground for a test to stand on. It covers x and y from -512 to 512, repeats beyond that, and is gone with the object.
//
//     const TestTerrain level(10);
//     const TestTerrain slope([](float x, float) { return 20 + x / 4; });
//
// Heights are units, and are cut to 0..127.5. There is nothing to draw.

#include "core/base/function_ref.h"
#include "world/terrain/terrain_query.h"

class TestTerrain {
public:
    explicit TestTerrain(float height = 0);
    explicit TestTerrain(FunctionRef<float(float x, float y)> heightAt);
    ~TestTerrain();
    TestTerrain(const TestTerrain&) = delete;
    TestTerrain& operator=(const TestTerrain&) = delete;

    // It starts as dirt, and without water.
    void setSurface(SurfaceType surface) const;
    void setWaterHeight(float height) const;
};
