/*
 * Keeps up to eight named box styles in one table and draws boxes from them as textured
 * rectangles. A style is first added by name, then built from picture files, and only then does it
 * draw. Drawing goes from back to front, centre, monogram and border, and each piece ends in
 * stdbox_DrawPiece. Callers hold pointers into the table, which never moves its entries, but
 * freeing everything makes the entries available to later styles.
 */
#include "graphics/box_skin.h"

#include "core/base/format.h"
#include "core/base/strings.h"
#include "graphics/brelk/ghw.h"
#include "graphics/image_file.h"

#include <algorithm>

// The graphics pointers stay null until the style is built, and borderMaterial is the one that
// stdbox_DrawBox tests. The monogram's pair may stay null in a built style.
struct BoxStyle {
    FixedText<32> name;
    GTexture* borderTexture = nullptr;
    GTexture* tileTexture = nullptr;
    GTexture* centreTexture = nullptr;
    GTexture* monogramTexture = nullptr;
    GMaterial* borderMaterial = nullptr;
    GMaterial* centreMaterial = nullptr;
    GMaterial* monogramMaterial = nullptr;
    GhwSize borderSize;
    GhwSize cellSize;
    GhwSize tileSize;
};

namespace {

// The border picture's cells. Its fourth column is not used.
constexpr int kCellsAcross = 4;
constexpr GhwPoint kTopLeft{0, 0}, kTop{1, 0}, kTopRight{2, 0};
constexpr GhwPoint kLeft{0, 1}, kCentre{1, 1}, kRight{2, 1};
constexpr GhwPoint kBottomLeft{0, 2}, kBottom{1, 2}, kBottomRight{2, 2};
constexpr GhwPoint kTabStart{0, 3}, kTab{1, 3}, kTabEnd{2, 3};

// How far the centre lies inside the box, at scale 1.
constexpr float kMarginX = 16;
constexpr float kMarginY = 24;

constexpr std::uint32_t kUntinted = 0xFF7F7F7F;
constexpr std::uint32_t kMonogramTint = 0xFF282828;

struct StyleTable {
    std::array<BoxStyle, 8> styles;
    std::size_t count = 0;
    // Not reset by stdbox_FreeAll, so a number does not come back while the program runs.
    int builds = 0; // Numbers the textures' names

