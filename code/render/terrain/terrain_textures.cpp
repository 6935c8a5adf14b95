/*
 * Loads the pictures that the terrain passes draw with, builds materials from them and keeps both
 * in the shared terrain_Textures. terrain_ChooseDrawPath comes first, since its choices decide how
 * the quadrants and cell materials are made. terrain_Load then begins with the colour map and goes
 * no further if that fails. The drawing code reads the struct directly, where a null stamp or
 * strip material means that there is nothing to paint. terrain_ReleaseTextures empties the struct
 * but keeps the device choices, so that a reload takes the same path.
 */
#include "render/terrain/terrain_textures.h"

#include "core/base/errors.h"
#include "core/files/file.h"
#include "core/input/command_switches.h"
#include "graphics/brelk/ghw.h"
#include "graphics/gsys.h"
#include "graphics/image_file.h"
#include "graphics/texture_cache.h"
#include "render/terrain/terrain_loader.h"
#include "world/terrain/terrain_maps.h"
#include "world/terrain/tile_data.h"

#include <algorithm>
#include <utility>

TerrainTextures terrain_Textures;

namespace {

constexpr int kStripTilePixels = 64;
constexpr float kBumpStrength = 0.03125f;
constexpr gpu::Color kWhite{1, 1, 1, 1};
constexpr std::string_view kQuadrantNames[] = {"Colormap0", "Colormap1", "Colormap2", "Colormap3"};
// The index is the stamp number of a TerrainMark. An empty name leaves that stamp's material null,
// and paintMarks passes over such marks.
constexpr std::string_view kStampFiles[kMarkStampCount] = {"trscrch1.tga", "trscrch2.tga", "trscrch3.tga", "",
                                                           "qburn01.tga"};
constexpr MaterialCode kLitTexture = COLOR_TEXTURExITERATED | ASRC_ITERATED;
constexpr TextureFlags kPointSampled{TextureFlag::Clamp, TextureFlag::PointFilter, TextureFlag::NeedsAlpha};

GImage* mapIcon = nullptr;

std::uint32_t premultiplied(std::uint32_t pixel)
{
    // Scales red and blue in one multiplication and green in another, so that the products have
    // room between the channels. The shift divides by 256, not 255, and rounds down: 0x80FF0000
    // gives 0x807F0000, and an opaque 0xFF channel becomes 0xFE.
    const std::uint32_t alpha = pixel >> 24;
    return (pixel & 0xFF000000) | ((pixel & 0xFF00FF) * alpha >> 8 & 0xFF00FF) |
           ((pixel & 0xFF00) * alpha >> 8 & 0xFF00);
}

void createQuadrants(std::span<const std::uint32_t> colours)
{
    TerrainTextures& textures = terrain_Textures;
    // With the light shader the quadrants hold plain colours and the texture's alpha is used in
    // drawing; otherwise the colours are already multiplied by it.
    const MaterialCode alpha = textures.lightShader ? ASRC_TEXTURExITERATED : ASRC_ITERATED;
    std::vector<std::uint32_t> pixels(kSectorSize * kSectorSize);
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
        for (int row = 0; row < kSectorSize; ++row) {
            const std::size_t first =
                terrain_SampleIndex(terrain_QuadrantRow(quadrant) + row, terrain_QuadrantColumn(quadrant));
            std::copy_n(&colours[first], kSectorSize, &pixels[std::size_t(row) * kSectorSize]);
        }
        textures.quadrants[quadrant] = Ghw.CreateTexture(kQuadrantNames[quadrant], pixels, kSectorSize, kSectorSize,
                                                         {TextureFlag::Clamp, TextureFlag::NeedsAlpha});
        textures.quadrantMaterials[quadrant] =
            Ghw.CreateMaterial(textures.quadrants[quadrant], COLOR_TEXTURExITERATED | alpha | APPLYFOG);
    }
}

bool failCritically(CriticalError kind, std::string_view detail)
{
    err_AddCritical(kind, "Polytrn", detail);
    return false;
}

bool loadColourMap(std::string_view fileName)
{
    if (!file_Exists(fileName)) {
        file_ReportDamaged(fileName, "this picture of the land is missing");
        return failCritically(CriticalError::FileNotFound, "colormap");
    }
    // Decoded and measured before the old map is freed, so a missing or unusable picture leaves
    // terrain_Maps.colours as it was.
    ImageData picture;
    if (image_LoadTGA(picture, fileName) != ImageResult::Ok || picture.width != kTerrainMapSize ||
        picture.height != kTerrainMapSize) {
        file_ReportDamaged(fileName, "this picture of the land is damaged");
        return failCritically(CriticalError::OutOfMemory, "colortga");
    }

    std::span<std::uint32_t>& colours = terrain_Maps.colours;
    terrain_FreeBlock(colours);
    colours = mem_NewArray<std::uint32_t>(kTerrainSampleCount, "PolyTrn colormap", kTerrainOwnerTag);
    if (colours.empty())
        return failCritically(CriticalError::OutOfMemory, "colormap");
    // Writes one colour for each pixel of the picture without looking at the length of the block,
    // so the size test above has to come first.
    std::ranges::transform(picture.pixels, colours.begin(), premultiplied);
    createQuadrants(terrain_Textures.lightShader ? std::span(picture.pixels) : colours);
    return true;
}

