// What hits and rotors leave behind: bullet holes, blast scars, broken panes and ripples.

#include "core/base/fixed_matrix.h"
#include "sample/content/content.h"
#include "sample/formats/tga.h"
#include "sample/kit/palette.h"

#include <cmath>

namespace sample {

namespace {

using namespace palette;

// 0 in the middle and 1 at the nearest edge.
float radiusAt(float u, float v)
{
    // Scaled so that the middle of an edge gives 2 * 0.5 = 1. The corners lie further out, at
    // about 1.41.
    return 2 * std::hypot(u - 0.5f, v - 0.5f);
}

Picture bulletHole(std::uint32_t seed)
{
    return Picture::generate(32, 32, [&](float u, float v) {
        // Noise stretches the radius by a different amount in each direction, which makes the rim
        // ragged rather than round.
        const float radius = radiusAt(u, v) * (0.9f + 0.6f * smoothNoise(u, v, 6, seed));
        const Color chipped = mix(kSoot, kConcrete, smoothStep(0.2f, 0.45f, radius));
        // The edges are given in falling order, so opacity drops from full at 0.35 to none at
        // 0.85, short of the picture's border.
        return withAlpha(mix(chipped, kSmoke, smoothStep(0.45f, 0.6f, radius)), smoothStep(0.85f, 0.35f, radius));
    });
}

Picture blastScar()
{
    return Picture::generate(128, 128, [](float u, float v) {
        const float radius = radiusAt(u, v) * (1 + 0.7f * fractalNoise(u, v, 6, 3, 5));
        return withAlpha(mix(kSoot, kMud, radius * 0.6f), 0.92f * smoothStep(0.95f, 0.3f, radius));
    });
}

// A jagged hole, from which cracks run.
Picture brokenPane(std::uint32_t seed)
{
    constexpr int kSize = 64;
    constexpr int kCorners = 18;
    // The radius is a share of half the picture: 0.3 puts a corner 0.3 * 32 = 9.6 pixels from the
    // centre.
    const auto at = [](int corner, float radius) {
        const float angle = float(2 * kPi) * float(corner) / kCorners;
        return Point{kSize / 2 * (1 + radius * std::cos(angle)), kSize / 2 * (1 + radius * std::sin(angle))};
    };

    Picture picture(kSize, kSize, withAlpha(kGlass, 0));
    std::vector<Point> hole;
    for (int corner = 0; corner < kCorners; ++corner) {
        const float chance = whiteNoise(corner, 0, seed);
        // Even corners reach out to 0.3 to 0.45 and odd ones stay within 0.12 to 0.24, for noise
        // from 0 to 1. The ranges don't meet, so the hole is a star of nine points.
        hole.push_back(at(corner, corner % 2 == 0 ? 0.3f + 0.15f * chance : 0.12f + 0.12f * chance));
        // A crack carries on from a point of the star at the same angle. It ends at 0.7 at most,
        // about 22 pixels out, and so stays inside the picture.
        if (corner % 2 == 0)
            picture.line(hole.back(), at(corner, 0.5f + 0.2f * chance), 0.8f, withAlpha(kWhite, 0.8f));
    }
    picture.polygon(hole, kInk);
    // Drawn after the fill, which would otherwise cover the inner half of the rim. The remainder
    // joins the last corner to the first.
    for (int corner = 0; corner < kCorners; ++corner)
        picture.line(hole[corner], hole[(corner + 1) % kCorners], 0.8f, kHaze);
    return picture;
}

// Across is around the disc, and down is outward.
Picture ripples()
{
    return Picture::generate(64, 64, [](float u, float v) {
        // The sine runs through two whole waves from top to bottom, and the noise bends them.
        const float crest = 0.5f + 0.5f * std::sin(float(4 * kPi) * (v + 0.15f * smoothNoise(u, v, 4, 9)));
        // Cubing narrows the crests: a halfway value of 0.5 drops to 0.125.
        return withAlpha(kWhite, crest * crest * crest * fractalNoise(u, v, 8, 2, 10));
    });
}

Picture rippleFade()
{
    // Only v matters, so eight columns are enough. The product of the two steps is full from 0.25
    // to 0.35 and falls to nothing towards both ends.
    return Picture::generate(8, 64, [](float, float v) {
        return withAlpha(grey(0.6f), smoothStep(0.03f, 0.25f, v) * smoothStep(0.95f, 0.35f, v));
    });
}

} // namespace

void addMarkPictures(DataSet& data)
{
    // One seed runs through both lists: the holes take 1 to 4 and the panes 5 to 26. A name put in
    // the middle changes the picture of each name after it.
    std::uint32_t seed = 0;
    for (const std::string name : {"scorch1", "scorch2", "scorch3", "scorch4"})
        data.add(name + ".tga", writeTga(bulletHole(++seed)));
    for (const std::string name :
         {"brkglsa", "brkglsb", "brkglsc", "brkglsd", "eurgls1", "eurgls2", "cglas1a", "cglas1b",
          "cglas2a", "cglas2b", "atgls1a", "atgls1b", "atgls2a", "atgls2b", "atgls3a", "atgls3b",
          "atgls4a", "atgls4b", "cglwd1",  "atgls5a", "atgls5b", "atgls6a"})
        data.add(name + ".tga", writeTga(brokenPane(++seed)));
    data.add("bigscar.tga", writeTga(blastScar()));
    data.add("wake5.tga", writeTga(ripples()));
    data.add("wakegrad.tga", writeTga(rippleFade()));
}

} // namespace sample
