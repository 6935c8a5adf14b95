// Fences, stores, explosives and small machines.

#include "core/base/format.h"
#include "sample/content/scenery.h"
#include "sample/data_set.h"
#include "sample/formats/pcx.h"
#include "sample/formats/tga.h"
#include "sample/kit/draft.h"
#include "sample/kit/mesh.h"
#include "sample/kit/palette.h"
#include "sample/kit/picture.h"
#include "sample/kit/rotation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sample {
namespace {

using namespace palette;

constexpr Color kPlanks = shade(kWood, 0.8f);

// Flames rise from the triangles of a husk's second node.
void addBurningHusk(DataSet& data, std::string_view name, const Draft& remains, const std::vector<Vec3>& fires)
{
    Mesh husk(name);
    remains.charred().into(husk);
    const int embers = husk.node();
    for (Vec3 fire : fires)
        husk.add(panel({fire, fire + Vec3{0.15f, 0, 0}, fire + Vec3{0, 0.15f, 0}}), kEmber, embers);
    husk.addTo(data);
}

Draft splinters(float reach)
{
    Draft heap(SurfaceType::Wood);
    for (int i = 0; i < 7; ++i)
        heap.add(boxAt({reach / 3, reach / 4, 0.04f + 0.025f * float(i)}, {reach, 0.18f, 0.04f})
                     .turned(turn(83 * float(i), float(i % 3) * 4)),
                 i % 2 ? kPlanks : kBark);
    return heap;
}

void addFence(DataSet& data)
{
    Mesh fence("fence");
    Draft timber(SurfaceType::Wood);
    for (const float x : {-1.93f, 0.0f, 1.93f})
        timber.add(boxAt({x, 0, 0.4f}, {0.14f, 0.14f, 1.8f}), kBark);
    for (const float height : {0.35f, 0.72f, 1.09f})
        timber.add(boxAt({0, 0.09f, height}, {4, 0.05f, 0.16f}), kPlanks);
    timber.into(fence);
    fence.volume(box({-2, -0.1f, -0.5f}, {2, 0.12f, 1.2f}));
    fence.addTo(data);
}

void addSandbags(DataSet& data)
{
    Mesh wall("sandbags");
    Draft bags(SurfaceType::Sand);
    for (int course = 0; course < 4; ++course) {
        const int count = 4 - course % 2;
        for (int i = 0; i < count; ++i) {
            const float along = 0.75f * (float(i) - float(count - 1) / 2);
            bags.add(bevelledBox({0, along, 0.11f + 0.25f * float(course)}, {0.7f - 0.05f * float(course), 0.78f, 0.3f},
                                 0.09f),
                     shade(kCanvas, 0.88f + 0.09f * float((i + 2 * course) % 3)));
        }
    }
    bags.into(wall);
    wall.volume(box({-0.33f, -1.5f, -0.5f}, {0.33f, 1.5f, 1}));
    wall.addTo(data);
}

void addRails(DataSet& data)
{
    Draft track(SurfaceType::Railroad);
    track.add(boxAt({0, 0.72f, 0.14f}, {16, 0.09f, 0.12f}).withMirror(), kSteel);
    constexpr int kSleepers = 16;
    for (int sleeper = 0; sleeper < kSleepers; ++sleeper) {
        const float x = float(sleeper) - (kSleepers - 1) / 2.0f;
        track.add(boxAt({x, 0, 0}, {0.3f, 2.3f, 0.16f}), kBark);
    }
    track.addTo(data, "rails");
}

void addPier(DataSet& data)
{
    Mesh pier("pier");
    Draft timber(SurfaceType::Wood);
    for (int plank = 0; plank < 12; ++plank)
        timber.add(boxAt({float(plank) - 5.5f, 0, -0.08f}, {0.95f, 3, 0.16f}), shade(kPlanks, plank % 2 ? 1 : 0.88f));
    for (const float x : {-4.0f, 0.0f, 4.0f})
        timber.add(cylinder({x, 1.5f, -7}, {x, 1.5f, 0.6f}, 0.17f, 0.17f, 6).withMirror(), kBark);
    timber.into(pier);
    pier.volume(box({-6, -1.5f, -0.5f}, {6, 1.5f, 0}));
    pier.addTo(data);
}

void addBarrel(DataSet& data)
{
    constexpr Color kPaint = shade(kTeamRed, 0.75f);
    Draft barrel(SurfaceType::Metal);
    barrel.solid(cylinder({}, {0, 0, 1}, 0.34f, 0.34f, 10), kPaint)
        .trim(cylinder({0, 0, 0.42f}, {0, 0, 0.58f}, 0.345f, 0.345f, 10), kAccent)
        .trim(cylinder({0.18f, 0, 1}, {0.18f, 0, 1.04f}, 0.05f), kSteel);
    for (const float height : {0.02f, 0.3f, 0.67f, 0.95f})
        barrel.trim(cylinder({0, 0, height}, {0, 0, height + 0.04f}, 0.36f, 0.36f, 10), shade(kPaint, 0.7f));
    barrel.addTo(data, "barrel");
}

void addCrate(DataSet& data)
{
    Draft crate(SurfaceType::Wood);
    crate.solid(boxAt({0, 0, 0.55f}, {1.1f, 1.1f, 1.1f}), kWood);
    const Shape battens = boxAt({0.52f, 0.52f, 0.56f}, {0.13f, 0.13f, 1.13f}) +
                          boxAt({0.52f, 0, 0.06f}, {0.12f, 1, 0.12f}) + boxAt({0.52f, 0, 1.06f}, {0.12f, 1, 0.12f}) +
                          beam({0.54f, -0.47f, 0.1f}, {0.54f, 0.47f, 1.02f}, 0.07f, 0.11f);
    for (const float heading : {0.0f, 90.0f, 180.0f, 270.0f})
        crate.trim(battens.turned(turn(heading)), shade(kWood, 0.68f));
    crate.addTo(data, "crate");
    splinters(1.1f).addTo(data, "cratex");
}

// The engine's cooling fan behind a round guard, on a plate of the housing's paint, so that the picture can turn
// about its centre without its corners showing.
Picture fanPicture()
{
    constexpr int kBlades = 4;
    // A turned corner wraps round to the far side of the picture, which must be housing there too.
    constexpr float kGuard = 0.58f;
    return Picture::generate(64, 64, [=](float u, float v) {
        const float x = 2 * u - 1, y = 2 * v - 1, reach = std::hypot(x, y);
        if (reach > kGuard)
            return kOlive;
        if (reach > kGuard - 0.06f || reach < 0.08f)
            return kGunmetal;
        const float angle = std::atan2(y, x) * kBlades / (2 * std::numbers::pi_v<float>);
        const bool blade = angle - std::floor(angle) < 0.3f;
        return blade ? shade(kSteel, 1.1f - 0.4f * reach) : shade(kGunmetal, 0.5f);
    });
}

// A material channel that turns the picture about its centre, at this many 1/256 turns a second.
constexpr std::uint8_t kTurnAboutCentre = 0x20;
constexpr std::uint16_t kFanRate = 320;

void addGenerator(DataSet& data)
{
    Draft generator(SurfaceType::Metal);
    generator.solid(bevelledBox({0, 0, 0.7f}, {1.9f, 1, 1}, 0.08f), kOlive)
        .add(boxAt({0, 0.4f, 0.1f}, {2.2f, 0.14f, 0.2f}).withMirror(), kGunmetal)
        .add(cylinder({-0.6f, 0.2f, 1.2f}, {-0.6f, 0.2f, 1.8f}, 0.07f), kRust)
        .trim(boxAt({0.55f, 0, 0.8f}, {0.4f, 1.03f, 0.35f}), kSteel);
    for (const float height : {0.5f, 0.65f, 0.8f, 0.95f})
        generator.trim(boxAt({-0.3f, 0, height}, {0.9f, 1.03f, 0.06f}), kRubber);
    data.add("genfan.tga", writeTga(fanPicture()));
    Mesh genset("genset");
    generator.into(genset);
    const Paint fan = genset.texture("genfan.tga");
    genset.material(fan).channelU = {{.kind = kTurnAboutCentre, .rate = kFanRate}};
    genset.material(fan).channelV = {{.kind = kTurnAboutCentre, .rate = kFanRate}};
    // At each end of the housing.
    constexpr float kEnd = 0.96f, kHalf = 0.42f, kZ = 0.72f;
    for (const float end : {-kEnd, kEnd}) {
        const float right = end > 0 ? 1 : -1; // Counter-clockwise as seen from outside.
        genset.add(panel({{end, -right * kHalf, kZ - kHalf},
                          {end, right * kHalf, kZ - kHalf},
                          {end, right * kHalf, kZ + kHalf},
                          {end, -right * kHalf, kZ + kHalf}}),
                   fan);
    }
    genset.addTo(data);
    addBurningHusk(data, "gensetx", generator.turned(turn(8, 0, 9)), {{0, 0, 1.22f}});
}

// Dark steel plates welded together, the seams standing out a little in the heights of the alpha channel. Their
// brightness comes from the sky that they mirror.
Picture tankPlatePicture()
{
    constexpr int kPlate = 32;
    constexpr int kSeamHeight = 255;
    constexpr int kPlateHeight = 150;
    Picture picture = Picture::generate(
        64, 64, [](float u, float v) { return shade(kSteel, 0.45f + 0.1f * fractalNoise(u, v, 4, 3, 61)); });
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const bool seam = y % kPlate < 2 || (x + y / kPlate * kPlate / 2) % kPlate < 2;
            Color& pixel = picture.at(x, y);
            const Color colour = seam ? shade(pixel, 0.8f) : pixel;
            pixel = rgba(redOf(colour), greenOf(colour), blueOf(colour), seam ? kSeamHeight : kPlateHeight);
        }
    }
    return picture;
}

