/*
 * Draws small plants and the lights of the sky, and wraps each picture in a model of flat cards.
 * Plants are painted in pixels from the root up, finished with a vertical gradient, then set on
 * upright cards that cross. Lights are computed from distance and angle around the middle and go
 * on one square that turns to the viewer. Each picture is stored under the model's name, which is
 * how the model's material finds it. All randomness comes from noise with fixed seeds, so the
 * results are the same on every run.
 */
#include "sample/content/maps.h"

#include "sample/formats/model.h"
#include "sample/formats/tga.h"
#include "sample/kit/mesh.h"
#include "sample/kit/palette.h"

#include <cmath>

namespace sample {
namespace {

using namespace palette;

// The drawing code also has 64 as the middle and 126 as the shrub's foot written out, so a new
// size means changing those too.
constexpr int kPlantPixels = 128;

// Plants are tinted by the ground that they stand on, so their pictures are mostly shades of grey.
constexpr Color kPlantShade = 0xFF5A5A58;

// The same three arguments give the same value again. `aspect` keeps the traits of one item apart:
// drawBlade takes 0 to 2, so grassPicture uses 3 for the shade, or shade would go with shape.
float chance(int index, int aspect, std::uint32_t seed)
{
    return whiteNoise(index, aspect, seed);
}

// Filtering mixes in the colour of the empty pixels, so they need one that fits.
Picture plantCanvas()
{
    return {kPlantPixels, kPlantPixels, withAlpha(kPlantShade, 0)};
}

// Returns its tip.
Point drawBlade(Picture& picture, int index, std::uint32_t seed, float width, Color color)
{
    // Runs from -0.5 to 0.5 and drives the rest: blades near the sides are shorter and lean
    // outward. At 0.5 the root is at 99, the height is cut to 65%, and the lean is 8 to 28 pixels.
    // The tip so reaches 127 at most, still inside the picture.
    const float offCentre = chance(index, 0, seed) - 0.5f;
    const float root = 64 + 70 * offCentre;
    const float height = (55 + 68 * chance(index, 1, seed)) * (1 - 0.7f * std::abs(offCentre));
    const float lean = 36 * offCentre + 20 * (chance(index, 2, seed) - 0.5f);
    // Has 55% of the height but only 30% of the lean, which curves the blade. With height 100 and
    // lean 20 it sits 6 pixels over, where a straight blade would be 11 over.
    const Point bend{root + 0.3f * lean, kPlantPixels - 0.55f * height};
    const Point tip{root + lean, kPlantPixels - height};
    picture.polygon({{root - width, kPlantPixels},
                     {bend.x - 0.8f * width, bend.y},
                     tip,
                     {bend.x + 0.8f * width, bend.y},
                     {root + width, kPlantPixels}},
                    color);
    return tip;
}

// Has to come last, as it shades what has been drawn: from 1.22 at the top down to 0.80 at the
// roots.
void finishPlant(Picture& picture)
{
    picture.recolor([](float, float v, Color color) {
        // Empty pixels are set to the plain shade and not to the gradient, which keeps the colour
        // that filtering mixes in even.
        return alphaOf(color) == 0 ? withAlpha(kPlantShade, 0) : shade(color, 1.22f - 0.42f * v);
    });
}

Picture grassPicture()
{
    Picture picture = plantCanvas();
    for (int blade = 0; blade < 34; ++blade)
        drawBlade(picture, blade, 81, 2.4f, shade(kPlantShade, 0.82f + 0.4f * chance(blade, 3, 81)));
    finishPlant(picture);
    return picture;
}

Picture flowerPicture()
{
    Picture picture = plantCanvas();
    for (int stem = 0; stem < 9; ++stem) {
        const Point tip = drawBlade(picture, stem, 82, 1.8f, shade(kGrass, 0.7f));
        // With its centre 4 pixels below the tip and a radius of 5, the disc just covers the
        // blade's point. Stems 0, 3 and 6 get the pale flower.
        picture.disc({tip.x, tip.y + 4}, 5, shade(stem % 3 == 0 ? kCloud : kAccent, 0.55f));
    }
    finishPlant(picture);
    return picture;
}

Picture shrubPicture()
{
    Picture picture = plantCanvas();
    for (int leaf = 0; leaf < 420; ++leaf) {
        const float angle = float(kPi) * chance(leaf, 0, 83);
        // The square root spreads leaves evenly over the area. A quarter of them fall within half
        // the reach, which is a quarter of the area; without the root they would crowd at the
        // foot.
        const float reach = std::sqrt(chance(leaf, 1, 83));
        const Point centre{64 + 57 * reach * std::cos(angle), 126 - 116 * reach * std::sin(angle)};
        picture.disc(centre, 4.5f, shade(mix(kPlantShade, kLeaf, 0.3f), 0.55f + 0.45f * chance(leaf, 2, 83)));
    }
    finishPlant(picture);
    return picture;
}

// Upright cards that cross at each root. The game halves a plant's height, and can cache a whole view of plants with
// up to 36 vertices.
void addPlant(DataSet& data, const std::string& name, const Picture& picture, const std::vector<Vec3>& roots,
              int cardsEach, float width, float height)
{
    data.add(name + ".tga", writeTga(picture));
    Mesh plant(name);
    const Paint leaves = plant.cutout(name + ".tga");
    plant.material(leaves).alphaReference = 96;
    const Vec3 up{0, 0, 2 * height};
    float angle = 0;
    for (const Vec3& root : roots) {
        // The cards of one root share out half a turn, since a card turned by a full half turn
        // lies in the same plane again. The extra 0.7 radians then keep the next root's cards from
        // being parallel to these.
        for (int card = 0; card < cardsEach; ++card, angle += float(kPi) / float(cardsEach)) {
            const Vec3 half = Vec3{std::cos(angle), std::sin(angle), 0} * (width / 2);
            plant.add(panel({root - half, root + half, root + half + up, root - half + up}), leaves).ghost();
        }
        angle += 0.7f;
    }

    // Lamps light every card as they do the ground, whichever way it faces.
    ModelObject model;
    // The normals can be replaced only once the model is built, so this writes the model itself
    // and doesn't use addTo. Up is y here, though the mesh is laid out with z up.
    plant.build(model);
    for (ModelVertex& vertex : model.vertices)
        vertex.normal = {0, 1, 0};
    data.add(name + ".3di", writeModel(model));
}

// From `colorAt(distance from the middle, angle)`, fading to black at the rim.
template <class Shader>
Picture radial(int size, Shader colorAt)
{
    return Picture::generate(size, size, [&](float u, float v) {
        // 0 in the middle, 1 at the middle of each side and about 1.41 in the corners. The fade
        // starts at 0.7 and is complete at 0.98, so no square edge shows.
        const float reach = 2 * std::hypot(u - 0.5f, v - 0.5f);
        return shade(colorAt(reach, std::atan2(v - 0.5f, u - 0.5f)), smoothStep(0.98f, 0.7f, reach));
    });
}

Picture sunPicture()
{
    return radial(128, [](float reach, float) {
        return mix(shade(kSunlight, 0.75f * std::pow(std::max(0.0f, 1 - reach), 2.0f)), kWhite,
                   smoothStep(0.3f, 0.22f, reach));
    });
}

Picture moonPicture()
{
    return radial(128, [](float reach, float angle) {
        // The moon's disc ends at a reach of 0.42, so the noise is read between 0.08 and 0.92
        // there.
        const float seas = fractalNoise(0.5f + reach * std::cos(angle), 0.5f + reach * std::sin(angle), 4, 3, 91);
        return mix(shade(kSky, 0.16f * (1 - reach)), shade(kSnow, 0.5f + 0.6f * seas), smoothStep(0.42f, 0.39f, reach));
    });
}

Picture glarePicture(Color color, float rayStrength)
{
    return radial(256, [=](float reach, float angle) {
        const float rays = smoothNoise(angle / float(2 * kPi) + 0.5f, 0, 28, 92);
        // Noise around the circle varies the exponent, which makes rays. A strength of 0.6 gives
        // 1.8 to 3, so halfway out the brightness ranges from 0.29 to 0.13; a strength of 0 gives
        // a plain round glow. It must stay below 2.4 or the exponent could reach zero. The clamp
        // matters in the corners, where a negative base with a fractional exponent would give NaN.
        return shade(color, std::pow(std::max(0.0f, 1 - reach), 2.4f + rayStrength * (1 - 2 * rays)));
    });
}

enum class Brightness { Steady, FromGame };

// A shining square that faces the viewer, which also frees it from the scale that it is drawn with.
void addShine(DataSet& data, const std::string& name, const Picture& picture, float radius, Brightness brightness)
{
    data.add(name + ".tga", writeTga(picture));
    Mesh shine(name);
    const Paint light = shine.flare(name + ".tga");
    if (brightness == Brightness::FromGame) {
        // The colour now follows a register that the game sets, in place of a fixed strength.
        shine.material(light).colorChannel = {
            {kWaveRegister, std::uint8_t(ControlRegister::UplIntensity)}, 0, 0xFFFFFF};
    }
    shine.faceCamera(0);
    // The square lies in the plane x = 0 and is twice the radius wide, so the sun's 9 makes it 18
    // across.
    shine.add(panel({{0, radius, -radius}, {0, -radius, -radius}, {0, -radius, radius}, {0, radius, radius}}), light)
        .ghost();
    shine.addTo(data);
}

} // namespace

void addLandscapeModels(DataSet& data)
{
    // Four roots with two cards of four corners each make 32 vertices, within the 36 that can be
    // cached. A fifth root would make 40.
    const std::vector<Vec3> scattered{{0.7f, 0.5f, 0}, {-0.8f, 0.6f, 0}, {-0.5f, -0.8f, 0}, {0.9f, -0.7f, 0}};
    addPlant(data, "grass", grassPicture(), scattered, 2, 0.85f, 0.42f);
    addPlant(data, "flowers", flowerPicture(), {{0.1f, 0.9f, 0}, {0, -0.2f, 0}}, 2, 0.6f, 0.5f);
    // The inner braces are one root at the origin. An empty list would give a plant without cards.
    addPlant(data, "shrub", shrubPicture(), {{}}, 3, 1.7f, 1.1f);

    addShine(data, "fsun", sunPicture(), 9, Brightness::Steady);
    addShine(data, "moon", moonPicture(), 6, Brightness::Steady);
    addShine(data, "fstar", radial(8, [](float, float) { return shade(kSnow, 0.8f); }), 0.7f, Brightness::Steady);
    addShine(data, "fglare", glarePicture(kSunlight, 0.6f), 42, Brightness::FromGame);
    addShine(data, "moonglow", glarePicture(shade(kSky, 0.25f), 0), 24, Brightness::FromGame);
    // Halving twice takes the 256 pixel glare down to 64, enough for so small a square.
    addShine(data, "upl", glarePicture(kFlash, 0.3f).halved().halved(), 0.7f, Brightness::FromGame);
}

} // namespace sample
