// The weapons on the HUD, and what is seen through their sights.

#include "sample/content/weapons/arms.h"
#include "sample/formats/tga.h"
#include "sample/kit/palette.h"

#include <cmath>

namespace sample {
namespace {

using namespace palette;

constexpr Point kDirections[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

// The weapon's silhouette from the right. A blade held upright is laid on its side, so that it reads as one.
Picture icon(const Arm& arm)
{
    // These are the sizes of the finished icon. It is drawn four times as large and halved twice
    // at the end, which smooths its edges.
    constexpr int kWidth = 64;
    constexpr int kHeight = 32;
    constexpr int kFineness = 4;
    Shape whole;
    for (const ArmPiece& piece : arm.pieces)
        whole = whole + piece.shape;
    // The box starts inside out, so corners pull it into place. That needs a weapon that reaches
    // below 1 and above -1 on both axes. The y of these points holds the model's z.
    Point low{1, 1};
    Point high{-1, -1};
    for (const Outline& face : whole.faces) {
        for (const Vec3& corner : face) {
            low = {std::min(low.x, corner.x), std::min(low.y, corner.z)};
            high = {std::max(high.x, corner.x), std::max(high.y, corner.z)};
        }
    }
    // More than three times as tall as it is long: a blade 0.1 long and 0.9 tall is laid down, as
    // 0.9 > 0.3.
    const bool upright = high.y - low.y > 3 * (high.x - low.x);
    const auto across = [upright](const Vec3& corner) { return upright ? corner.z : corner.x; };
    const auto up = [upright](const Vec3& corner) { return upright ? -corner.x : corner.z; };
    if (upright) {
        // The box turns with the corners. Negating x swaps its ends, so x from -0.1 to 0.2 becomes
        // a height from -0.2 to 0.1. The copy is needed because both points are overwritten.
        const Point standing[] = {low, high};
        low = {standing[0].y, -standing[1].x};
        high = {standing[1].y, -standing[0].x};
    }

    Picture picture(kWidth * kFineness, kHeight * kFineness, withAlpha(kText, 0));
    // The tighter side decides. For a weapon 1 long and 0.3 tall, 62 / 1 is less than 24 / 0.3, so
    // it gets 62 * 4 = 248 large pixels per unit.
    const float scale = kFineness * std::min((kWidth - 2) / (high.x - low.x), (kHeight - 8) / (high.y - low.y));
    for (const Outline& face : whole.faces) {
        std::vector<Point> corners;
        for (const Vec3& corner : face)
            corners.push_back({kWidth * kFineness / 2 + (across(corner) - (low.x + high.x) / 2) * scale,
                               kHeight * kFineness / 2 - (up(corner) - (low.y + high.y) / 2) * scale});
        picture.polygon(corners, kText);
    }
    // The outline comes after the shrinking, so its width is in final pixels.
    return picture.halved().halved().outlined(withAlpha(kInk, 0.56f));
}

// Both axes are centred by the width, so the picture must be square.
void addArms(Picture& picture, float from, float to, float thickness, Color color)
{
    const float middle = float(picture.width()) / 2;
    for (const Point& way : kDirections)
        picture.line({middle + way.x * from, middle + way.y * from}, {middle + way.x * to, middle + way.y * to},
                     thickness, color);
}

Picture crosshair()
{
    Picture picture(32, 32);
    // The wider dark arms go first and remain as a rim beside the white ones.
    addArms(picture, 5, 12, 3.5f, withAlpha(kInk, 0.55f));
    addArms(picture, 5, 12, 1.8f, kWhite);
    picture.disc({16, 16}, 1.3f, kWhite);
    return picture;
}

// The rear sight's ring, too near the eye to be sharp, around the front post.
Picture ringSight()
{
    Picture picture = Picture::generate(512, 512, [](float u, float v) {
        const float radius = std::hypot(u - 0.5f, v - 0.5f);
        // Solid between radii 0.275 and 0.335, about 141 to 172 pixels, and fading on both sides.
        const float ring = smoothStep(0.25f, 0.275f, radius) * smoothStep(0.36f, 0.335f, radius);
        const float foot =
            smoothStep(0.27f, 0.3f, v - 0.5f) * smoothStep(0.02f, 0, std::abs(u - 0.5f) - (v - 0.5f) * 0.4f);
        return withAlpha(kRubber, std::max(ring, foot));
    });
    picture.polygon({{253, 256}, {259, 256}, {262, 330}, {284, 400}, {228, 400}, {250, 330}}, kRubber);
    picture.disc({256, 259}, 2, kAccent);
    return picture;
}

Picture cartridge()
{
    Picture picture(4, 16);
    picture.fill({0, 5, 3, 11}, kAccent);
    picture.polygon({{0, 5}, {1.5f, 0}, {3, 5}}, kText);
    return picture;
}

Picture clipRail()
{
    Picture picture(128, 2);
    picture.fill({0, 0, 120, 2}, kDimText);
    return picture;
}

} // namespace

// Archive names end at 19 characters, and the icon's prefix and suffix take 8, so an arm's name
// may have 11.
void addWeaponPictures(DataSet& data)
{
    for (const Arm& arm : handWeapons())
        data.add("ico_" + std::string(arm.name) + ".tga", writeTga(icon(arm)));
    data.add("wpncross.tga", writeTga(crosshair()));
    data.add("ringsight.tga", writeTga(ringSight()));
    data.add("wpnround.tga", writeTga(cartridge()));
    data.add("wpnclip.tga", writeTga(clipRail()));
}

} // namespace sample