void addFuelTank(DataSet& data)
{
    const auto hoop = [](float x, float radius) { return ring({x, 0, 1.7f}, kForward, radius, radius, 10); };
    Draft cradle(SurfaceType::Cement);
    for (const float x : {-1.7f, 1.7f})
        cradle.solid(boxAt({x, 0, 0.3f}, {0.5f, 2, 1.2f}), shade(kConcrete, 0.65f));

    // The shell catches the sky in its plates.
    data.add("tankplate.tga", writeTga(tankPlatePicture()));
    Mesh tank("fueltank");
    const Paint plates = tank.texture("tankplate.tga", 1.6f);
    tank.bump(plates, ModelEffect::BumpSpecular);
    tank.add(loft({hoop(-3, 0.6f), hoop(-2.6f, 1.2f), hoop(2.6f, 1.2f), hoop(3, 0.6f)}), plates)
        .solid()
        .surface(SurfaceType::Metal);
    Draft(SurfaceType::Metal)
        .trim(loft({hoop(-0.4f, 1.22f), hoop(0.4f, 1.22f)}), shade(kTeamRed, 0.75f))
        .add(cylinder({1.2f, 0, 2.7f}, {1.2f, 0, 3.15f}, 0.35f), kGunmetal)
        .add(cradle)
        .into(tank);
    tank.addTo(data);
    cradle
        .add(loft({hoop(-3, 0.6f), hoop(-2.6f, 1.2f), hoop(-0.9f, 1.3f)}).turned(turn(10, -14), {-1.7f, 0, 0}), kSteel)
        .add(loft({hoop(1, 1.3f), hoop(2.6f, 1.2f), hoop(3, 0.6f)}).turned(turn(-16, 18), {1.7f, 0, 0}), kSteel);
    addBurningHusk(data, "fueltankx", cradle, {{0, 0.3f, 0.1f}, {-0.6f, -0.6f, 0.1f}});
}

