#pragma once

// The textures and materials that the terrain's passes draw with. terrain_loader.h declares the steps that load them.

#include "platform/gpu/types.h"
#include "render/terrain/terrain_marks.h"

#include <array>

class GMaterial;
class GTexture;

constexpr int kLitLevelCount = 7;

// A picture of 64 x 64-pixel tiles in rows.
struct TileStrip {
    GMaterial* material = nullptr;
    int tilesAcross = 1;
    float tileWidth = 0; // These four are shares of the picture.
    float tileHeight = 0;
    float texelWidth = 0;
    float texelHeight = 0;
};

struct TerrainTextures {
    int tileTextureSize = 128;
    bool lightPasses = false; // Whether dynamic lights reach the ground,
    bool lightShader = false; // and whether they do so through the bump map.

    std::array<GTexture*, 4> quadrants{};
    GTexture* detail = nullptr;
    GTexture* bump = nullptr;

    std::array<GMaterial*, 4> quadrantMaterials{};
    std::array<GMaterial*, kMarkStampCount> stamps{};
    TileStrip strip;

    // A render target takes the place of the first texture of each of these.
    GMaterial* multiply = nullptr;
    GMaterial* detailed = nullptr;
    GMaterial* clipped = nullptr;
    GMaterial* overLights = nullptr;    // Turns the dynamic lights in the frame into lit ground,
    GMaterial* detailedAdded = nullptr; // and this adds the daylight to it.

    // For each level of detail.
    std::array<gpu::Color, kLitLevelCount> fullLight{};
    std::array<gpu::Color, kLitLevelCount> daylight{};
};

extern TerrainTextures terrain_Textures;

// Notes what the device can do for this level.
void terrain_ChooseDrawPath();
