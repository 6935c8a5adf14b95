/*
 * Stores a picture as a grid of equally sized textures, each with its own material, and draws it
 * as quads that meet edge to edge. Building first fixes the tile size and column count, then
 * appends tiles row by row, so a tile's index alone gives its place in the picture. Loading copies
 * pixels into the tiles by that place. Drawing picks one row of tiles and a range of texel rows in
 * it, then walks along the row from left to right. Releasing empties the image, and both building
 * and destruction go through it.
 */
#include "graphics/brelk/image.h"

#include "core/base/format.h"
#include "graphics/brelk/clip2d.h"
#include "graphics/brelk/front_end.h"
#include "graphics/brelk/ghw.h"
#include "graphics/brelk/texture.h"

#include <algorithm>
#include <bit>

namespace {

// Division rounded up, for a length of at least 1: 300 pixels over 256-pixel tiles give 299 / 256
// + 1 = 2, and exactly 256 give 1.
int tilesAcross(int length, int tileLength)
{
    return (length - 1) / tileLength + 1;
}

// The rest of the tile is transparent black.
std::vector<std::uint32_t> cutTile(std::span<const std::uint32_t> pixels, int imageWidth, GhwPoint origin, GhwSize used,
                                   GhwSize tile)
{
    // The vector starts zeroed, so only the used rows and columns need copying.
    std::vector<std::uint32_t> texels(std::size_t(tile.width) * tile.height);
    for (int y = 0; y < used.height; ++y)
        std::copy_n(&pixels[std::size_t(origin.y + y) * imageWidth + origin.x], used.width, &texels[y * tile.width]);
    return texels;
}

// A new texture is transparent black, so a tile that is used as it stands takes its part of the picture straight
// from the picture's rows. One that is reduced or has smaller levels is made from a copy of the whole tile.
void loadTile(GTexture& texture, std::span<const std::uint32_t> pixels, int imageWidth, GhwPoint origin, GhwSize used,
              GhwSize tile)
{
    // The span begins at the tile's first pixel but keeps the picture's row length, so successive
    // rows of the tile lie imageWidth apart.
    const std::span<const std::uint32_t> corner = pixels.subspan(std::size_t(origin.y) * imageWidth + origin.x);
    if (!texture.LoadPixelsArea(corner, imageWidth, {0, 0, used.width, used.height}))
        texture.LoadPixels(cutTile(pixels, imageWidth, origin, used, tile));
}

// Clipping may add corners, so the array has room for them after the original three. A triangle
// wholly cut away yields no corners and draws nothing.
void drawClippedTriangle(const GhwScreenVertex& a, const GhwScreenVertex& b, const GhwScreenVertex& c)
{
    std::array<GhwScreenVertex, 3 + kMaxClippedCorners> vertices{a, b, c};
    std::array<std::uint16_t, kMaxClippedCorners> fan;
    int vertexCount = 3;
    const int corners = brelk_ClipPolygon(vertices, vertexCount, {0, 1, 2}, fan);
    if (corners > 0) {
        Ghw.DrawIndexedPrimitives(gpu::Primitive::TriangleFan, std::span(vertices).first(vertexCount),
                                  std::span(fan).first(corners));
    }
}

} // namespace

GhwSize GImage::ChooseTileSize(GhwSize image)
{
    // Rounding up follows the clamp, so the side stays within a limit that is itself a power of
    // two. With a limit of 256, a length of 300 is clamped to 256, and 100 becomes 128.
    const auto side = [](int length, int limit) { return int(std::bit_ceil(unsigned(std::clamp(length, 1, limit)))); };
    const GhwSize limit = GTexture::MaxSize();
    return {side(image.width, limit.width), side(image.height, limit.height)};
}

GhwResult GImage::BuildTiles(std::span<const std::uint32_t> pixels, int width, int height, MaterialCode code,
                             TextureFlags flags)
{
    // Negative sides count as 0 here, since converting them directly to size_t would make them
    // huge. They pass this test and are refused by BuildEmptyTiles. Each side is widened before
    // multiplying so that the product does not overflow an int.
    if (pixels.size() < std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0))) {
        ReleaseTiles();
        return GhwResult::Failed;
    }
    if (const GhwResult result = BuildEmptyTiles(width, height, code, flags); result != GhwResult::Ok)
        return result;
    for (std::size_t index = 0; index < tiles.size(); ++index) {
        const Tile& tile = tiles[index];
        loadTile(*tile.texture, pixels, width, OriginOf(index), tile.used, tileSize);
    }
    return GhwResult::Ok;
}

