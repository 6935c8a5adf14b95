/*
 * Draws panel boxes either through the "stdbox" skin or as a plain dark quad with a soft rim.
 * Corners come in on the virtual screen and are converted to pixels before anything is built from
 * them. ui_CreateBoxes has to run before either kind is drawn, since it registers the skin and
 * makes the material of the plain box; ui_FreeBoxes gives both up.
 */
#include "graphics/ui_boxes.h"

#include "graphics/box_skin.h"
#include "graphics/brelk/ghw.h"
#include "graphics/hud2d.h"

#include <utility>

namespace {

constexpr std::string_view kSkinName = "stdbox";
constexpr float kSkinDesignWidth = 2048;
constexpr int kFeatherPixels = 4;
constexpr float kPlainBoxDepth = 0.9f;

// Corners 0 to 3 are the outer ones and 4 to 7 the inner, each four clockwise from the top left.
constexpr std::uint16_t kPlainBoxTriangles[] = {
    0, 4, 5, 0, 5, 1, // Top
    1, 5, 6, 1, 6, 2, // Right
    2, 6, 7, 2, 7, 3, // Bottom
    3, 7, 4, 3, 4, 0, // Left
    4, 7, 6, 4, 6, 5, // Middle
};

GMaterial* plainBoxMaterial = nullptr;

GhwRect toScreen(const Screen2D& screen, GhwRect box)
{
    hud2d_ToScreen(screen, box.x1, box.y1);
    hud2d_ToScreen(screen, box.x2, box.y2);
    return box;
}

void setCorners(std::span<GhwScreenVertex, 4> corners, const GhwRect& box, int inset, std::uint32_t color)
{
    const auto corner = [&](int x, int y) {
        return GhwScreenVertex{.x = float(x), .y = float(y), .z = kPlainBoxDepth, .diffuse = color};
    };
    // This order has to match the numbering that kPlainBoxTriangles uses.
    corners[0] = corner(box.x1 + inset, box.y1 + inset);
    corners[1] = corner(box.x2 - inset, box.y1 + inset);
    corners[2] = corner(box.x2 - inset, box.y2 - inset);
    corners[3] = corner(box.x1 + inset, box.y2 - inset);
}

} // namespace

void ui_CreateBoxes()
{
    stdbox_BuildStyle(stdbox_AddStyle(kSkinName), "border.tga", "boxtile.tga", "monogram.tga");
    plainBoxMaterial = Ghw.CreateMaterial(nullptr, kFlatBlended | kOverlayFlags);
}

void ui_FreeBoxes()
{
    stdbox_FreeAll();
    Ghw.ReleaseMaterial(std::exchange(plainBoxMaterial, nullptr));
}

void ui_DrawStdBox(const Screen2D& screen, int x1, int y1, int x2, int y2, bool skinned)
{
    if (skinned)
        stdbox_DrawBox(stdbox_FindStyle(kSkinName), toScreen(screen, {x1, y1, x2, y2}), 0,
                       float(screen.width) / kSkinDesignWidth);
    else
        ui_DrawPlainBox(screen, x1, y1, x2, y2);
}

void ui_DrawPlainBox(const Screen2D& screen, int x1, int y1, int x2, int y2, int alpha)
{
    const GhwRect box = toScreen(screen, {x1, y1, x2, y2});
    std::array<GhwScreenVertex, 8> corners;
    setCorners(std::span(corners).first<4>(), box, 0, 0);
    // The outer corners have alpha 0 and the inner ones black at half the alpha, 127 for 255, so
    // blending between them makes the fade. The inset is applied after the conversion, which keeps
    // the rim four real pixels wide at any resolution.
    setCorners(std::span(corners).last<4>(), box, kFeatherPixels, std::uint32_t(alpha >> 1) << 24);
    Ghw.SetMaterial(plainBoxMaterial);
    Ghw.DrawIndexedPrimitives(gpu::Primitive::TriangleList, corners, kPlainBoxTriangles);
}