void addExplosives(DataSet& data)
{
    Draft(SurfaceType::Metal)
        .add(bevelledBox({0, 0, 0.24f}, {0.09f, 0.36f, 0.2f}, 0.025f), kOlive)
        .trim(boxAt({0.047f, 0, 0.25f}, {0.005f, 0.24f, 0.03f}), kAccent)
        .trim((beam({0, 0.12f, 0.15f}, {0.08f, 0.14f, 0}, 0.015f, 0.015f) +
               beam({0, 0.12f, 0.15f}, {-0.08f, 0.14f, 0}, 0.015f, 0.015f))
                  .withMirror(),
              kGunmetal)
        .addTo(data, "fieldmine");

    Draft(SurfaceType::Cloth)
        .add(bevelledBox({0, 0, 0.11f}, {0.36f, 0.48f, 0.22f}, 0.05f), kCanvas)
        .trim(boxAt({0, 0.13f, 0.11f}, {0.37f, 0.04f, 0.23f}).withMirror(), kMud)
        .trim(boxAt({0, 0, 0.24f}, {0.1f, 0.12f, 0.05f}), kTeamRed)
        .addTo(data, "demopack");

    const auto hoop = [](float x, float radius) { return ring({x, 0, 0.5f}, kForward, radius, radius); };
    Draft(SurfaceType::HeavyMetal)
        .solid(loft({hoop(-1, 0.08f), hoop(-0.3f, 0.28f), hoop(0.6f, 0.28f), hoop(1, 0.08f)}), kOlive)
        .trim(loft({hoop(0.4f, 0.29f), hoop(0.52f, 0.29f)}), kAccent)
        .add(boxAt({-0.9f, 0, 0.5f}, {0.4f, 0.7f, 0.03f}) + boxAt({-0.9f, 0, 0.5f}, {0.4f, 0.03f, 0.7f}), kGunmetal)
        .add(boxAt({-0.25f, 0, 0.14f}, {0.15f, 0.7f, 0.28f}) + boxAt({0.45f, 0, 0.14f}, {0.15f, 0.7f, 0.28f}), kPlanks)
        .addTo(data, "bomb");

    Draft pot(SurfaceType::Metal);
    pot.solid(cylinder({}, {0, 0, 0.5f}, 0.24f), kSteel)
        .trim(cylinder({0, 0, 0.3f}, {0, 0, 0.4f}, 0.25f), kGood)
        .add(cylinder({0, 0, 0.5f}, {0, 0, 0.65f}, 0.2f, 0.06f), kGunmetal);
    pot.addTo(data, "smokepot");
    pot.charred().addTo(data, "smokepotx");
}

