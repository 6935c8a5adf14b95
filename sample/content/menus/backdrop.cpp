// The picture behind every menu: ridge after ridge of the highlands at dusk, with two gunships on their way home.

#include "sample/content/content.h"
#include "sample/formats/tga.h"
#include "sample/kit/emblem.h"
#include "sample/kit/lettering.h"
#include "sample/kit/palette.h"

#include <cmath>

namespace sample {
namespace {

using namespace palette;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// Shared by the sky, which paints the sun here, and by drawRidge, which picks the lit side of a
// peak from its x.
constexpr Point kSun{735, 366};

// All distances are in pixels of the finished picture. The nearness runs from 0, lost in haze,
// towards 1, plain ink.
struct Ridge {
    float base; // The height of its valleys, from the top of the picture
    float rise;
    int peaks;
    float nearness;
    std::uint32_t seed;
};

// Ordered from far to near, since each ridge is filled down to the bottom and covers what was
// painted before it.
constexpr Ridge kRidges[] = {
    {465, 125, 8, 0.22f, 5},
    {545, 140, 6, 0.45f, 12},
    {630, 130, 5, 0.70f, 23},
    {720, 100, 4, 0.90f, 8},
};

Picture sky()
{
    const Color zenith = mix(kNight, kSky, 0.16f);
    const Color middle = mix(mix(kNight, kSky, 0.42f), kDusk, 0.22f);
    Picture picture = Picture::generate(kWidth, kHeight, [&](float u, float v) {
        const Color clear = mix(mix(zenith, middle, smoothStep(0, 0.36f, v)), kDusk, smoothStep(0.22f, 0.6f, v));
        // Noise is sampled slowly across and quickly down, 0.5 against 3.5, which draws the
        // patches out into flat bands. The second step keeps them away from the top of the sky.
        const float streaks =
            smoothStep(0.52f, 0.8f, fractalNoise(u * 0.5f, v * 3.5f, 4, 4, 3)) * smoothStep(0.04f, 0.3f, v);
        return mix(clear, mix(kDusk, kSunlight, u * 0.5f), 0.42f * streaks);
    });
    // From the widest and faintest to the smallest, so that the disc keeps its clean edge on top
    // of both glows.
    picture.glow(kSun, 380, withAlpha(kFlame, 0.38f));
    picture.glow(kSun, 130, withAlpha(kSunlight, 0.6f));
    picture.disc(kSun, 34, kSunlight);
    return picture;
}

// Peaks and saddles in turn, with the slopes that face the sun a little lighter.
void drawRidge(Picture& picture, const Ridge& ridge)
{
    // Half the distance between peaks, as a saddle lies between each two: 8 peaks give 1024 / 16 =
    // 64 pixels.
    const float step = float(kWidth) / float(2 * ridge.peaks);
    // Odd corners are peaks at 0.5 to 1 of the rise, and even ones saddles at 0 to 0.42, so a
    // saddle stays below its peaks. The sideways shift is at most 0.35 of a step, which keeps the
    // corners in order. The result depends on i and the seed alone, so the second loop finds the
    // same points as the first.
    const auto corner = [&](int i) {
        const float height = i % 2 ? 0.5f + 0.5f * whiteNoise(i, 0, ridge.seed) : 0.42f * whiteNoise(i, 1, ridge.seed);
        return Point{(float(i) + 0.7f * (whiteNoise(i, 2, ridge.seed) - 0.5f)) * step,
                     ridge.base - height * ridge.rise};
    };
    const Color haze = mix(kDusk, mix(kNight, kSky, 0.4f), 0.42f);
    const Color rock = mix(haze, kInk, ridge.nearness);
    // Starts one corner early and ends one late, because the shift can move corner 0 to the right
    // of the left edge, or the last one to the left of the right edge.
    for (int i = -1; i <= 2 * ridge.peaks; ++i) {
        const Point from = corner(i);
        const Point to = corner(i + 1);
        // Each slice runs a pixel under the next one, so that no seam shows between them.
        picture.polygon({from, to, {to.x + 1, to.y + 1}, {to.x + 1, kHeight + 1}, {from.x, kHeight + 1}}, rock);
    }
    // Steps by two from -1 and so visits the peaks only.
    for (int i = -1; i <= 2 * ridge.peaks; i += 2) {
        const Point peak = corner(i);
        // The lit slope is the one on the sun's side: a peak left of x = 735 takes the saddle to
        // its right, and the others the one to their left.
        const Point saddle = corner(peak.x < kSun.x ? i + 1 : i - 1);
        const Point foot{peak.x + (saddle.x - peak.x) * (whiteNoise(i, 3, ridge.seed) * 0.7f - 0.1f),
                         ridge.base + 0.25f * ridge.rise};
        // The light weakens as ridges come nearer, from an opacity of about 0.17 on the first to
        // 0.08 on the last.
        picture.polygon({peak, saddle, foot}, withAlpha(kDusk, 0.2f - 0.13f * ridge.nearness));
    }
    // Mist gathers at the ridge's foot before the next ridge is drawn, which lifts the nearer
    // outline off it. For the first ridge it starts at 465 - 37.5, cut to 427, and thickens over
    // 110 pixels.
    const int mistTop = int(ridge.base - 0.3f * ridge.rise);
    const Color mist = withAlpha(haze, 0.6f * (1 - ridge.nearness));
    picture.gradientDown({0, mistTop, kWidth, 110}, withAlpha(haze, 0), mist);
    // Begins where the gradient ends and in its final colour, so the two join without a step.
    picture.fill({0, mistTop + 110, kWidth, kHeight - mistTop}, mist);
}

void drawPines(Picture& picture)
{
    // The last tree stands at 69 * 15 = 1035 or a little beyond, so the row reaches past the right
    // edge.
    for (int tree = 0; tree < 70; ++tree) {
        const float x = float(tree) * 15 + 12 * whiteNoise(tree, 0, 41);
        // The ground climbs to the right, from 762 up to 718, and the trees may grow taller that
        // way too.
        const float ground = kHeight - 6 - 44 * smoothStep(300, kWidth, x);
        const float height = 34 + 62 * whiteNoise(tree, 1, 41) * smoothStep(100, 900, x);
        // The tiers start at 0, 0.24 and 0.48 of the height and are each half the height tall.
        // They overlap, and the lowest ends at 0.98, just above the ground.
        for (float tier : {0.0f, 0.24f, 0.48f}) {
            const float top = ground - height * (1 - tier);
            const float reach = height * (0.12f + 0.22f * tier);
            picture.polygon({{x, top}, {x + reach, top + 0.5f * height}, {x - reach, top + 0.5f * height}}, kInk);
        }
        // Blocks 32 wide at trees about 15 apart merge into solid ground. Each starts 3 pixels up,
        // to close the gap under the lowest tier, and its 64 rows reach below the picture's bottom
        // even where the ground is highest.
        picture.fill({int(x) - 16, int(ground) - 3, 32, 64}, kInk);
    }
}

// Seen from the side, flying left with its nose down.
void drawGunship(Picture& picture, Point centre, float size, Color color)
{
    // Coordinates are in units of size, with the nose at -1 and y growing downward. The -0.1 * x
    // term tilts the craft: at size 64 the nose point (-1, 0.1) lands 64 pixels left of the centre
    // and 12.8 below it.
    const auto at = [&](float x, float y) { return Point{centre.x + x * size, centre.y + (y - 0.1f * x) * size}; };
    picture.polygon({at(-1, 0.1f), at(-0.84f, -0.02f), at(-0.62f, -0.17f), at(-0.3f, -0.22f), at(-0.2f, -0.28f),
                     at(0.25f, -0.27f), at(0.45f, -0.11f), at(1.32f, -0.09f), at(1.52f, -0.46f), at(1.64f, -0.46f),
                     at(1.56f, 0.04f), at(0.4f, 0.12f), at(0.1f, 0.22f), at(-0.78f, 0.21f)},
                    color);
    picture.line(at(-0.04f, -0.26f), at(-0.04f, -0.42f), 0.08f * size, color);
    picture.line(at(-1.4f, -0.42f), at(1.3f, -0.42f), 0.03f * size, withAlpha(color, 0.8f));
    picture.line(at(-0.6f, 0.28f), at(-0.98f, 0.27f), 0.035f * size, color);
    picture.line(at(-0.56f, 0.2f), at(-0.6f, 0.28f), 0.08f * size, color);
    picture.line(at(-0.3f, 0.27f), at(0.04f, 0.27f), 0.09f * size, color);
    picture.disc(at(1.54f, -0.24f), 0.22f * size, withAlpha(color, 0.25f));
}

Picture backdrop()
{
    Picture picture = sky();
    for (const Ridge& ridge : kRidges)
        drawRidge(picture, ridge);
    drawPines(picture);
    drawGunship(picture, {800, 212}, 64, kInk);
    drawGunship(picture, {616, 272}, 30, mix(kInk, kDusk, 0.22f));
    // Painted last, to darken ridges and pines alike on the left. It fades out at x = 512, and the
    // leftmost rotor tip is at 616 - 1.4 * 30 = 574, so both gunships keep their colours.
    picture.gradientAcross({0, 0, kWidth / 2, kHeight}, withAlpha(kInk, 0.72f), withAlpha(kInk, 0));
    return picture;
}

// Twice the size at which it is laid out, to stay sharp at higher resolutions.
Picture logo()
{
    Picture picture(960, 176, withAlpha(kText, 0));
    drawEmblem(picture, {80, 88}, 76, kAccent);
    Lettering({.family = kNarrowFace, .size = 128, .tracking = 14}).draw(picture, 188, -4, "KORVANE", kText);
    Lettering({.family = kNarrowFace, .size = 28, .tracking = 13})
        .draw(picture, 196, 134, "THE HIGHLAND CAMPAIGN", kAccent);
    return picture;
}

} // namespace

void addMenuBackdrop(DataSet& data)
{
    data.add("mn_back.tga", writeTga(backdrop()));
    data.add("mn_logo.tga", writeTga(logo()));
}

} // namespace sample
