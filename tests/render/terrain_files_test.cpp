/*
 * Writes small terrain, environment, picture and tile files, loads them, and checks the resulting
 * maps and meshes. readLevel fills the shared terrain_Definition and env_Settings; terrain_Init
 * then builds heights, surfaces and tiles from them, so it has to come second. The mesh tests work
 * on a byte stream instead: it is attached first, and its cells and strips are then decoded
 * through state kept by the lod functions. Because these globals outlive a test, both fixtures
 * release them in TearDown.
 */
#include "core/files/def_reader.h"
#include "render/terrain/lod_stream.h"
#include "render/terrain/terrain_loader.h"
#include "sample/content/maps.h"
#include "sample/formats/pcx.h"
#include "sample/formats/terrain.h"
#include "tests/support/bytes.h"
#include "tests/support/game_files.h"
#include "world/env_settings.h"
#include "world/game_settings.h"
#include "world/session.h"
#include "world/terrain/terrain_maps.h"
#include "world/terrain/terrain_query.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// readLevel puts these keys in front of whatever a test adds, so a test spells out just the keys
// it is about.
const std::string kEssentials = "polytrn_colormap c.tga\npolytrn_detailmap d.tga\npolytrn_polydata p.cpt\n";
const std::string kFourSectors = "polytrn_sectorcount 2\npolytrn_sectors 1 3\npolytrn_sectors 2 4\n";

void readLevel(const std::string& terrainKeys, const std::string& environmentKeys = "\n")
{
    writePackedText("map.trn", kEssentials + terrainKeys);
    writePackedText("sky.env", environmentKeys);
    // The environment is stored as sky.env but asked for as sky.xyz, so this also relies on the
    // reader replacing the extension.
    terrain_ReadDefinition("map", "sky.xyz");
}

class TerrainFiles : public testing::Test {
    void TearDown() override
    {
        terrain_Free();
        env_SetDefaults();
        net_Session = {};
    }
};

TEST_F(TerrainFiles, TheSectorMapRepeatsOrRunsOn)
{
    const auto& sectors = terrain_Definition.sectors;
    readLevel(kFourSectors);
    // The first index is the row. Without wrapping, the last row and column run on to the map's
    // edge: column 14 of row 0 repeats column 1, which holds 3.
    EXPECT_EQ(sectors[0][14], 3);
    EXPECT_EQ(sectors[14][0], 2);
    EXPECT_EQ(sectors[14][14], 4);

    readLevel(kFourSectors + "polytrn_wrapx 1\n", "POLYTRN_WRAPY 1\n");
    // With wrapping the indices are taken modulo the sector count of 2, so 14 lands on 0 and 15 on
    // 1. The second wrap key shows that the environment file may hold terrain keys too, in
    // capitals.
    EXPECT_EQ(sectors[14][14], 1);
    EXPECT_EQ(sectors[15][14], 2);

    readLevel("polytrn_sectorcount 4\npolytrn_sectors 1 2 3 4\npolytrn_sectors 2\n");
    EXPECT_EQ(sectors[1][3], 0) << "a short line";
    readLevel("polytrn_wrapx 1\n");
    EXPECT_EQ(sectors[3][3], 0) << "no lines at all";
}

TEST_F(TerrainFiles, FoliageBlocksHideOtherKeys)
{
    std::string blocks = "foliage\ngraphic fern.3di\nmatch 3 7 9 12 15\npolytrn_scale 5\nend\n";
    // Together with the block above this makes five, one more than the definition takes. The fifth
    // opens but its end goes unrecognised, so the detail density key after it is swallowed and the
    // default of 128 stays.
    for (int i = 0; i < 4; ++i)
        blocks += "foliage\nend\n";
    readLevel(blocks + "polytrn_detaildensity 1\n");
    EXPECT_EQ(terrain_Definition.foliage[0].model, "fern.3di");
    // The line lists five values; the fifth, 15, is dropped.
    EXPECT_EQ(terrain_Definition.foliage[0].match, (std::array<std::uint8_t, 4>{3, 7, 9, 12}));
    // The scale of 5 stood inside a foliage block, so it did not reach the terrain's own setting.
    EXPECT_EQ(terrain_Definition.heightScale, 128);
    EXPECT_EQ(terrain_Definition.detailDensity, 128) << "nothing closes a fifth block";
}