void addSearchlight(DataSet& data)
{
    Draft(SurfaceType::Metal)
        .solid(cylinder({0, 0, -0.5f}, {0, 0, kSearchlightHeight - 0.6f}, 0.18f, 0.12f), kSteel)
        .solid(cylinder({0, 0, -0.5f}, {0, 0, 0.3f}, 0.6f, 0.45f), shade(kConcrete, 0.65f))
        .addTo(data, "lamppost");

    Draft housing(SurfaceType::Metal);
    housing.add(cylinder({-0.45f, 0, 0}, {0.4f, 0, 0}, 0.3f, 0.46f, 10), kOlive)
        .add(boxAt({0, 0.47f, -0.27f}, {0.14f, 0.06f, 0.7f}).withMirror() + boxAt({0, 0, -0.6f}, {0.2f, 1, 0.08f}),
             kGunmetal);
    housing.charred().addTo(data, "searchltx");

    Mesh light("searchlt");
    housing.into(light);
    light.add(cylinder({0.4f, 0, 0}, {0.42f, 0, 0}, 0.41f, 0.41f, 10), light.lamp(kFlash));
    const Paint shaft = light.glass(kFlash, 0.1f);
    light.material(shaft).flags.set(ModelMaterialFlag::NoSceneLight);
    light.material(shaft).colorChannel = {{kWaveConstant, 0, 0}, kFlash & 0xFFFFFF, kFlash & 0xFFFFFF};
    light.add(cylinder({0.43f, 0, 0}, {12, 0, 0}, 0.4f, 1.3f, 10), shaft).ghost();
    light.addTo(data);
}

void addLift(DataSet& data)
{
    Draft(SurfaceType::Metal)
        .solid(boxAt({0, 0, 0}, {2.6f, 2.6f, 0.4f}), kGunmetal)
        .trim(boxAt({0, 1.2f, 0.01f}, {2.62f, 0.22f, 0.4f}).withMirror(), kAccent)
        .add((boxAt({1.2f, 1.2f, 0.7f}, {0.07f, 0.07f, 1}) + boxAt({-1.2f, 1.2f, 0.7f}, {0.07f, 0.07f, 1}) +
              boxAt({0, 1.2f, 1.2f}, {2.47f, 0.07f, 0.07f}))
                 .withMirror(),
             kSteel)
        .addTo(data, "lift");
}

// Both have their origin where the cistern rests on the stand. It falls through the boards and onto the pad.
void addCistern(DataSet& data)
{
    const Draft pad =
        Draft(SurfaceType::Cement).add(boxAt({0, 0, -kCisternHeight}, {2.8f, 2.8f, 0.2f}), shade(kConcrete, 0.65f));
    Draft stand(SurfaceType::Wood);
    stand.add(Draft().add(boxAt({0, 0, -0.1f}, {2.2f, 2.2f, 0.2f}), kPlanks).ghostly()).add(pad);
    for (const float heading : {0.0f, 90.0f, 180.0f, 270.0f})
        stand
            .solid(beam({1.1f, 1.1f, -kCisternHeight - 0.3f}, {0.9f, 0.9f, -0.1f}, 0.2f, 0.2f).turned(turn(heading)),
                   kBark)
            .add(beam({1.06f, -1.06f, -2.6f}, {0.92f, 0.92f, -0.4f}, 0.08f, 0.12f).turned(turn(heading)), kPlanks);
    stand.addTo(data, "stand");
    splinters(2.4f).moved({0, 0, 0.1f - kCisternHeight}).add(pad).addTo(data, "standx");

    Draft(SurfaceType::Metal)
        .solid(cylinder({}, {0, 0, 1.6f}, 1, 1, 10), kSteel)
        .add(cylinder({0, 0, 1.6f}, {0, 0, 2.1f}, 1.1f, 0, 10), kRust)
        .trim(cylinder({0, 0, 0.75f}, {0, 0, 0.85f}, 1.02f, 1.02f, 10), kGunmetal)
        .addTo(data, "cistern");
}