void loadDetail(std::string_view fileName)
{
    const auto load = gsys_Caps.doublesColors ? gsys_LoadTexture : gsys_LoadTextureBright;
    terrain_Textures.detail = load(fileName, 0, {});
    terrain_Textures.bump = gsys_LoadTextureBump(fileName, 0, {}, kBumpStrength);
}

// Transparent in its left half and opaque in its right.
GTexture* createClipTexture()
{
    constexpr int kSize = 4;
    std::array<std::uint32_t, kSize * kSize> pixels;
    // In each row of four, columns 0 and 1 have alpha 0 and columns 2 and 3 have 255. Point
    // sampling without mipmaps keeps that step sharp for the alpha test.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = i % kSize < kSize / 2 ? 0x00808080 : 0xFF808080;
    return Ghw.CreateTexture("PolyTrnClip", pixels, kSize, kSize, kPointSampled | TextureFlag::NoMipmaps);
}

GTexture* createPlaceholderTexture()
{
    constexpr int kSize = 128;
    std::vector<std::uint32_t> pixels(kSize * kSize);
    // Combines the parity of row and column: pixels 0 and 129 get one colour, 1 and 128 the other.
    // The checks show if a cell is drawn before a render target has replaced this texture.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (i / kSize ^ i) & 1 ? 0xFFFF40C0 : 0xFFFFC040;
    return Ghw.CreateTexture("PolyTrnTemp", pixels, kSize, kSize, {});
}

MaterialBlock detailBlock(BlendSetup blend)
{
    using enum gpu::TextureOp;
    using enum gpu::TextureArg;
    // Both stages double their product, so a detail texel of about one half leaves the ground as
    // it is. The vertex alpha passes through unchanged.
    return {.stageCount = 2,
            .blend = blend,
            .stages = {{{.alpha = {SelectArg1, Diffuse}, .color = {Modulate2x, Texture, Diffuse}},
                        {.alpha = {SelectArg1, Current}, .color = {Modulate2x, Current, Texture}}}}};
}

void createCellMaterials()
{
    constexpr MaterialCode kFogged = GMAT_OVR_CLAMPUV1 | APPLYFOG;
    constexpr MaterialCode kMultiplying = GMAT_OVR_CLAMPUV1 | kLitTexture | AFUNC_MULTIPLY;
    TerrainTextures& textures = terrain_Textures;
    GTexture* placeholder = createPlaceholderTexture();
    GTexture* detail = textures.detail;

    textures.clipped = Ghw.CreateDualMaterial(textures.quadrants[0], createClipTexture(),
                                              kFogged | ALPHATEST | COLOR_TEXTURExITERATED | ASRC_STAGETEXTURE);
    textures.multiply = Ghw.CreateMaterial(placeholder, kMultiplying);
    // Without light passes overLights and detailedAdded stay null, so those two kinds of cell
    // material may be asked for only when lightPasses is set.
    if (!textures.lightPasses) {
        textures.detailed = Ghw.CreateDualMaterial(placeholder, detail, kFogged | kLitTexture);
        return;
    }
    textures.detailed = Ghw.CreateDualMaterialFromBlock(placeholder, detail, detailBlock({}), kFogged);
    textures.detailedAdded = Ghw.CreateDualMaterialFromBlock(
        placeholder, detail, detailBlock({gpu::Blend::One, gpu::Blend::One, true}), kFogged | AFUNC_ADD);
    textures.overLights =
        textures.lightShader
            ? Ghw.CreateMaterial(placeholder, kMultiplying)
            : Ghw.CreateDualMaterial(placeholder, detail, GMAT_OVR_CLAMPUV1 | kLitTexture | AFUNC_MULTIPLYDBL);
}

void loadStamps()
{
    for (int stamp = 0; stamp < kMarkStampCount; ++stamp) {
        GTexture* texture = kStampFiles[stamp].empty() ? nullptr : gsys_LoadTexture(kStampFiles[stamp], 0, {});
        if (texture)
            terrain_Textures.stamps[stamp] =
                Ghw.CreateMaterial(texture, kIgnoreDepth | kLitTexture | AFUNC_MULTIPLYDBL);
    }
}

} // namespace

