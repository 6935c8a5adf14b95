#pragma once

// What a level's terrain file says about its ground: the pictures it is made from, how the sample map is laid out over
// the world, and which plants grow on it. And how its ground is to be drawn.

#include "core/base/fixed.h"
#include "core/base/fixed_text.h"

#include <array>
#include <cstdint>
#include <string_view>

struct DefTokens;

// The sample map has one height per unit and holds four quadrants. The world is a grid of sectors, each of which shows
// one of the quadrants or nothing.
constexpr int kTerrainMapSize = 1024;
constexpr int kSectorSize = 512;
constexpr int kSectorMapSize = 16;
constexpr int kFoliageLayerCount = 4;

using TerrainFileName = FixedText<256>;

enum class FoliageColourMode : std::int32_t { Ground, PaleGround, Shade };

struct FoliageDef {
    TerrainFileName model;
    FoliageColourMode lowerColour = FoliageColourMode::Ground;
    FoliageColourMode upperColour = FoliageColourMode::Ground;
    std::array<std::uint8_t, 4> match{}; // The values of the foliage map on which the plant grows.
    TerrainFileName stampDownFile;
    std::int32_t stampDownColour = 0;
    Fixed stampDownRadius = 0;
};

// A locked axis makes a quadrant its own neighbour, so that it can be repeated without a seam.
struct QuadrantLock {
    bool x = false;
    bool y = false;
};

// Top left, top right, bottom left, bottom right.
using QuadrantLocks = std::array<QuadrantLock, 4>;

struct TerrainDef {
    TerrainFileName depthMap;
    TerrainFileName colourMap;
    TerrainFileName detailMap;
    TerrainFileName surfaceMap;
    TerrainFileName polyData;
    TerrainFileName tileStrip;
    TerrainFileName tileSurfaces;
    TerrainFileName tileInfo;
    TerrainFileName missionTileInfo;
    TerrainFileName foliageMap;
    bool wrapX = false;
    bool wrapY = false;
    std::array<std::array<std::int32_t, kSectorMapSize>, kSectorMapSize> sectors{}; // Quadrant + 1, or 0 for no ground.
    std::int32_t originX = 0;
    std::int32_t originY = 0;
    std::int32_t heightScale = 128;
    QuadrantLocks locks{};
    std::int32_t detailDensity = 128;
    std::int32_t sectorsPerLine = 0;
    std::int32_t sectorLines = 0;
    std::array<FoliageDef, kFoliageLayerCount> foliage{};
};

enum class FoliageMode { Off, Near, Far };

// How the level's ground is drawn; fixed when the level starts.
struct TerrainSettings {
    float detailFraction = 0;
    float detailScale = 0.25f;
    bool highDetail = false;
    bool shadows = false;
    FoliageMode foliageMode = FoliageMode::Off;
    std::uint32_t colour = 0xFFFFFFFF;
    std::uint32_t halfColour = 0xFF7F7F7F;
    bool dark = false; // A night level: aircraft switch their searchlights on.
};

extern TerrainDef terrain_Definition;
extern TerrainSettings terrain_Settings;

void terrain_ClearDefinition();

// Reads the terrain file and the environment file. A definition that lacks something essential ends the program.
void terrain_ReadDefinition(std::string_view terrainName, std::string_view environmentName);

// Takes one line of either file. Always answers 0, so that the environment sees the line as well.
int terrain_DefinitionKey(const DefTokens& tokens);

// Fills the columns and lines of the sector map that the file did not give.
void terrain_CheckSectorMap();

void terrain_SetDetail(int terrainDetail, int foliage, int shadowQuality);
void terrain_SetColour(std::uint32_t colour);