GhwResult GImage::BuildEmptyTiles(int width, int height, MaterialCode code, TextureFlags flags)
{
    // Releasing before any check means that each failure below leaves the image empty, not holding
    // the previous picture.
    ReleaseTiles();
    if (width <= 0 || height <= 0)
        return GhwResult::Failed;
    tileSize = ChooseTileSize({width, height});
    columns = tilesAcross(width, tileSize.width);
    // A 600 by 300 picture in 256 by 256 tiles needs 3 columns and 2 rows, 6 tiles in all.
    if (columns * tilesAcross(height, tileSize.height) > kMaxTiles)
        return GhwResult::Failed;

    size = {width, height};
    for (int y = 0; y < height; y += tileSize.height) {
        for (int x = 0; x < width; x += tileSize.width) {
            // Tiles in the last column and row may be partly used: at width 600 the third column
            // uses 600 - 512 = 88 texels.
            const GhwSize used{std::min(width - x, tileSize.width), std::min(height - y, tileSize.height)};
            GTexture* texture = Ghw.CreateTexture(str_Format("GIMG:%08X:%ld", serial(), tiles.size()), {},
                                                  tileSize.width, tileSize.height, flags | TextureFlag::Clamp);
            tiles.push_back({used, texture, Ghw.CreateMaterial(texture, code)});
        }
    }
    return GhwResult::Ok;
}

GhwResult GImage::LoadRows(int top, std::span<const std::uint32_t> pixels)
{
    // The isBuilt test also guards the division, because an empty image has width 0. Pixels beyond
    // the last whole row are ignored.
    const int rows = isBuilt() ? int(pixels.size() / std::size_t(size.width)) : 0;
    if (rows == 0 || top < 0 || top + rows > size.height)
        return GhwResult::Failed;
    for (std::size_t index = 0; index < tiles.size(); ++index) {
        const Tile& tile = tiles[index];
        const GhwPoint origin = OriginOf(index);
        // The part of the band that falls in this tile, in picture rows. With 256-row tiles, a
        // band of rows 200 to 300 puts 200 to 256 in the first row of tiles and 256 to 300 in rows
        // 0 to 44 of the second.
        const int first = std::max(top, origin.y);
        const int end = std::min(top + rows, origin.y + tile.used.height);
        if (first >= end)
            continue;
        const auto corner = pixels.subspan(std::size_t(first - top) * size.width + origin.x);
        // A refusal ends the loop at once, and tiles already written keep their new rows.
        if (!tile.texture ||
            !tile.texture->LoadPixelsArea(corner, size.width, {0, first - origin.y, tile.used.width, end - origin.y}))
            return GhwResult::Failed;
    }
    return GhwResult::Ok;
}

GhwResult GImage::InitFrames(std::span<const std::uint32_t> pixels, int width, int height, int frameHeight,
                             MaterialCode code, TextureFlags flags)
{
    const GhwResult result = BuildTiles(pixels, width, height, code, flags);
    // Set after building, because BuildTiles releases the old tiles and that resets frameRows to
    // 0.
    frameRows = frameHeight;
    return result;
}

GhwPoint GImage::OriginOf(std::size_t tile) const
{
    // With 3 columns of 256 by 256 tiles, tile 4 is in column 1 of row 1, so its origin is (256,
    // 256).
    return {int(tile) % columns * tileSize.width, int(tile) / columns * tileSize.height};
}

void GImage::ReleaseTiles()
{
    // Each material goes before the texture it was made from.
    for (const Tile& tile : tiles) {
        Ghw.ReleaseMaterial(tile.material);
        Ghw.ReleaseTexture(tile.texture);
    }
    tiles.clear();
    size = {};
    frameRows = 0;
}

void GImage::DestroyAll()
{
    // A later destructor or rebuild finds the tile list empty, so nothing is released twice.
    ForEach<GImage>([](GImage& image) { image.ReleaseTiles(); });
}

std::optional<GImage::Band> GImage::BandOfFrame(int frame) const
{
    // Computed in 64 bits so that a large frame number fails the range test instead of
    // overflowing.
    const std::int64_t top = std::int64_t(frameRows) * frame;
    if (frameRows < 0 || top < 0 || top + frameRows > size.height)
        return std::nullopt;
    // A band covers a single row of tiles, so a frame has to lie wholly within one. With 64-row
    // frames and 256-row tiles, frame 5 starts at 320, which is row 1 of the tiles, texel rows 64
    // to 128.
    const int topInTile = int(top) % tileSize.height;
    return Band{Row(int(top) / tileSize.height), topInTile, topInTile + frameRows};
}

