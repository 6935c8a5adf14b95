#pragma once

// Turns the files that a terrain definition names into the level's maps, textures and materials.

#include <cstdint>
#include <string_view>

struct DefTokens;
struct TerrainDef;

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
