// The pictures shown on the way into a mission and on the way back: ridges fading into the haze, by dusk and by night,
// the card and the dark of the campaign mission's opening, and the panel of its tally.

#include "sample/content/content.h"
#include "sample/formats/pcx.h"
#include "sample/formats/tga.h"
#include "sample/kit/emblem.h"
#include "sample/kit/lettering.h"
#include "sample/kit/palette.h"

namespace sample {
namespace {

using namespace palette;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kRidges = 5;
constexpr int kOutlineStep = 32;

void drawRidge(Picture& picture, int index, Color horizon)
{
    const float nearness = float(index) / (kRidges - 1);
    const float base = 470 + 170 * nearness;
    const float height = 230 - 130 * nearness;
    std::vector<Point> outline = {{kWidth, kHeight}, {0, kHeight}};
    for (int column = 0; column <= kWidth; column += kOutlineStep) {
        const float x = float(column);
        const float rise = fractalNoise(x / kWidth, 0.5f, 5 - index / 2, 3, 41 + index);
        outline.push_back({x, base - height * (rise - 0.3f)});
    }
    picture.polygon(outline, mix(mix(horizon, kPanel, 0.35f), kInk, 0.15f + 0.85f * nearness));
}

Picture ridges(Color zenith, Color horizon, Color light)
{
    Picture picture(kWidth, kHeight, horizon);
    picture.gradientDown({0, 0, kWidth, 460}, zenith, horizon);
    picture.glow({780, 390}, 300, withAlpha(light, 0.45f));
    picture.disc({780, 390}, 30, light);
    for (int ridge = 0; ridge < kRidges; ++ridge)
        drawRidge(picture, ridge, horizon);
    return picture;
}

// The space below the title is where errors are listed, and the meter goes under the caption.
Picture landscape(Color zenith, Color horizon, Color light, std::string_view caption)
{
    Picture picture = ridges(zenith, horizon, light);
    drawEmblem(picture, {100, 96}, 36, kAccent);
    Lettering({.family = kNarrowFace, .size = 56, .tracking = 8}).draw(picture, 156, 64, "KORVANE", kText);
    Lettering({.family = kNarrowFace, .size = 20, .tracking = 5})
        .draw(picture, kWidth / 2 + 5, 624, caption, kText, Align::Centre);
    return picture;
}

// Held up in a corner of the opening shot, so it needs no alpha: the cinematic fades it as a whole.
Picture operationCard()
{
    constexpr int kSize = 128;
    Picture picture(kSize, kSize, kInk);
    picture.roundedBox({4, 4, kSize - 8, kSize - 8}, 8, kPanel);
    drawEmblem(picture, {kSize / 2, 52}, 34, kAccent);
    Lettering({.family = kNarrowFace, .size = 16, .tracking = 2})
        .draw(picture, kSize / 2, 96, "FIRST LIGHT", kText, Align::Centre);
    return picture;
}

// The opening dips to this between its last shot and the player's own view.
Picture darkness()
{
    constexpr int kSize = 16;
    return Picture(kSize, kSize, kInk);
}

// The tally is written on the panel, and the letterbox hides the top and the bottom.
Picture epilogue()
{
    Picture picture = ridges(kSky, kSunlight, kWhite);
    picture.roundedBox({152, 116, 720, 390}, 10, withAlpha(kInk, 0.82f));
    Lettering({.family = kNarrowFace, .size = 36, .tracking = 6})
        .draw(picture, kWidth / 2, 134, "MISSION ACCOMPLISHED", kAccent, Align::Centre);
    picture.fill({192, 412, 640, 2}, kPanelEdge);
    return picture;
}

} // namespace

void addLoadingPictures(DataSet& data)
{
    data.add("loadscrn.pcx", writePcx(landscape(kNight, kDusk, kSunlight, "LOADING MISSION")));
    data.add("mnurelod.pcx", writePcx(landscape(kInk, kDeepWater, kHaze, "RETURNING TO BASE")));
    data.add("p7_Epil.tga", writeTga(epilogue()));
    data.add("c04card.pcx", writePcx(operationCard()));
    data.add("c04dark.pcx", writePcx(darkness()));
}

} // namespace sample
