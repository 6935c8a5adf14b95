#include "graphics/hud_picture.h"

#include "core/base/strings.h"
#include "core/files/file.h"
#include "graphics/brelk/ghw.h"
#include "graphics/hud2d.h"
#include "graphics/image_file.h"
#include "graphics/ui_palette.h"

#include <algorithm>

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
        picture = {Ghw.CreateMaterial(made, kTexturedTranslucent), size.width, size.height};
        return;
    }
    ImageData image;
    if (!loadPixels(image, fileName))
        return;
    GTexture* texture = Ghw.CreateTexture(fileName, image.pixels, image.width, image.height,
                                          {TextureFlag::NoMipmaps, TextureFlag::NeedsAlpha});
    picture = {Ghw.CreateMaterial(texture, kTexturedTranslucent), image.width, image.height};
}

void hud_DrawTexturedRect(int x, int y, int textureWidth, int textureHeight, int width, int height,
                          const GMaterial* material, std::uint32_t colour)
{
    GhwRect rect{x, y, x + width, y + height};
    hud2d_ToScreen(hud2d_Screen, rect.x1, rect.y1);
    hud2d_ToScreen(hud2d_Screen, rect.x2, rect.y2);
    if (!material || rect.width() <= 0 || rect.height() <= 0 || textureWidth <= 0 || textureHeight <= 0)
        return;

    const float left = kEdgeTexels / float(textureWidth);
    const float top = kEdgeTexels / float(textureHeight);
    const float right = 1 - left + 1 / float(rect.width());
    const float bottom = 1 - top + 1 / float(rect.height());
    const auto corner = [colour](int atX, int atY, float u, float v) {
        return GhwScreenVertex{.x = float(atX), .y = float(atY), .z = kPictureDepth, .diffuse = colour, .u = u, .v = v};
    };
    Ghw.SetMaterial(material, kIgnoreDepth);
    Ghw.DrawPrimitives(gpu::Primitive::TriangleStrip,
                       std::array{corner(rect.x1, rect.y1, left, top), corner(rect.x2, rect.y1, right, top),
                                  corner(rect.x1, rect.y2, left, bottom), corner(rect.x2, rect.y2, right, bottom)});
}

void hud_DrawCenteredPicture(int x, int y, int width, int height, const GMaterial* material, std::uint32_t colour)
{
    x -= width / 2;
    y -= height / 2;
    const bool movedAcross = keepOnScreen(x, width, kVirtualScreenWidth);
    const bool movedDown = keepOnScreen(y, height, kVirtualScreenHeight);
    hud_DrawTexturedRect(x, y, width, height, width, height, material, movedAcross || movedDown ? kUiOrange : colour);
}

void hud_DrawPicture(int x, int y, const HudPicture& picture, std::uint32_t colour)
{
    hud_DrawTexturedRect(x, y, picture.width, picture.height, picture.width, picture.height, picture.material, colour);
}

void hud_DrawCenteredPicture(int x, int y, const HudPicture& picture, std::uint32_t colour)
{
    hud_DrawCenteredPicture(x, y, picture.width, picture.height, picture.material, colour);
}