TEST_F(TerrainFiles, TheEnvironmentFileHasTheLastWord)
{
    readLevel(
        "fog_level 300\nwater_height 7\nsun_rgb 1 2 3\n",
        "fog_level 400\nterrain_rgb 255 128 0\nSKY_MAP1 storm.tga\nsky_speed 3\nstar_3di a_very_long_model_name.3di\n");
    EXPECT_EQ(env_Settings.fogDistance, fixed_FromUnits(400));
    // The key counts half units: 7 becomes 3.5, which is 0x38000 in 16.16 fixed point.
    EXPECT_EQ(env_Settings.waterHeight, 0x38000);
    EXPECT_EQ(env_Settings.sunColour, 0x010203u);
    // Per channel, 255 turns into 0x80 and 128 into 0xFF. Zero has no reciprocal and gets 0x80 as
    // well.
    EXPECT_EQ(env_Settings.terrainColourReciprocal, 0x80FF80u);
    EXPECT_EQ(env_Settings.skyMap1, "storm.pcx");
    EXPECT_EQ(env_Settings.skySpeed, 3072);
    // Names are cut to 15 characters.
    EXPECT_EQ(env_Settings.starModel, "a_very_long_mod");

    // The flag marks the rest of the argument as a water height, here 5 units, which replaces the
    // 3.5 read from the files.
    terrain_Init(kWaterHeightOverride | 0x50000, false);
    EXPECT_TRUE(terrain_Settings.dark);
    EXPECT_EQ(env_Settings.waterHeight, 0x50000);
}

TEST_F(TerrainFiles, TheDepthMapIsSmoothedAwayFromTheEdgesOfItsQuadrants)
{
    Bytes depths(600 * kTerrainMapSize); // Too short, so the rest is level.
    // Columns 1 and 505 lie close to the edge of a quadrant and keep their raw value, while column
    // 100 is well inside one and gets smoothed.
    for (int column : {1, 100, 505})
        depths[terrain_SampleIndex(50, column)] = std::byte(160);
    writeFile("depth.raw", depths);
    readLevel(kFourSectors + "polytrn_depthmap depth.raw\npolytrn_scale 256\n");
    terrain_Init(0, false);

    const auto height = [](int column) {
        // Rows run toward negative y, so row 50 is found at y = -50.
        return fixed_ToFloat(terrain_GetSampleHeight(fixed_FromUnits(column), -50 << 16));
    };
    EXPECT_EQ(height(1), 160);
    // Smoothing weighs a sample by 4/16 and its direct neighbours by 2/16. Column 2 is zero itself
    // and takes 160 * 2/16 = 20 from column 1; column 100 keeps 160 * 4/16 = 40.
    EXPECT_EQ(height(2), 20);
    EXPECT_EQ(height(100), 40);
    EXPECT_EQ(height(505), 160);
    // Unlike column 2, this neighbour is left unsmoothed, so nothing spills over from 505.
    EXPECT_EQ(height(504), 0);
    EXPECT_EQ(terrain_Maps.pyramid.back().high, 255) << "saturates";
}

TEST_F(TerrainFiles, ASurfaceMapOfTheWrongSizeCountsAsMissing)
{
    for (const auto& [width, height, expected] : {std::tuple{64, 64, SurfaceType::Snow},
                                                  {64, 8, SurfaceType::Dirt},
                                                  {100, 100, SurfaceType::Dirt},
                                                  {2048, 2048, SurfaceType::Dirt}}) {
        sample::IndexedPicture picture(width, height);
        // The whole picture is snow, so where the surface is sampled below does not matter; Dirt
        // can only mean that the picture was turned down.
        std::ranges::fill(picture.indices, std::uint8_t(SurfaceType::Snow));
        writeFile("surface.pcx", sample::writePcx(picture));
        readLevel(kFourSectors + "polytrn_charmap surface.pcx\n");
        terrain_Init(0, false);
        EXPECT_EQ(terrain_GetSurfaceType(fixed_FromUnits(1000), fixed_FromUnits(-1000)), expected) << width;
    }
}

TEST_F(TerrainFiles, TheMissionsTilesComeBeforeTheMapsUnlessTheyAreDamaged)
{
    const Bytes header = bytesOf("0lit") + hex("01000000 1C000000 00000000");
    // The twelve bytes after the header are one record: x and y as little-endian fixed point, then
    // the tile number, the flags and two bytes of padding.
    writeFile("map.til", header + hex("00001000 0000F0FF 07 05 0000"));
    net_Session.hosting = true;
    game_Settings.missionFile = "raid.bms";
    const struct {
        Bytes missionTiles;
        int tile;
    } cases[] = {
        {header + hex("00001000 0000F0FF 09 05 0000"), 9},
        {header + hex("00001000"), 7},
        {bytesOf("1lit") + Bytes(24), 7},
    };
    for (const auto& [missionTiles, tile] : cases) {
        writeFile("raid.til", missionTiles);
        readLevel(kFourSectors + "polytrn_tileinfo map\n");
        terrain_Init(0, false);
        ASSERT_EQ(terrain_GetTiles().size(), 1u);
        EXPECT_EQ(terrain_GetTiles()[0],
                  (TileRecord{kTileSize, -kTileSize, std::uint8_t(tile), {TileFlag::MirrorX, TileFlag::Transpose}}));
    }
}

