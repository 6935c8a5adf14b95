// The arming point's pad, and the pictures of its menu. The game tints the pictures, so they are drawn in white and
// grey; "farppos.def" says where they go.

#include "sample/content/content.h"
#include "sample/formats/tga.h"
#include "sample/kit/lettering.h"
#include "sample/kit/mesh.h"
#include "sample/kit/palette.h"

namespace sample {
namespace {

using namespace palette;

// The top byte is the opacity: 0x38 is 56 of 255, about 22 percent, and 0x90 in the next constant
// is 144, about 56 percent.
constexpr Color kFaint = 0x38FFFFFF;
constexpr Color kHalf = 0x90FFFFFF;

void addPad(DataSet& data)
{
    Mesh pad("farp");
    // This disc shows as a rim half a unit wide around the concrete one. The tops rise in steps,
    // 0.04, 0.08 and 0.12 for the letter, so that no two of them share a plane and flicker.
    pad.add(cylinder(kUp * -0.4f, kUp * 0.04f, 8.5f), kAccent).ghost();
    pad.add(cylinder(kUp * -0.4f, kUp * 0.08f, 8), shade(kConcrete, 0.6f)).ghost();
    // The crosspiece is 2.8 long and ends at y = 1.4 and -1.4, exactly where the inner edges of
    // the two bars lie, so the boxes join into an H.
    pad.add(boxAt({0, 1.8f, 0}, {6, 0.8f, 0.24f}).withMirror() + boxAt({}, {0.8f, 2.8f, 0.24f}), kSnow).ghost();
    // Each lamp is built at x = 9, outside the rim's 8.5, and then turned about the pad's centre
    // in steps of 45 degrees.
    for (int lamp = 0; lamp < 8; ++lamp)
        pad.add(boxAt({9, 0, 0.15f}, {0.25f, 0.25f, 0.3f}).turned(turn(45.0f * float(lamp))), pad.lamp(kGood)).ghost();
    for (float along : {-2.5f, 0.0f, 2.5f}) {
        pad.add(bevelledBox({along, 12, 0.45f}, {2, 1, 0.9f}, 0.05f), kOlive).surface(SurfaceType::Wood);
        pad.add(cylinder({along, -12, 0}, {along, -12, 1.2f}, 0.5f), kRust).surface(SurfaceType::Metal);
    }
    pad.addTo(data);
}

// The gunship from above, with its nose up, on the right of the options.
Picture panelPicture()
{
    Picture panel(512, 256);
    const Lettering heading({.family = kNarrowFace, .size = 16, .tracking = 2});
    const Lettering label({.family = kNarrowFace, .size = 10, .tracking = 1});
    heading.draw(panel, 8, 2, "ARMING POINT", kWhite);
    panel.fill({8, 24, 496, 1}, kHalf);
    panel.fill({232, 32, 1, 186}, kFaint);
    panel.fill({8, 224, 496, 1}, kFaint);
    label.draw(panel, 478, 204, "STATIONS", kWhite, Align::Right);

    panel.ring({372, 108}, 76, 1, kFaint);
    // The aircraft is symmetrical about x = 372, as are the ring, the tailplane and the two
    // frames, which touch the hull at 360 and 384. Move them together.
    panel.polygon(
        {{372, 32}, {381, 52}, {384, 130}, {376, 150}, {374, 206}, {370, 206}, {368, 150}, {360, 130}, {363, 52}},
        kHalf);
    panel.fill({356, 202, 32, 6}, kHalf);
    panel.frame({330, 118, 30, 32}, kFaint);
    panel.frame({384, 118, 30, 32}, kFaint);
    return panel;
}

// The corners are fractions of the size, so one outline serves both the 32 x 8 and the 128 x 16
// picture.
Picture wingsPicture(int width, int height)
{
    Picture wings(width, height);
    const float w = float(width);
    const float h = float(height);
    wings.polygon({{0, h * 0.4f}, {w / 2, 0}, {w, h * 0.4f}, {w, h * 0.8f}, {w / 2, h}, {0, h * 0.8f}}, kHalf);
    return wings;
}

// Each column is the middle of one missile, and its fins reach one texel beyond the body. Columns
// 2 and 6 with radius 0.8 give fins from 0.2 to 3.8 and from 4.2 to 7.8, which just fit the 8
// texels.
Picture missiles(std::initializer_list<float> columns, float radius)
{
    Picture marker(8, 32);
    for (float x : columns) {
        marker.polygon({{x, 2}, {x + radius, 8}, {x + radius, 30}, {x - radius, 30}, {x - radius, 8}}, kWhite);
        marker.line({x - radius - 1, 29}, {x + radius + 1, 29}, 2, kWhite);
    }
    return marker;
}

// Both arguments are x positions, so their order sets the direction: a tip at 1 with its base at 7
// points left.
Picture arrow(float tip, float base)
{
    Picture picture(8, 8);
    picture.polygon({{tip, 4}, {base, 0}, {base, 8}}, kWhite);
    return picture;
}

void addMenuPictures(DataSet& data)
{
    Picture bar(256, 16);
    bar.gradientAcross({0, 0, 220, 16}, kFaint, 0x08FFFFFF);
    bar.fill({0, 0, 3, 16}, kWhite);
    Picture pod(8, 32);
    pod.roundedBox({1, 6, 6, 22}, 2, kWhite);

    data.add("farppanl.tga", writeTga(panelPicture()));
    data.add("farpbar.tga", writeTga(bar));
    data.add("farppod.tga", writeTga(pod));
    data.add("farpstng.tga", writeTga(missiles({2, 6}, 0.8f)));
    data.add("farphell.tga", writeTga(missiles({4}, 2)));
    data.add("farpless.tga", writeTga(arrow(1, 7)));
    data.add("farpmore.tga", writeTga(arrow(7, 1)));
    data.add("farpefam.tga", writeTga(wingsPicture(32, 8)));
    data.add("farpwing.tga", writeTga(wingsPicture(128, 16)));
}

} // namespace

void addArmingPoint(DataSet& data)
{
    addPad(data);
    addMenuPictures(data);
}

} // namespace sample
