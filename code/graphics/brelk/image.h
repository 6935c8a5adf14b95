#pragma once

// A 2-D picture of any size, cut into power-of-two tiles. It is drawn whole or, when it is a strip of equally tall
// frames, a frame at a time.

#include "graphics/brelk/material_code.h"
#include "graphics/brelk/object_registry.h"
#include "graphics/brelk/result.h"
#include "graphics/brelk/screen_types.h"
#include "graphics/brelk/texture_flags.h"

#include <optional>
#include <span>
#include <vector>

class GMaterial;
class GTexture;

class GImage : public GObject {
public:
    static constexpr GObjectType kType = GObjectType::Image;
    static constexpr int kMaxTiles = 32;

    GImage() : GObject(kType) {}
    ~GImage() { ReleaseTiles(); }

    // Fails, leaving the image empty, when pixels are missing or it would take more than kMaxTiles.
    GhwResult BuildTiles(std::span<const std::uint32_t> pixels, int width, int height, MaterialCode code,
                         TextureFlags flags);
    GhwResult InitFrames(std::span<const std::uint32_t> pixels, int width, int height, int frameHeight,
                         MaterialCode code, TextureFlags flags);
    // For a picture that arrives a band of rows at a time: the tiles start transparent black, and each band of whole
    // rows from `top` on is written straight into them. A band is refused by tiles that are reduced or have smaller
    // levels, which need whole pictures.
    GhwResult BuildEmptyTiles(int width, int height, MaterialCode code, TextureFlags flags);
    GhwResult LoadRows(int top, std::span<const std::uint32_t> pixels);
    void ReleaseTiles();

    // These leave the colour as the library's draw colour. A frame outside the image is a BadArgument.
    GhwResult DrawStretched(const GhwRect& rect, std::uint32_t color) const;
    GhwResult DrawFrame(const GhwRect& rect, std::uint32_t color, int frame) const;

    // Maps a frame onto any four corners and cuts it to the rectangle of brelk_SetClipRect.
    GhwResult DrawClipped(const GhwQuad& quad, std::uint32_t color, int frame) const;

    bool isBuilt() const { return !tiles.empty(); }
    int width() const { return size.width; }
    int height() const { return size.height; }
    int frameHeight() const { return frameRows; }

    static GhwSize ChooseTileSize(GhwSize image);

    // Empties every image. The objects remain their owners' to destroy.
    static void DestroyAll();

private:
    struct Tile {
        GhwSize used;
        GTexture* texture = nullptr;
        GMaterial* material = nullptr;
    };

    // Texel rows within one row of tiles.
    struct Band {
        std::span<const Tile> tiles;
        int top;
        int bottom;
    };

    GhwPoint OriginOf(std::size_t tile) const; // Its top left pixel in the picture.
    std::span<const Tile> Row(int row) const { return std::span(tiles).subspan(row * columns, columns); }
    std::optional<Band> BandOfFrame(int frame) const;
    GhwRectF TextureRect(const Tile& tile, const Band& band) const;
    void DrawBand(const Band& band, const GhwRect& rect, float top, float bottom) const;

    GhwSize size;
    GhwSize tileSize;
    int frameRows = 0;
    int columns = 0;
    std::vector<Tile> tiles; // Row by row.
};
