// A gull, a penguin and a piranha.

#include "sample/content/scenery.h"
#include "sample/kit/draft.h"
#include "sample/kit/palette.h"

namespace sample {
namespace {

using namespace palette;

// Larger than life, since gulls fly high.
void addGull(DataSet& data)
{
    Mesh gull("gull");
    Draft(SurfaceType::Flesh)
        .add(ellipsoid({}, {0.5f, 0.16f, 0.15f}, 6, 4) + ellipsoid({0.5f, 0, 0.08f}, {0.14f, 0.1f, 0.1f}, 6, 3), kSnow)
        .add(prism({{-0.35f, 0, 0}, {-0.8f, 0.18f, 0}, {-0.8f, -0.18f, 0}}, {0, 0, 0.03f}), kSnow)
        .trim(cylinder({0.6f, 0, 0.08f}, {0.8f, 0, 0.05f}, 0.04f, 0, 4), kAccent)
        .into(gull);
    // The arm and the tip are drawn once, for the side where y is positive. Both have the corners
    // {0.28, 0.8, 0.2} and {-0.08, 0.8, 0.2}, so the wing stays closed only if these change
    // together.
    const Shape arm =
        prism({{0.2f, 0.1f, 0.05f}, {0.28f, 0.8f, 0.2f}, {-0.08f, 0.8f, 0.2f}, {-0.2f, 0.1f, 0.05f}}, kUp * 0.03f);
    const Shape tip = prism({{0.28f, 0.8f, 0.2f}, {-0.15f, 1.45f, 0.08f}, {-0.08f, 0.8f, 0.2f}}, kUp * 0.03f);
    // Flipping y mirrors the shapes and the hinge, and the angle changes sign with them: 28 on one
    // side and -28 on the other, so both wings rise and fall together.
    for (const float side : {1.0f, -1.0f}) {
        // The hinge lies on the arm's inner edge, at y 0.1 and z 0.05, so the wing turns without
        // leaving the body.
        const int wing = gull.node({0, 0.1f * side, 0.05f});
        gull.sway(wing, Axis::X, 28 * side, 1.6f);
        Draft(SurfaceType::Flesh)
            .add(arm.scaled({1, side, 1}), kHaze)
            .add(tip.scaled({1, side, 1}), kGunmetal)
            .into(gull, wing);
    }
    gull.addTo(data);
}

void addPenguin(DataSet& data)
{
    // The white belly reaches x 0.07 + 0.15 = 0.22, past the dark body's 0.19, but only -0.08
    // behind, so it shows just in front.
    Draft(SurfaceType::Flesh)
        .add(ellipsoid({0, 0, 0.32f}, {0.19f, 0.2f, 0.36f}) + ellipsoid({0.03f, 0, 0.72f}, {0.12f, 0.11f, 0.12f}, 6, 4),
             kRubber)
        .add(ellipsoid({0.07f, 0, 0.31f}, {0.15f, 0.16f, 0.3f}), kSnow)
        .add(beam({0, 0.17f, 0.52f}, {-0.03f, 0.3f, 0.18f}, 0.1f, 0.03f).withMirror(), kRubber)
        .trim(cylinder({0.12f, 0, 0.72f}, {0.27f, 0, 0.69f}, 0.035f, 0, 4), kFlame)
        .trim(boxAt({0.1f, 0.08f, -0.04f}, {0.2f, 0.09f, 0.04f}).withMirror(), kFlame)
        .addTo(data, "penguin");
}

void addPiranha(DataSet& data)
{
    constexpr Vec3 kThickness{0, 0.01f, 0};
    Mesh fish("piranha");
    // The belly colour shows underneath, where it reaches z -0.15 against the body's -0.14.
    Draft(SurfaceType::Flesh)
        .add(ellipsoid({}, {0.24f, 0.06f, 0.14f}, 6, 4), kSteel)
        .add(ellipsoid({0.05f, 0, -0.05f}, {0.18f, 0.06f, 0.1f}, 6, 4), kEmber)
        .add(prism({{0.06f, 0, 0.11f}, {-0.1f, 0, 0.22f}, {-0.14f, 0, 0.07f}}, kThickness), kGunmetal)
        .into(fish);
    // The body ends at x -0.24, so the hinge and the fin's root at -0.18 stay hidden inside it as
    // the tail swings.
    const int tail = fish.node({-0.2f, 0, 0});
    fish.sway(tail, Axis::Z, 25, 3);
    fish.add(prism({{-0.18f, 0, 0}, {-0.38f, 0, 0.13f}, {-0.38f, 0, -0.13f}}, kThickness), kGunmetal, tail);
    fish.addTo(data);
}

} // namespace

void addAnimalModels(DataSet& data)
{
    addGull(data);
    addPenguin(data);
    addPiranha(data);
}

} // namespace sample