void terrain_ChooseDrawPath()
{
    // Has to run before terrain_Load and terrain_CreateTargets, which read these values; a later
    // change would not rebuild what they made. lightShader is never set without lightPasses.
    terrain_Textures.tileTextureSize = cmd_Switches.captureQuality ? 256 : 128;
    terrain_Textures.lightPasses = gsys_Caps.vertexStreams;
    terrain_Textures.lightShader = gsys_Caps.vertexStreams && gsys_Caps.pixelShaders;
}

void terrain_Load()
{
    const TerrainDef& definition = terrain_Maps.definition;
    // createCellMaterials takes quadrants[0] and the detail texture, so both of these loads come
    // before it.
    if (!loadColourMap(definition.colourMap))
        return;
    loadDetail(definition.detailMap);
    createCellMaterials();
    terrain_Textures.fullLight.fill(kWhite);
    terrain_Textures.daylight.fill(kWhite);
    loadStamps();
    terrain_ResetMarks();
    terrain_LoadTileStrip(definition.tileStrip);
    terrain_LoadTileSurfaces();
}

bool terrain_LoadTileStrip(std::string_view name)
{
    TileStrip& strip = terrain_Textures.strip;
    // Cleared first, so that a failed load leaves a null material and paintTiles draws nothing.
    strip = {};
    ImageData picture;
    if (image_LoadTGA(picture, name) != ImageResult::Ok || picture.pixels.empty())
        return false;
    GTexture* texture = Ghw.CreateTexture(name, picture.pixels, picture.width, picture.height, kPointSampled);
    strip.material = Ghw.CreateMaterial(texture, kTexturedBlended);
    // A 256 x 128 picture gives 4 tiles across, each 0.25 wide and 0.5 high. The lower limit of 1
    // matters for a picture narrower than a tile, because paintTiles divides by tilesAcross.
    strip.tilesAcross = std::max(1, picture.width / kStripTilePixels);
    strip.tileWidth = 1 / float(strip.tilesAcross);
    strip.tileHeight = 1 / float(std::max(1, picture.height / kStripTilePixels));
    strip.texelWidth = 1 / float(picture.width);
    strip.texelHeight = 1 / float(picture.height);
    return true;
}

void terrain_SetLightColours(std::uint32_t sunColour, std::uint32_t skyColour)
{
    constexpr float kSunOnLevelGround = 0.707f;
    const gpu::Color sun = gpu::Color::fromArgb(sunColour);
    const gpu::Color sky = gpu::Color::fromArgb(skyColour);
    // A sun channel of 0.6 and a sky channel of 0.3 give (0.4242 + 0.3) * 2 / 3, about 0.48. White
    // for both gives about 1.14, which is not clamped here.
    const auto light = [](float fromSun, float fromSky) { return (fromSun * kSunOnLevelGround + fromSky) * 2 / 3; };
    terrain_Textures.daylight.fill({light(sun.r, sky.r), light(sun.g, sky.g), light(sun.b, sky.b), 1});
}

void terrain_ReleaseTextures()
{
    TerrainTextures& textures = terrain_Textures;
    for (GTexture* quadrant : textures.quadrants)
        Ghw.ReleaseTexture(quadrant);
    Ghw.ReleaseTexture(textures.detail);
    Ghw.ReleaseTexture(textures.bump);
    Ghw.DestroyImage(std::exchange(mapIcon, nullptr));
    // The new value is built from the old one before it is assigned, which carries the three
    // choices over. Everything else returns to its default, so no pointer to a released texture
    // stays here.
    textures = {.tileTextureSize = textures.tileTextureSize,
                .lightPasses = textures.lightPasses,
                .lightShader = textures.lightShader};
}

void terrain_LoadMapIcon()
{
    constexpr int kFrameHeight = 12;
    ImageData picture;
    if (image_LoadPCX(picture, "p7mapicn.pcx") != ImageResult::Ok)
        return;
    // The lowest byte becomes the alpha of a white pixel: 0xFF404040 turns into 0x40FFFFFF. The
    // material takes its colour from the vertex, so the picture supplies nothing but the shape.
    for (std::uint32_t& pixel : picture.pixels)
        pixel = pixel << 24 | 0xFFFFFF;
    if (!mapIcon)
        mapIcon = Ghw.CreateImage();
    mapIcon->InitFrames(picture.pixels, picture.width, picture.height, kFrameHeight,
                        COLOR_ITERATED | ASRC_TEXTURE | AFUNC_BLEND, TextureFlag::NeedsFullColor);
}