// Pixel centres lie on whole numbers, so half a texel forward puts each texel on one.
GhwRectF GImage::TextureRect(const Tile& tile, const Band& band) const
{
    // Divides by the full tile side, while the rectangle ends at the used part, so an 88-texel
    // column in a 256-texel tile runs from 0.5 / 256 to 88.5 / 256.
    const auto u = [this](int column) { return (float(column) + 0.5f) / float(tileSize.width); };
    const auto v = [this](int row) { return (float(row) + 0.5f) / float(tileSize.height); };
    return {u(0), v(band.top), u(tile.used.width), v(band.bottom)};
}

void GImage::DrawBand(const Band& band, const GhwRect& rect, float top, float bottom) const
{
    const float stretch = float(rect.width()) / float(size.width);
    float x = float(rect.x1);
    for (const Tile& tile : band.tiles) {
        // This edge becomes the next quad's left edge unchanged, so neighbours share exactly the
        // same coordinate. A 600-wide picture in a 300-wide rectangle has stretch 0.5, and its
        // tiles take 128, 128 and 44.
        const float nextX = x + float(tile.used.width) * stretch;
        Ghw.SetMaterial(tile.material);
        Ghw.DrawQuad(TextureRect(tile, band), {x, top, nextX, bottom});
        x = nextX;
    }
}

GhwResult GImage::DrawStretched(const GhwRect& rect, std::uint32_t color) const
{
    if (!isBuilt())
        return GhwResult::Failed;
    Ghw.SetDrawColor(color);
    const float stretch = float(rect.height()) / float(size.height);
    float y = float(rect.y1);
    for (int row = 0; row < int(tiles.size()) / columns; ++row) {
        // Tiles in one row share a used height, so the first speaks for all of them.
        const Band band{Row(row), 0, Row(row).front().used.height};
        const float nextY = y + float(band.bottom) * stretch;
        DrawBand(band, rect, y, nextY);
        y = nextY;
    }
    return GhwResult::Ok;
}

GhwResult GImage::DrawFrame(const GhwRect& rect, std::uint32_t color, int frame) const
{
    if (!isBuilt())
        return GhwResult::Failed;
    // The colour is set before the frame is checked, so a BadArgument still changes the draw
    // colour, while an unbuilt image leaves it alone.
    Ghw.SetDrawColor(color);
    const std::optional<Band> band = BandOfFrame(frame);
    if (!band)
        return GhwResult::BadArgument;
    DrawBand(*band, rect, float(rect.y1), float(rect.y2));
    return GhwResult::Ok;
}

GhwResult GImage::DrawClipped(const GhwQuad& quad, std::uint32_t color, int frame) const
{
    if (!isBuilt())
        return GhwResult::Failed;
    Ghw.SetDrawColor(color);
    const std::optional<Band> band = BandOfFrame(frame);
    if (!band)
        return GhwResult::BadArgument;

    // Each column of tiles takes its share of the quad.
    int column = 0;
    // Interpolates along the quad's top or bottom edge by picture column: column 150 of 600 lies a
    // quarter of the way from left to right. The quad's corners run top left, top right, bottom
    // right, bottom left.
    const auto corner = [&](GhwPointF left, GhwPointF right, int atColumn, float u, float v) {
        const float t = float(atColumn) / float(size.width);
        return brelk_QuadVertex((1 - t) * left.x + t * right.x, (1 - t) * left.y + t * right.y, u, v);
    };
    for (const Tile& tile : band->tiles) {
        const GhwRectF uv = TextureRect(tile, *band);
        const int nextColumn = column + tile.used.width;
        const GhwScreenVertex topLeft = corner(quad[0], quad[1], column, uv.x1, uv.y1);
        const GhwScreenVertex topRight = corner(quad[0], quad[1], nextColumn, uv.x2, uv.y1);
        const GhwScreenVertex bottomRight = corner(quad[3], quad[2], nextColumn, uv.x2, uv.y2);
        const GhwScreenVertex bottomLeft = corner(quad[3], quad[2], column, uv.x1, uv.y2);
        Ghw.SetMaterial(tile.material);
        // The two triangles share the diagonal from top left to bottom right, and each is clipped
        // on its own.
        drawClippedTriangle(topLeft, topRight, bottomRight);
        drawClippedTriangle(topLeft, bottomRight, bottomLeft);
        column = nextColumn;
    }
    return GhwResult::Ok;
}