    std::span<BoxStyle> used() { return std::span(styles).first(count); }
};

StyleTable table;

// Materials go before the textures they were created from. The assignment then nulls every pointer
// and keeps only the name, so the style counts as not built and can still be found.
void releaseGraphics(BoxStyle& style)
{
    for (GMaterial* material : {style.borderMaterial, style.centreMaterial, style.monogramMaterial})
        Ghw.ReleaseMaterial(material);
    for (GTexture* texture : {style.borderTexture, style.tileTexture, style.centreTexture, style.monogramTexture})
        Ghw.ReleaseTexture(texture);
    style = {.name = style.name};
}

// The prefix tells one build's textures apart and the number tells builds apart: the first build
// makes BoxTexA1, BoxTexB1 and BoxCtr1.
GTexture* createTexture(std::string_view prefix, const ImageData& image, TextureFlags flags)
{
    return Ghw.CreateTexture(str_Format("%s%d", prefix, table.builds), image.pixels, image.width, image.height, flags);
}

// The centre repeats over the box, and texture coordinates wrap around a whole texture, not around
// one cell of it. So the cell is copied out into a picture of its own.
ImageData centreCell(const ImageData& border, GhwSize cell)
{
    ImageData centre;
    image_Alloc(centre, cell.width, cell.height);
    for (int y = 0; y < cell.height; ++y) {
        // Rows are border.width apart, not four cells, because the width need not divide by four.
        // With a 64 by 64 border, row 0 of the cell starts at texel 16 * 64 + 16.
        const auto row = border.pixels.begin() + (kCentre.y * cell.height + y) * border.width;
        std::copy_n(row + kCentre.x * cell.width, cell.width, centre.pixels.begin() + y * cell.width);
    }
    return centre;
}

GhwRectF cellRect(const BoxStyle& style, GhwPoint cell)
{
    // Both edges are moved by half a texel. In a 64 texel wide border with 16 texel cells, column
    // 1 runs from 16.5 / 64 to 32.5 / 64.
    const auto u = [&](int column) {
        return (float(column * style.cellSize.width) + 0.5f) / float(style.borderSize.width);
    };
    const auto v = [&](int row) {
        return (float(row * style.cellSize.height) + 0.5f) / float(style.borderSize.height);
    };
    return {u(cell.x), v(cell.y), u(cell.x + 1), v(cell.y + 1)};
}

// The coordinates at which a picture repeats across the screen, one texel to a pixel.
GhwRectF repeatedOver(const GhwRectF& screen, float width, float height)
{
    // Counts from the screen's origin and not from the piece, so the pattern runs on unbroken from
    // one piece to the next. With a width of 16, pixels 100 to 132 give 6.28 to 8.28, which is two
    // repeats.
    return {(screen.x1 + 0.5f) / width, (screen.y1 + 0.5f) / height, (screen.x2 + 0.5f) / width,
            (screen.y2 + 0.5f) / height};
}

void drawCentre(const BoxStyle& style, const GhwRectF& inner)
{
    Ghw.SetMaterial(style.centreMaterial, kIgnoreDepth);
    // The centre material has a single texture, so the tile size of 1 only keeps the division for
    // the second coordinates valid.
    stdbox_DrawPiece(repeatedOver(inner, float(style.cellSize.width), float(style.cellSize.height)), inner, 1, 1,
                     kUntinted);
}

void drawMonogram(const BoxStyle& style, const GhwRectF& inner)
{
    if (!style.monogramMaterial)
        return;
    // The largest square that fits, centred. An inner area of 200 by 100 at the origin gives a
    // side of 100 and an x of 50.
    const float side = std::min(inner.x2 - inner.x1, inner.y2 - inner.y1);
    const float x = (inner.x1 + inner.x2 - side) / 2;
    const float y = (inner.y1 + inner.y2 - side) / 2;
    Ghw.SetMaterial(style.monogramMaterial, kIgnoreDepth);
    stdbox_DrawPiece(kWholeTexture, {x, y, x + side, y + side}, 1, 1, kMonogramTint);
}

void drawBorder(const BoxStyle& style, const GhwRectF& box, float tabWidth, float scale)
{
    const auto draw = [&style](GhwPoint cell, const GhwRectF& screen) {
        stdbox_DrawPiece(cellRect(style, cell), screen, float(style.tileSize.width), float(style.tileSize.height),
                         kUntinted);
    };
    const float cellWidth = float(style.cellSize.width) * scale;
    const float cellHeight = float(style.cellSize.height) * scale;
    // The corners of this rectangle are where the border's corner cells end. Edge pieces stretch
    // between them, while corners keep their size.
    const GhwRectF middle{box.x1 + cellWidth, box.y1 + cellHeight, box.x2 - cellWidth, box.y2 - cellHeight};

    Ghw.SetMaterial(style.borderMaterial, kIgnoreDepth);
    // A tab takes the place of the top left corner and pushes the start of the top edge to the
    // right.
    draw(tabWidth != 0 ? kTabStart : kTopLeft, {box.x1, box.y1, middle.x1, middle.y1});
    float topEdgeStart = middle.x1;
    if (tabWidth != 0) {
        // The tab's width is already in pixels and is not scaled. With the box at x 0, cells of 16
        // and a tab of 50, the tab's start covers 0 to 16, its body 16 to 66 and its end 66 to 82,
        // where the top edge begins.
        const float tabEnd = middle.x1 + tabWidth;
        topEdgeStart = tabEnd + cellWidth;
        draw(kTab, {middle.x1, box.y1, tabEnd, middle.y1});
        draw(kTabEnd, {tabEnd, box.y1, topEdgeStart, middle.y1});
    }
    draw(kTop, {topEdgeStart, box.y1, middle.x2, middle.y1});
    draw(kTopRight, {middle.x2, box.y1, box.x2, middle.y1});
    draw(kLeft, {box.x1, middle.y1, middle.x1, middle.y2});
    draw(kRight, {middle.x2, middle.y1, box.x2, middle.y2});
    draw(kBottomLeft, {box.x1, middle.y2, middle.x1, box.y2});
    draw(kBottom, {middle.x1, middle.y2, middle.x2, box.y2});
    draw(kBottomRight, {middle.x2, middle.y2, box.x2, box.y2});
}

} // namespace

BoxStyle* stdbox_AddStyle(std::string_view name)
{
    if (table.count == table.styles.size())
        return nullptr;
    // The assignment clears whatever an earlier style left in the entry. Names are not compared
    // with those in use.
    return &(table.styles[table.count++] = {.name = name});
}

