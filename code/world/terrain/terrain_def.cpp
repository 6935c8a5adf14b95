/*
 * Builds the terrain definition from text files, one line at a time, and turns the player's detail
 * choices into drawing settings. The file reader calls terrain_DefinitionKey for the lines, which
 * go to the layout keys or, between "foliage" and "end", to the current plant layer. Since a line
 * arrives alone, the position within the blocks is kept in a file-wide state that is cleared
 * together with the definition. After reading, the mission's tile strip is put in, the result is
 * checked, and the sector map is filled out to its full size.
 */
#include "world/terrain/terrain_def.h"

#include "core/base/errors.h"
#include "core/files/def_reader.h"
#include "core/settings/config.h"
#include "models/model_cache.h"
#include "world/env_settings.h"
#include "world/mission_header.h"

#include <algorithm>

TerrainDef terrain_Definition;
TerrainSettings terrain_Settings;

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000;

struct ReaderState {
    // Doubles as the index of the layer being filled, since layers are filled in file order.
    std::size_t completeFoliageBlocks = 0;
    bool inFoliageBlock = false;
};

ReaderState reader;

// Pairs a key with the member that takes its file name, so a further plain file key needs just a
// new row.
constexpr struct {
    std::string_view key;
    TerrainFileName TerrainDef::*field;
} kFileKeys[] = {
    {"polytrn_depthmap", &TerrainDef::depthMap},     //
    {"polytrn_colormap", &TerrainDef::colourMap},    //
    {"polytrn_detailmap", &TerrainDef::detailMap},   //
    {"polytrn_charmap", &TerrainDef::surfaceMap},    //
    {"polytrn_polydata", &TerrainDef::polyData},     //
    {"polytrn_foliagemap", &TerrainDef::foliageMap}, //
    {"polytrn_tileinfo", &TerrainDef::tileInfo},
};

// In the order of QuadrantLocks, because the position here is used as the index there.
constexpr std::string_view kLockKeys[] = {"lock_topleft", "lock_topright", "lock_bottomleft", "lock_bottomright"};

void readFoliageKey(const DefTokens& tokens, FoliageDef& foliage)
{
    if (tokens.is(0, "graphic")) {
        foliage.model = tokens[1];
    } else if (tokens.is(0, "stampdown_file")) {
        foliage.stampDownFile = tokens[1];
    } else if (tokens.is(0, "stampdown_color")) {
        foliage.stampDownColour = tokens.asInt(1);
    } else if (tokens.is(0, "stampdown_radius")) {
        foliage.stampDownRadius = fixed_FromFloat(tokens.asFloat(1));
    } else if (tokens.is(0, "color_lower")) {
        foliage.lowerColour = FoliageColourMode(tokens.asInt(1));
    } else if (tokens.is(0, "color_upper")) {
        foliage.upperColour = FoliageColourMode(tokens.asInt(1));
    } else if (tokens.is(0, "match")) {
        // Token 0 is the key itself, so "match 3 7" has a count of 3 and fills the first two
        // values. The others keep their 0.
        for (int i = 0; i < std::ssize(foliage.match) && i + 1 < tokens.count; ++i)
            foliage.match[i] = std::uint8_t(tokens.asInt(i + 1));
    } else if (tokens.is(0, "end")) {
        reader.inFoliageBlock = false;
        // Moves on to the next layer; the count must not rise before the block's last key is
        // stored.
        ++reader.completeFoliageBlocks;
    }
}

void readSectorLine(const DefTokens& tokens, TerrainDef& definition)
{
    // Counted even when the line is then dropped, so that checkDefinition can tell that there were
    // too many: a 17th line is not stored but leaves the count at 17.
    const int line = definition.sectorLines++;
    if (line >= kSectorMapSize)
        return;
    // Uses the sector count read so far, so "polytrn_sectorcount" has to stand above the sector
    // lines. With the count still 0 no column is stored.
    for (int column = 0; column < std::min(definition.sectorsPerLine, kSectorMapSize); ++column)
        definition.sectors[line][column] = tokens.asInt(column + 1);
}

void readLayoutKey(const DefTokens& tokens, TerrainDef& definition)
{
    for (const auto& [key, field] : kFileKeys) {
        if (tokens.is(0, key))
            definition.*field = tokens[1];
    }
    for (std::size_t quadrant = 0; quadrant < definition.locks.size(); ++quadrant) {
        if (tokens.is(0, kLockKeys[quadrant]))
            definition.locks[quadrant] = {tokens.asInt(1) != 0, tokens.asInt(2) != 0};
    }

    if (tokens.is(0, "polytrn_tilestrip")) {
        definition.tileStrip = tokens[1];
        // The surface table goes by the strip's name with another extension, so the two are set
        // together here and for the mission's strip.
        definition.tileSurfaces = str_SetExtension(definition.tileStrip, "TSD");
    } else if (tokens.is(0, "polytrn_wrapx")) {
        definition.wrapX = tokens.asInt(1) != 0;
    } else if (tokens.is(0, "polytrn_wrapy")) {
        definition.wrapY = tokens.asInt(1) != 0;
    } else if (tokens.is(0, "polytrn_detaildensity")) {
        definition.detailDensity = tokens.asInt(1);
    } else if (tokens.is(0, "polytrn_sectorcount")) {
        definition.sectorsPerLine = tokens.asInt(1);
    } else if (tokens.is(0, "polytrn_sectors")) {
        readSectorLine(tokens, definition);
    } else if (tokens.is(0, "polytrn_origin")) {
        definition.originX = tokens.asInt(1);
        definition.originY = tokens.asInt(2);
    } else if (tokens.is(0, "polytrn_scale")) {
        definition.heightScale = tokens.asInt(1);
    } else if (tokens.is(0, "foliage")) {
        reader.inFoliageBlock = true;
    }
}