TEST_F(TerrainFiles, TilesReachAClientInChunks)
{
    std::vector<TileRecord> laid;
    for (int i = 0; i < 30; ++i)
        laid.push_back({i * kTileSize, -i, std::uint8_t(i), TileFlag::MirrorY});
    ASSERT_TRUE(terrain_ReadTileFile(sample::writeTileFile(laid)));

    std::vector<Bytes> chunks;
    std::int16_t cursor = 0;
    for (bool done = false; !done;) {
        // A chunk starts with four bytes, the first index and the record count. The opening one
        // has -1 as its index and carries the 16-byte file header too: 4 + 16 + 15 * 12 = 200
        // fills the buffer exactly. The other 15 records take 4 + 180 = 184.
        Bytes& chunk = chunks.emplace_back(200);
        std::size_t size = 0;
        done = terrain_WriteMpTileData(chunk, cursor, size);
        chunk.resize(size);
    }
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(Bytes(chunks[0].begin(), chunks[0].begin() + 12), hex("FFFF 0F00") + bytesOf("0lit") + hex("1E000000"));
    EXPECT_EQ(chunks[1].size(), 184u);

    terrain_FreeTiles();
    EXPECT_FALSE(terrain_ReadMpTileData(chunks[1])) << "before the first chunk";
    // The second chunk is delivered twice. A repeat is accepted and overwrites the same records,
    // as the comparison at the end confirms.
    for (int chunk : {0, 1, 1})
        EXPECT_TRUE(terrain_ReadMpTileData(chunks[chunk]));
    // In turn: 31 records where 30 were announced, two records without data, a first index of -2,
    // and two records with a single byte. A refused chunk must leave the tiles already received
    // unchanged.
    for (const Bytes& bad :
         {hex("0000 1F00") + Bytes(372), hex("0500 0200"), hex("FEFF 0100") + Bytes(36), hex("0000 0200 00")})
        EXPECT_FALSE(terrain_ReadMpTileData(bad));
    EXPECT_TRUE(std::ranges::equal(terrain_GetTiles(), laid));
}

// One level with one cell: three vertices of 4-bit offsets, and one list of three indices in runs of two.
Bytes tinyStream(std::string_view cellHeader = "00 00 30 00 40 01 02", std::string_view lastRun = "82 00 00")
{
    return bytesOf("CPT0") + hex("0000 0100") + Bytes(152) + hex(cellHeader) + hex("00 08 52 0000") +
           hex("0300 0300 0100") + hex(lastRun);
}

class LodStream : public testing::Test {
protected:
    void SetUp() override { lod_Init(kTerrainMapSize, kSmallestLodCell, heights, "none"); }
    void TearDown() override { lod_Free(); }

    // lod_Init does not take a snapshot of these: a height written after SetUp still shows up in
    // decoded vertices. The vector must therefore live until lod_Free.
    std::vector<std::uint16_t> heights = std::vector<std::uint16_t>(kTerrainSampleCount);
};

TEST_F(LodStream, AHandMadeCellDecodes)
{
    heights[terrain_SampleIndex(5, 2)] = 640;
    const Bytes stream = tinyStream();
    ASSERT_TRUE(lod_AttachStream(stream));
    EXPECT_FALSE(lod_LevelPresent(1));

    std::array<TerrainVertex, 3> vertices;
    ASSERT_EQ(lod_DecodeCellVertices(0, 0, vertices), 3);
    EXPECT_EQ(vertices[1].column, 8);
    EXPECT_EQ(vertices[2].row, 5);
    // Stored heights are in 1/256 units, so 640 reads as 2.5. Decoding the same vertices for
    // kFlatCell ignores the height map.
    EXPECT_EQ(vertices[2].height, 2.5f);
    lod_DecodeCellVertices(0, kFlatCell, vertices);
    EXPECT_EQ(vertices[2].height, 0);

    std::array<std::uint16_t, 3> indices;
    // This also sets the position from which lod_ReadStrip goes on reading, so it has to come
    // before the strips are read.
    ASSERT_EQ(lod_BeginCellStrips(0, 0), 1);
    EXPECT_EQ(lod_ReadStrip(indices).indexCount, 3);
    EXPECT_EQ(indices, (std::array<std::uint16_t, 3>{0, 1, 2}));
}

