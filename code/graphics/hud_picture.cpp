#include "graphics/hud_picture.h"

#include "core/base/fixed.h"
#include "core/base/strings.h"
#include "core/files/file.h"
#include "graphics/brelk/ghw.h"
#include "graphics/hud2d.h"
#include "graphics/image_file.h"
#include "graphics/ui_palette.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr float kPictureDepth = 0.9f;
constexpr float kEdgeTexels = 0.05f;

enum class PictureKind { Other, Tga, Pcx };

PictureKind pictureKind(std::string_view fileName)
{
    const std::string name = str_Upper(fileName);
    if (name.find(".TGA") != name.npos)
        return PictureKind::Tga;
    return name.find(".PCX") != name.npos ? PictureKind::Pcx : PictureKind::Other;
}

bool loadPixels(ImageData& image, std::string_view fileName)
{
    const PictureKind kind = pictureKind(fileName);
    if (kind == PictureKind::Tga)
        return image_LoadTGA(image, fileName) == ImageResult::Ok;
    if (kind != PictureKind::Pcx || image_LoadPCX(image, fileName) != ImageResult::Ok)
        return false;
    for (std::uint32_t& pixel : image.pixels)
        pixel = pixel << 24 | 0xFFFFFF;
    return true;
}

// The texels that are not wholly transparent, with one more on each side: the filter reads it for the pixels just
// outside them. An axis on which something shows at an edge is kept whole, since there the filter wraps round and
// reads the other edge as well.
GhwRectF shownPart(const GTexture* texture)
{
    const GhwSize size = texture ? texture->GetSize() : GhwSize{};
    if (size.width <= 0 || size.height <= 0)
        return kWholeTexture;
    std::vector<std::uint32_t> pixels(std::size_t(size.width) * std::size_t(size.height));
    if (!texture->CopyPixels(pixels, 0))
        return kWholeTexture;

    GhwRect seen{size.width, size.height, -1, -1}; // The last row and column are inside.
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            if (pixels[std::size_t(y) * std::size_t(size.width) + std::size_t(x)] >> 24 == 0)
                continue;
            seen = {std::min(seen.x1, x), std::min(seen.y1, y), std::max(seen.x2, x), std::max(seen.y2, y)};
        }
    }
    if (seen.x2 < 0)
        return {}; // Nothing of it can show.
    const auto part = [](int first, int last, int length) {
        if (first == 0 || last == length - 1)
            return std::pair{0.0f, 1.0f};
        return std::pair{float(first - 1) / float(length), float(last + 2) / float(length)};
    };
    const auto [left, right] = part(seen.x1, seen.x2, size.width);
    const auto [top, bottom] = part(seen.y1, seen.y2, size.height);
    return {left, top, right, bottom};
}

// A run of pixels along one axis, [start, end), and the texture coordinate at each of its ends.
struct TexturedRun {
    int start = 0;
    int end = 0;
    float from = 0;
    float to = 0;
};

// The part of the run whose pixels sample the texture within [low, high]. An end that stays keeps its coordinate as it
// was, and a new end takes the coordinate of its place on the run, so that every pixel left samples where it did.
TexturedRun narrowed(const TexturedRun& run, float low, float high)
{
    const float perPixel = (run.to - run.from) / float(run.end - run.start);
    const auto pixelAt = [&](float coordinate) { return float(run.start) + (coordinate - run.from) / perPixel; };
    const auto coordinateAt = [&](int pixel) { return run.from + perPixel * float(pixel - run.start); };
    TexturedRun part = run;
    if (low > 0) {
        part.start = std::clamp(math_FloatToInt(std::floor(pixelAt(low))), run.start, run.end);
        if (part.start != run.start)
            part.from = coordinateAt(part.start);
    }
    if (high < 1) {
        part.end = std::clamp(math_FloatToInt(std::ceil(pixelAt(high))), part.start, run.end);
        if (part.end != run.end)
            part.to = coordinateAt(part.end);
    }
    return part;
}

