#pragma once

// Turns the files that a terrain definition names into the level's maps, textures and materials.

#include <cstdint>
#include <string_view>

struct DefTokens;
struct TerrainDef;

// With this bit set, the other bits of terrain_Init's first argument replace the level's water height.
constexpr std::uint32_t kWaterHeightOverride = 0x80000000;

// Applies the player's settings to the level's terrain definition and loads the maps that the queries read.
void terrain_Init(std::uint32_t waterOverride, bool dark);

// Loads everything that the queries need; this takes no device.
void terrain_Setup(const TerrainDef& definition);
void terrain_LoadDepthMap();
void terrain_BuildDepthMips();
void terrain_BuildShadowMap();

// Loads the colour map, the textures and materials, the tile strip and its surfaces.
void terrain_Load();
bool terrain_LoadTileStrip(std::string_view name);
void terrain_LoadTileSurfaces();
int terrain_TileSurfaceKey(const DefTokens& tokens);

// Colours are 0x00RRGGBB.
void terrain_SetLightColours(std::uint32_t sunColour, std::uint32_t skyColour);

void terrain_ReleaseTextures();
void terrain_Free();