// It falls with its nose up, so the canopy is ahead of it.
void addDropCanister(DataSet& data)
{
    Draft canister(SurfaceType::Cloth);
    canister.add(cylinder({-0.7f, 0, 0}, {0.7f, 0, 0}, 0.3f), kOlive)
        .add(loft({ring({4, 0, 0}, kForward, 2.2f, 2.2f, 10), ring({5, 0, 0}, kForward, 1.7f, 1.7f, 10),
                   ring({5.6f, 0, 0}, kForward, 0.5f, 0.5f, 10)}),
             kPlaster);
    for (int cord = 0; cord < 6; ++cord)
        canister.add(beam({0.7f, 0, 0}, {4, 2, 0}, 0.03f, 0.03f).turned(turn(0, 0, 60 * float(cord))), kKhaki);
    canister.addTo(data, "canister");
}

void addSpottingScope(DataSet& data)
{
    constexpr Vec3 kHead{0, 0, 1.45f};
    Mesh scope("spotscope", "ewpn");
    Draft tripod(SurfaceType::Metal);
    for (const float heading : {0.0f, 120.0f, 240.0f})
        tripod.add(beam({0.5f, 0, 0}, kHead, 0.05f, 0.05f).turned(turn(heading)), kBark);
    tripod.into(scope);
    Draft(SurfaceType::Metal)
        .add(cylinder({-0.25f, 0.09f, 1.53f}, {0.4f, 0.09f, 1.53f}, 0.05f, 0.09f).withMirror(), kOlive)
        .trim(cylinder({0.4f, 0.09f, 1.53f}, {0.41f, 0.09f, 1.53f}, 0.07f).withMirror(), kGlass)
        .into(scope, scope.node(kHead));
    scope.addTo(data);
}

// The side of a plate's pictures; the brushed finish has one streak to a row of them.
constexpr int kPlatePixels = 64;

// Steel with the heights of its surface in the alpha channel: 255 is the top.
template <class Height>
Picture steelPlate(Color metal, std::uint32_t seed, Height heightAt)
{
    return Picture::generate(kPlatePixels, kPlatePixels, [&](float u, float v) {
        const Color colour = shade(metal, 0.8f + 0.2f * fractalNoise(u, v, 4, 3, seed));
        return rgba(redOf(colour), greenOf(colour), blueOf(colour), std::clamp(int(255 * heightAt(u, v)), 0, 255));
    });
}

// The plates' dents and rivets stand in rows of this many across and down.
constexpr float kStudsAcross = 4;

// How far a point lies from the middle of its cell of the rows, in cells.
float fromStudMiddle(float u, float v)
{
    const float cellU = u * kStudsAcross - std::floor(u * kStudsAcross) - 0.5f;
    const float cellV = v * kStudsAcross - std::floor(v * kStudsAcross) - 0.5f;
    return std::hypot(cellU, cellV);
}

// Round dents, hammered in.
float hammered(float u, float v)
{
    return 0.6f + 0.4f * smoothStep(0.1f, 0.4f, fromStudMiddle(u, v));
}

// Paint worn through along a few scratches, where the bare metal stands highest.
Picture paintedPlate()
{
    return Picture::generate(kPlatePixels, kPlatePixels, [](float u, float v) {
        const bool scratched =
            std::abs(std::fmod(u * 3 + v * 1.3f + 0.3f * smoothNoise(u, v, 3, 71), 1.0f) - 0.5f) < 0.03f;
        const Color paint = shade(kOlive, 0.85f + 0.15f * fractalNoise(u, v, 5, 3, 72));
        return scratched ? rgba(200, 200, 196, 255) : withAlpha(paint, 0.25f);
    });
}

// Fine streaks along the plate, as a wire brush leaves them; the highlight runs across them.
Picture brushedStreaks()
{
    return Picture::generate(kPlatePixels, kPlatePixels, [](float u, float v) {
        const float streak = whiteNoise(int(v * kPlatePixels), 0, 73);
        const float highlight = std::exp(-std::pow((u - 0.5f) * 4, 2.0f));
        return grey(0.35f + 0.15f * streak + 0.45f * highlight);
    });
}