// Ignores case. Of two styles with the same name, the one added first is found.
BoxStyle* stdbox_FindStyle(std::string_view name)
{
    for (BoxStyle& style : table.used())
        if (str_EqualNoCase(style.name, name))
            return &style;
    return nullptr;
}

void stdbox_BuildStyle(BoxStyle* style, std::string_view borderFile, std::string_view tileFile,
                       std::string_view monogramFile)
{
    ImageData border, tile, monogram;
    // Everything that can stop the build is tested before the old graphics are released. A border
    // of at least four texels each way keeps the cells from having a size of zero.
    if (!style || image_LoadTGA(border, borderFile) != ImageResult::Ok ||
        image_LoadTGA(tile, tileFile) != ImageResult::Ok || border.width < kCellsAcross || border.height < kCellsAcross)
        return;

    releaseGraphics(*style);
    // Must come before the textures are created, since their names contain it.
    ++table.builds;
    style->borderSize = {border.width, border.height};
    // Rounds down: a border 66 texels wide has cells of 16.
    style->cellSize = {border.width / kCellsAcross, border.height / kCellsAcross};
    style->tileSize = {tile.width, tile.height};
    style->borderTexture = createTexture("BoxTexA", border, {TextureFlag::NoMipmaps, TextureFlag::NeedsAlpha});
    style->tileTexture = createTexture("BoxTexB", tile, TextureFlag::NoMipmaps);
    style->borderMaterial = Ghw.CreateDualMaterial(style->borderTexture, style->tileTexture, kTexturedTranslucent,
                                                   PairMode::MultiplyDetail);
    // The monogram is optional. Without it the material stays null after the release above, and
    // drawMonogram does nothing.
    if (image_LoadTGA(monogram, monogramFile) == ImageResult::Ok) {
        style->monogramTexture = createTexture("BoxMG", monogram, TextureFlag::NoMipmaps);
        style->monogramMaterial =
            Ghw.CreateMaterial(style->monogramTexture, kTexturedOpaque | ASRC_ITERATED | AFUNC_ADD);
    }
    style->centreTexture = createTexture("BoxCtr", centreCell(border, style->cellSize), TextureFlag::NeedsAlpha);
    style->centreMaterial = Ghw.CreateMaterial(style->centreTexture, kTexturedTranslucent);
}

void stdbox_DrawBox(const BoxStyle* style, const GhwRect& box, int tabWidth, float scale)
{
    if (!style || !style->borderMaterial)
        return;
    const GhwRectF outer{float(box.x1), float(box.y1), float(box.x2), float(box.y2)};
    // At scale 2 the centre starts 32 pixels in from the sides and 48 from the top and bottom.
    const GhwRectF inner{outer.x1 + kMarginX * scale, outer.y1 + kMarginY * scale, outer.x2 - kMarginX * scale,
                         outer.y2 - kMarginY * scale};
    // The materials ignore depth, so the order of the calls decides what lies on top. The border
    // comes last and covers the rim of the centre wherever its cells reach further in than the
    // margins.
    drawCentre(*style, inner);
    drawMonogram(*style, inner);
    drawBorder(*style, outer, float(tabWidth), scale);
}

// Gives each corner two sets of coordinates: the first stretches part of a texture over the piece,
// the second repeats by screen position.
void stdbox_DrawPiece(const GhwRectF& texture, const GhwRectF& screen, float tileWidth, float tileHeight,
                      std::uint32_t color)
{
    const GhwRectF tile = repeatedOver(screen, tileWidth, tileHeight);
    const auto corner = [&](float GhwRectF::*x, float GhwRectF::*y) {
        return GhwScreenVertex{screen.*x,         screen.*y,  0.5f,       1,       color,
                               kUnfoggedSpecular, texture.*x, texture.*y, tile.*x, tile.*y};
    };
    // A strip needs this zigzag order, top left, top right, bottom left, bottom right, for its two
    // triangles to fill the rectangle.
    Ghw.DrawPrimitives(gpu::Primitive::TriangleStrip,
                       std::array{corner(&GhwRectF::x1, &GhwRectF::y1), corner(&GhwRectF::x2, &GhwRectF::y1),
                                  corner(&GhwRectF::x1, &GhwRectF::y2), corner(&GhwRectF::x2, &GhwRectF::y2)});
}

void stdbox_FreeAll()
{
    for (BoxStyle& style : table.used())
        releaseGraphics(style);
    // Pointers from before now refer to entries that the next stdbox_AddStyle overwrites.
    table.count = 0;
}