TEST_F(LodStream, DamagedStreamsLeaveNoLevel)
{
    const struct {
        const char* why;
        Bytes stream;
    } cases[] = {
        {"empty", {}},
        {"no POLY chunk", Bytes(400)},
        {"run length 0", tinyStream("00 00 30 00 40 01 00")},
        {"more strips than there are", tinyStream("00 00 30 00 40 08 02")},
        {"index beyond the vertices", tinyStream("00 00 30 00 40 01 02", "C2 00 00")},
    };
    for (const auto& [why, stream] : cases) {
        EXPECT_FALSE(lod_AttachStream(stream)) << why;
        // A failed attach must not leave a half-accepted level behind.
        EXPECT_FALSE(lod_LevelPresent(0)) << why;
    }
}

// A mesh has no holes or overlaps when its triangles face one way and add up to the cell, and meets every neighbour
// when its unshared edges are the 4-unit pieces of the border.
TEST_F(LodStream, EverySampleMeshCoversItsCellAndFitsItsNeighbours)
{
    const Bytes stream = sample::writeLodStream();
    ASSERT_TRUE(lod_AttachStream(stream));
    for (int level = 0; level < 5; ++level) {
        EXPECT_LE(lod_GetMaxVertices(level), level < 2 ? 5461 : 1524);
        std::vector<TerrainVertex> vertices(lod_GetMaxVertices(level));
        std::vector<std::uint16_t> indices(lod_GetMaxIndices(level));
        lod_DecodeCellVertices(level, 0, vertices);
        ASSERT_EQ(lod_BeginCellStrips(level, 0), kStripsPerCell);
        for (int strip = 0; strip < kStripsPerCell; ++strip) {
            // Area and edges start afresh for each strip, because one strip by itself is a
            // complete mesh of the cell.
            double area = 0;
            std::map<std::pair<int, int>, int> edgeUses;
            for (int i = 0, count = lod_ReadStrip(indices).indexCount; i < count; i += 3) {
                const TerrainVertex &a = vertices[indices[i]], &b = vertices[indices[i + 1]],
                                    &c = vertices[indices[i + 2]];
                // Twice the signed area. A triangle facing the other way comes out negative and a
                // degenerate one zero, and both fail the assertion below.
                const double doubled =
                    (b.row - a.row) * (c.column - a.column) - (b.column - a.column) * (c.row - a.row);
                ASSERT_GT(doubled, 0);
                area += doubled / 2;
                // Two triangles sharing an edge walk it in opposite directions; sorting its ends
                // gives both the same key, so an inner edge counts 2 and a border edge 1.
                for (int corner = 0; corner < 3; ++corner)
                    ++edgeUses[std::minmax<int>({indices[i + corner], indices[i + (corner + 1) % 3]})];
            }
            EXPECT_EQ(area, cell_Size(level) * cell_Size(level));
            // The border is four sides long and cut into pieces of 4, so there are as many pieces
            // as the cell is wide: a width of 64 gives 256 / 4 = 64.
            EXPECT_EQ(std::ranges::count_if(edgeUses, [](const auto& edge) { return edge.second == 1; }),
                      cell_Size(level));
        }
    }
}

TEST_F(TerrainFiles, TheSampleMapsLoadAsTheirAuthorsWereTold)
{
    useSampleData();
    net_Session.hosting = true;
    const struct {
        const sample::Landscape& map;
        std::vector<sample::Place> places;
    } cases[] = {
        {sample::island::map(),
         {sample::island::kLanding, sample::island::kCamp, sample::island::kVillage, sample::island::kHarbour,
          sample::island::kOutpost, sample::island::kLookout}},
        {sample::highland::map(),
         {sample::highland::kBlueBase, sample::highland::kRedBase, sample::highland::kHill, sample::highland::kFarm,
          sample::highland::kLakeside, sample::highland::kAirfield}},
    };
    for (const auto& [map, places] : cases) {
        terrain_ReadDefinition(map.name(), sample::kDayEnvironment);
        terrain_Init(0, false);
        terrain_LoadTileSurfaces();
        EXPECT_EQ(fixed_ToFloat(env_Settings.waterHeight), map.waterHeight());
        EXPECT_EQ(terrain_GetSurfaceType(fixed_FromUnits(408), fixed_FromUnits(-552)), SurfaceType::PackedDirt);
        const FixedVec3 hillside = map.groundAt(333.3f, -777.7f);
        EXPECT_NEAR(terrain_GetHeight(hillside.x, hillside.y), hillside.z, kFixedOne / 100);
        for (const sample::Place& place : places) {
            const float rim = place.radius;
            // The centre and four points on the rim are compared with the heights the place itself
            // reports, within a fiftieth of a unit.
            for (FixedVec3 spot :
                 {place.at(), place.at(rim, 0), place.at(-rim, 0), place.at(0, rim), place.at(0, -rim)})
                EXPECT_NEAR(terrain_GetHeight(spot.x, spot.y), spot.z, kFixedOne / 50) << place.x << " " << place.y;
        }
    }
}

} // namespace