// Across, from the light behind the surface to the light full on it; down, from the half vector away from the normal
// to along it. The alpha is the highlight, which only a surface turned almost into the half vector catches.
Picture greyGradient()
{
    return Picture::generate(kPlatePixels, kPlatePixels, [](float u, float v) {
        return withAlpha(grey(0.15f + 0.85f * u), 0.7f * std::pow(v, 12.0f));
    });
}

// The normals of a plate's front, which faces the model's x, in the model's own axes and tilted by the slopes of the
// heights in the picture's alpha channel. The finishes that light a surface in the model's space read these.
Picture frontNormals(const Picture& heights)
{
    constexpr float kSlope = 2;
    const int width = heights.width(), height = heights.height();
    const auto heightAt = [&](int x, int y) {
        return float(alphaOf(heights.at((x + width) % width, (y + height) % height))) / 255;
    };
    const auto channel = [](float n) { return std::clamp(int((n + 1) * 127.5f), 0, 255); };
    Picture normals(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Seen from the front, the picture's right runs along -y and its down along -z.
            const float across = heightAt(x + 1, y) - heightAt(x - 1, y);
            const float down = heightAt(x, y + 1) - heightAt(x, y - 1);
            const Vec3 normal = toDeviceAxes(normalize(Vec3{1, kSlope * across, kSlope * down}));
            normals.at(x, y) = rgba(channel(normal.x), channel(normal.y), channel(normal.z));
        }
    }
    return normals;
}

// A plate whose finish is lit in the model's space, with its normals worked out beforehand beside its picture.
void addPlateWithNormals(DataSet& data, std::string_view name, const Picture& picture)
{
    data.add(str_Format("%s.tga", name), writeTga(picture));
    data.add(str_Format("%s.mdt", name), writeTga(frontNormals(picture)));
}

// Round rivets in rows.
float riveted(float u, float v)
{
    return 0.5f + 0.5f * smoothStep(0.16f, 0.08f, fromStudMiddle(u, v));
}

// A steel stand with two rows of trial plates of armour, each finished in its own way.
void addPlateRack(DataSet& data)
{
    data.add("plate_hammer.tga", writeTga(steelPlate(kSteel, 74, hammered)));
    data.add("plate_worn.tga", writeTga(paintedPlate()));
    data.add("plate_brush.tga", writeTga(steelPlate(kSteel, 75, [](float, float v) {
                 return 0.8f + 0.2f * whiteNoise(int(v * kPlatePixels), 1, 73);
             })));
    data.add("plate_blued.tga", writeTga(steelPlate(mix(kSteel, kDeepWater, 0.5f), 76, [](float u, float v) {
                 return 0.7f + 0.3f * smoothNoise(u, v, 4, 77);
             })));
    addPlateWithNormals(data, "plate_rivet", steelPlate(kSteel, 78, riveted));
    addPlateWithNormals(data, "plate_cast", steelPlate(shade(kSteel, 0.8f), 79, [](float u, float v) {
                            return 0.5f + 0.5f * fractalNoise(u, v, 6, 3, 80);
                        }));
    addPlateWithNormals(data, "plate_polish", steelPlate(shade(kSteel, 1.15f), 82, [](float u, float) {
                            return 0.9f + 0.1f * std::cos(u * 16 * std::numbers::pi_v<float>);
                        }));
    addPlateWithNormals(data, "plate_drab", steelPlate(kOlive, 83, [](float u, float v) {
                            return 0.75f + 0.25f * smoothNoise(u, v, 3, 84);
                        }));
    data.add("IllumMap_Aniso.tga", writeTga(brushedStreaks()));
    // Too long a name for the archive, so it lies beside it.
    data.addLoose("IllumMap_GrayGradient.tga", writeTga(greyGradient()));

    constexpr float kSide = 0.8f;
    constexpr float kRows[] = {1.45f, 0.55f};
    constexpr float kBar = 0.08f;
    constexpr float kSpacing = 0.92f;
    Mesh rack("platerack");
    Draft frame(SurfaceType::Metal);
    frame.add(boxAt({0, 0, 0.05f}, {0.6f, 4, 0.1f}), kGunmetal)
        .add(boxAt({-0.06f, 1.9f, 1}, {kBar, kBar, 2}).withMirror(), kGunmetal);
    for (const float bar : {0.1f, 1.0f, 1.9f})
        frame.add(boxAt({-0.06f, 0, bar}, {kBar, 3.8f, kBar}), kGunmetal);
    frame.into(rack);
    constexpr struct {
        const char* picture;
        ModelEffect finish;
    } kPlates[] = {
        {"plate_hammer.tga", ModelEffect::BumpChrome},     {"plate_worn.tga", ModelEffect::BumpChromeLayered},
        {"plate_brush.tga", ModelEffect::Anisotropic},     {"plate_blued.tga", ModelEffect::IllumGradient},
        {"plate_rivet.tga", ModelEffect::ObjectSpaceBump}, {"plate_cast.tga", ModelEffect::DiffuseSpecular},
        {"plate_polish.tga", ModelEffect::Phong},          {"plate_drab.tga", ModelEffect::PhongTargets},
    };
    for (int i = 0; const auto& [picture, finish] : kPlates) {
        const Paint plate = rack.texture(picture, kSide);
        rack.bump(plate, finish);
        const float left = (1.5f - float(i % 4)) * kSpacing;
        rack.add(boxAt({0, left, kRows[i / 4]}, {0.04f, kSide, kSide}), plate).solid().surface(SurfaceType::HeavyMetal);
        ++i;
    }
    rack.addTo(data);
}