// True when the run had to be moved.
bool keepOnScreen(int& start, int length, int screenLength)
{
    if (start >= 0 && start <= screenLength - length)
        return false;
    start = start < 0 ? 1 : screenLength - 1 - length;
    return true;
}

} // namespace

void hud_LoadTexture(std::string_view fileName, HudPicture& picture)
{
    if (fileName.empty() || pictureKind(fileName) == PictureKind::Other || !file_Exists(fileName))
        return;
    // A picture that is a texture already is not decoded again, since the texture would be taken as it is.
    if (GTexture* made = GTexture::FindByName(fileName); made && made->GetSourceSize().width > 0) {
        const GhwSize size = made->GetSourceSize();
        picture = {Ghw.CreateMaterial(made, kTexturedTranslucent), size.width, size.height, shownPart(made)};
        return;
    }
    ImageData image;
    if (!loadPixels(image, fileName))
        return;
    GTexture* texture = Ghw.CreateTexture(fileName, image.pixels, image.width, image.height,
                                          {TextureFlag::NoMipmaps, TextureFlag::NeedsAlpha});
    picture = {Ghw.CreateMaterial(texture, kTexturedTranslucent), image.width, image.height, shownPart(texture)};
}

void hud_DrawTexturedRect(int x, int y, int textureWidth, int textureHeight, int width, int height,
                          const GMaterial* material, std::uint32_t colour, const GhwRectF& shown)
{
    GhwRect rect{x, y, x + width, y + height};
    hud2d_ToScreen(hud2d_Screen, rect.x1, rect.y1);
    hud2d_ToScreen(hud2d_Screen, rect.x2, rect.y2);
    if (!material || rect.width() <= 0 || rect.height() <= 0 || textureWidth <= 0 || textureHeight <= 0)
        return;

    const float left = kEdgeTexels / float(textureWidth);
    const float top = kEdgeTexels / float(textureHeight);
    // Stretched, a cut corner's coordinates round otherwise than the whole picture's, and a filtered pixel here and
    // there comes out a step brighter or darker; at its own size the picture is cut.
    const bool ownSize = rect.width() == textureWidth && rect.height() == textureHeight;
    const GhwRectF& part = ownSize ? shown : kWholeTexture;
    const TexturedRun across = narrowed({rect.x1, rect.x2, left, 1 - left + 1 / float(rect.width())}, part.x1, part.x2);
    const TexturedRun down = narrowed({rect.y1, rect.y2, top, 1 - top + 1 / float(rect.height())}, part.y1, part.y2);
    if (across.end <= across.start || down.end <= down.start)
        return;
    const auto corner = [colour](int atX, int atY, float u, float v) {
        return GhwScreenVertex{.x = float(atX), .y = float(atY), .z = kPictureDepth, .diffuse = colour, .u = u, .v = v};
    };
    Ghw.SetMaterial(material, kIgnoreDepth);
    Ghw.DrawPrimitives(gpu::Primitive::TriangleStrip,
                       std::array{corner(across.start, down.start, across.from, down.from),
                                  corner(across.end, down.start, across.to, down.from),
                                  corner(across.start, down.end, across.from, down.to),
                                  corner(across.end, down.end, across.to, down.to)});
}

void hud_DrawCenteredPicture(int x, int y, int width, int height, const GMaterial* material, std::uint32_t colour,
                             const GhwRectF& shown)
{
    x -= width / 2;
    y -= height / 2;
    const bool movedAcross = keepOnScreen(x, width, kVirtualScreenWidth);
    const bool movedDown = keepOnScreen(y, height, kVirtualScreenHeight);
    hud_DrawTexturedRect(x, y, width, height, width, height, material, movedAcross || movedDown ? kUiOrange : colour,
                         shown);
}

void hud_DrawPicture(int x, int y, const HudPicture& picture, std::uint32_t colour)
{
    hud_DrawTexturedRect(x, y, picture.width, picture.height, picture.width, picture.height, picture.material, colour,
                         picture.shown);
}

void hud_DrawCenteredPicture(int x, int y, const HudPicture& picture, std::uint32_t colour)
{
    hud_DrawCenteredPicture(x, y, picture.width, picture.height, picture.material, colour, picture.shown);
}