// Clearing the lowest set bit leaves 0 for a power of two: 8 & 7 is 0, but 12 & 11 is 8. Such a
// count up to 16 divides the map evenly, so a wrapped pattern also continues without a break from
// sector 15 to sector 0.
bool isPowerOfTwoOrZero(std::int32_t value)
{
    return value >= 0 && (value & (value - 1)) == 0;
}

void checkDefinition(const TerrainDef& definition)
{
    // The messages are tried in this order. Counts of 0 pass, so a terrain without a sector map is
    // accepted.
    const struct {
        bool failed;
        std::string_view message;
    } checks[] = {
        {definition.colourMap.empty(), "!Polytrn Color Map not specified"},
        {definition.detailMap.empty(), "!Polytrn Detail Map not specified"},
        {definition.polyData.empty(), "!Polytrn PolyData not specified"},
        {definition.sectorLines > kSectorMapSize, "!Polytrn Sectors exceed 16 lines"},
        {definition.sectorsPerLine > kSectorMapSize, "!Polytrn Sector Count exceeds 16"},
        {!isPowerOfTwoOrZero(definition.sectorLines), "!Polytrn Sector linecount not power of 2"},
        {!isPowerOfTwoOrZero(definition.sectorsPerLine), "!Polytrn Sector Count not power of 2"},
    };
    for (const auto& [failed, message] : checks) {
        if (failed)
            main_ProgramError(message);
    }
}

} // namespace

void terrain_ClearDefinition()
{
    terrain_Definition = {};
    reader = {};
}

void terrain_ReadDefinition(std::string_view terrainName, std::string_view environmentName)
{
    // Defaults and clearing come before the files, or they would wipe what was read.
    env_SetDefaults();
    terrain_ClearDefinition();
    env_ReadFiles(terrainName, environmentName, terrain_DefinitionKey);
    // Comes after the files, so that the mission's strip replaces the one that the terrain names.
    if (!mission_Header.tileStripName.empty()) {
        terrain_Definition.tileStrip = str_SetExtension(mission_Header.tileStripName, "TGA");
        terrain_Definition.tileSurfaces = str_SetExtension(mission_Header.tileStripName, "TSD");
    }
    checkDefinition(terrain_Definition);
    terrain_CheckSectorMap();
    gpm_SetLightColor(env_Settings.vertexColour);
}

int terrain_DefinitionKey(const DefTokens& tokens)
{
    if (!reader.inFoliageBlock)
        readLayoutKey(tokens, terrain_Definition);
    else if (reader.completeFoliageBlocks < kFoliageLayerCount)
        readFoliageKey(tokens, terrain_Definition.foliage[reader.completeFoliageBlocks]);
    return 0;
}

void terrain_CheckSectorMap()
{
    TerrainDef& definition = terrain_Definition;
    const int columns = definition.sectorsPerLine;
    const int lines = definition.sectorLines;
    // Without a given line and column there is nothing to copy, and the steps back below would
    // leave the array.
    if (columns <= 0 || lines <= 0)
        return;
    for (int line = 0; line < kSectorMapSize; ++line) {
        auto& sectors = definition.sectors[line];
        if (line >= lines)
            sectors = definition.sectors[line - (definition.wrapY ? lines : 1)];
        for (int column = columns; column < kSectorMapSize; ++column)
            sectors[column] = sectors[column - (definition.wrapX ? columns : 1)];
    }
}

void terrain_SetDetail(int terrainDetail, int foliage, int shadowQuality)
{
    TerrainSettings& settings = terrain_Settings;
    // Levels 0, 1 and 2 give 0.33, 0.66 and 0.99; the clamp holds higher ones at 1.0.
    settings.detailFraction = std::clamp(float(terrainDetail + 1) * 0.33f, 0.0f, 1.0f);
    settings.detailScale = settings.detailFraction * 0.75f + 0.25f;
    settings.highDetail = terrainDetail >= 2;
    settings.shadows = shadowQuality > 0;
    // Plants need their own setting as well as ground detail: level 1 draws them near, level 2
    // far.
    settings.foliageMode = FoliageMode::Off;
    if (foliage != 0 && terrainDetail == 1)
        settings.foliageMode = FoliageMode::Near;
    if (foliage != 0 && terrainDetail == 2)
        settings.foliageMode = FoliageMode::Far;
}

void terrain_SetColour(std::uint32_t colour)
{
    terrain_Settings.colour = colour | kOpaque;
    // Halves the three colour channels in one shift. The mask removes the bit that slides in from
    // the channel above: 0xFF8040 becomes 0x7FC020, then 0x7F4020.
    terrain_Settings.halfColour = ((colour >> 1) & 0x7F7F7F) | kOpaque;
}