// The canvas of the hanging target: woven threads, every one of them a ridge, and black rings painted on, which
// stand a little above the weave. The sheet is as wide as it is high, and each of its two halves has a picture.
constexpr int kSheetPixels = 128;
constexpr float kThreadsAcross = 48;

Picture sheetHalf(bool lower)
{
    return Picture::generate(kSheetPixels, kSheetPixels / 2, [&](float u, float v) {
        const float down = (v + (lower ? 1 : 0)) / 2; // Down the whole sheet, from 0 to 1.
        const float ringDistance = std::hypot(u - 0.5f, down - 0.5f) * 10;
        const bool painted = ringDistance < 0.6f || (ringDistance < 4.4f && std::fmod(ringDistance, 1.2f) < 0.45f);
        const float warp = std::abs(std::sin(u * kThreadsAcross * std::numbers::pi_v<float>));
        const float weft = std::abs(std::sin(down * kThreadsAcross * std::numbers::pi_v<float>));
        const float height = 0.35f + 0.3f * std::max(warp, weft) + (painted ? 0.3f : 0);
        const Color colour = painted ? kInk : shade(kCanvas, 1.05f + 0.1f * (warp - weft));
        return rgba(redOf(colour), greenOf(colour), blueOf(colour), std::clamp(int(255 * height), 0, 255));
    });
}

// A canvas target hung from a bar between two posts. The sheet is skinned to two bones, which sway in the wind, and
// bends where they meet; its front is lit in the model's space through the normals of its weave.
void addHangingTarget(DataSet& data)
{
    constexpr float kHalfWidth = 0.7f, kTop = 2.1f, kBottom = 0.7f, kThickness = 0.02f;
    constexpr float kJoint = (kTop + kBottom) / 2;
    Mesh target("tgsheet");
    target.setSkinned();
    Draft(SurfaceType::Wood)
        .add(boxAt({0, kHalfWidth + 0.15f, 1.15f}, {0.1f, 0.1f, 2.3f}).withMirror(), kBark)
        .add(boxAt({0, 0, kTop + 0.1f}, {0.12f, 2 * kHalfWidth + 0.4f, 0.1f}), kBark)
        .into(target);
    const int upper = target.node({0, 0, kTop});
    const int lower = target.node({0, 0, kJoint}, upper);
    target.sway(upper, Axis::Y, 4, 0.35f);
    target.sway(lower, Axis::Y, 10, 0.35f);
    for (const auto& [node, from, to, half] :
         {std::tuple(upper, kJoint, kTop, "tg_upper"), std::tuple(lower, kBottom, kJoint, "tg_lower")}) {
        const std::string picture = std::string(half) + ".tga";
        addPlateWithNormals(data, half, sheetHalf(node == lower));
        const Paint front = target.texture(picture);
        target.bump(front, ModelEffect::ObjectSpaceBump);
        target
            .add(panel({{0, -kHalfWidth, from}, {0, kHalfWidth, from}, {0, kHalfWidth, to}, {0, -kHalfWidth, to}}),
                 front, node)
            .surface(SurfaceType::Cloth)
            .bend(0.12f);
        target
            .add(boxAt({-kThickness / 2 - 0.003f, 0, (from + to) / 2}, {kThickness, 2 * kHalfWidth, to - from}),
                 shade(kCanvas, 0.9f), node)
            .surface(SurfaceType::Cloth)
            .bend(0.12f);
    }
    target.addTo(data);
}

// The tongues of a flame, white hot at the root; x runs across and y up, both from 0 to 1.
float flameCover(float x, float y)
{
    const float sway = (smoothNoise(x, y, 3, 81) - 0.5f) * 0.5f * y;
    const float width = 0.42f * (1.05f - y) * (0.75f + 0.25f * std::cos(y * 9));
    return smoothStep(1, 0.6f, std::abs(x - 0.5f + sway) / std::max(width, 0.01f)) * smoothStep(0.97f, 0.8f, y) *
           smoothStep(0, 0.06f, y);
}

// A fire of logs in a ring of stones. Its flame turns about the upright to face whoever looks at it, so that it never
// shows its edge nor leans back from the sky.
void addCampfire(DataSet& data)
{
    data.add("cf_flame.pcx", writePcx(Picture::generate(64, 64, [](float u, float v) {
                 const float height = 1 - v;
                 const float heat = std::clamp(1.15f - height - 1.2f * std::abs(u - 0.5f), 0.0f, 1.0f);
                 return heat < 0.55f ? mix(kEmber, kFlame, heat / 0.55f) : mix(kFlame, kWhite, (heat - 0.55f) * 1.4f);
             })));
    data.add("cf_flama.pcx",
             writePcx(toGreys(Picture::generate(64, 64, [](float u, float v) { return grey(flameCover(u, 1 - v)); }))));

    Mesh fire("campfire");
    Draft stones(SurfaceType::Stone);
    for (int i = 0; i < 9; ++i) {
        const float angle = float(i) * 2 * std::numbers::pi_v<float> / 9;
        stones.add(bevelledBox({0.5f * std::cos(angle), 0.5f * std::sin(angle), 0.08f}, {0.2f, 0.16f, 0.16f}, 0.04f)
                       .turned(turn(angle * 180 / std::numbers::pi_v<float>),
                               {0.5f * std::cos(angle), 0.5f * std::sin(angle), 0}),
                   shade(kConcrete, 0.6f + 0.1f * float(i % 3)));
    }
    stones.add(cylinder({-0.35f, -0.2f, 0.08f}, {0.35f, 0.2f, 0.12f}, 0.06f), kBark)
        .add(cylinder({-0.3f, 0.25f, 0.12f}, {0.3f, -0.25f, 0.08f}, 0.06f), kBark)
        .add(cylinder({0, 0, 0.01f}, {0, 0, 0.02f}, 0.36f), kSoot)
        .into(fire);
    const int flameNode = fire.node();
    fire.faceCamera(flameNode, true);
    const Paint flame = fire.flame("cf_flame.pcx", "cf_flama.pcx");
    constexpr float kHalfWidth = 0.4f, kBottom = 0.05f, kTop = 1.15f;
    fire.add(
        panel({{0, kHalfWidth, kBottom}, {0, -kHalfWidth, kBottom}, {0, -kHalfWidth, kTop}, {0, kHalfWidth, kTop}}),
        flame, flameNode);
    fire.addTo(data);
}

void addFlag(DataSet& data, std::string_view name, Color color)
{
    Mesh flag(name);
    Draft(SurfaceType::Metal)
        .add(cylinder({}, {0, 0, 2.6f}, 0.035f, 0.035f, 6), kSteel)
        .add(ellipsoid({0, 0, 2.64f}, {0.07f, 0.07f, 0.07f}, 6, 3), kBrass)
        .into(flag);
    const int cloth = flag.node({0, 0, 2.2f});
    flag.sway(cloth, Axis::Z, 12, 0.6f);
    Draft(SurfaceType::Cloth)
        .add(loft({ring({-1.2f, 0.06f, 2.12f}, kForward, 0.01f, 0.34f, 4),
                   ring({-0.8f, -0.07f, 2.15f}, kForward, 0.01f, 0.36f, 4),
                   ring({-0.4f, 0.07f, 2.18f}, kForward, 0.01f, 0.36f, 4),
                   ring({0, 0, 2.2f}, kForward, 0.01f, 0.37f, 4)}),
             color)
        .into(flag, cloth);
    flag.volume(boxAt({0, 0, 1.2f}, {0.5f, 0.5f, 2.4f}));
    flag.addTo(data);
}

} // namespace

void addPropModels(DataSet& data)
{
    addFence(data);
    addSandbags(data);
    addRails(data);
    addPier(data);
    addBarrel(data);
    addCrate(data);
    addGenerator(data);
    addFuelTank(data);
    addExplosives(data);
    addSearchlight(data);
    addLift(data);
    addCistern(data);
    addDropCanister(data);
    addSpottingScope(data);
    addPlateRack(data);
    addHangingTarget(data);
    addCampfire(data);
    addFlag(data, "flagblue", kTeamBlue);
    addFlag(data, "flagred", kTeamRed);
    addFlag(data, "flaggold", kAccent);
}

} // namespace sample
