/*
 * Draws the sun, its glare, the stars and the lamp glows as models placed relative to the camera
 * or at a lamp, with their brightness passed through the UplIntensity register. The models, stars
 * and glare histories are shared in `heavens`; a model that is not loaded is simply not drawn.
 * Drawing a glare casts that frame's ray and updates its fade. The dazzle reads the same fade, so
 * it follows whatever the glares last recorded.
 */
#include "render/environment/celestial.h"

#include "core/base/random.h"
#include "graphics/brelk/material_code.h"
#include "graphics/scene_lights.h"
#include "models/model_cache.h"
#include "models/model_draw.h"
#include "render/draw_lists.h"
#include "render/environment/env_transitions.h"
#include "render/object_lighting.h"
#include "render/scene.h"
#include "render/view_volume.h"
#include "weapons/round_hits.h"
#include "world/env_settings.h"
#include "world/local_player.h"
#include "world/object_store.h"
#include "world/play_state.h"
#include "world/segment_collision.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

constexpr int kStarCount = 256;
// 0xFAE1 / 0x10000 is about 0.98, so stars within roughly 11.5 degrees of the sun are left out.
constexpr Fixed kStarsNearestToSun = 0xFAE1; // The cosine of their angle from it.

// Distances from the camera, in units.
constexpr int kSunDistance = 64;
constexpr int kWaterGlareDistance = 128;
constexpr int kSkyRayLength = 1024;
constexpr int kMirroredRayLength = 2048;

constexpr int kFadeShift = 8;
constexpr Fixed kFixedGlareIntensity = 0xC000;
// Taken off the fourth power of the cosine: 0x7000 is 0.4375, so the glare on the water only
// appears within about 35 degrees of the line of sight and peaks at 0.5625.
constexpr Fixed kWaterGlareThreshold = 0x7000;
constexpr int kStrongestWhiteout = 192;
constexpr int kStrongestDim = 40;

constexpr Fixed kGlowRange = fixed_FromUnits(48);
constexpr Fixed kGlowUntestedRange = 0x5000;
// The sight line stops this far short of the lamp, so that the lamp's own model does not block it.
// It must stay below kGlowUntestedRange, or the shortened line could turn backwards.
constexpr Fixed kGlowClearance = kFixedOne / 4;
constexpr Fixed kGlowScale = kFixedOne / 4;
constexpr Fixed kGlowJitter = 0x200;

struct Star {
    FixedVec3 offset; // From the camera.
    Fixed size = 0;
    FixedVec3 direction;
};

// One ray a frame, each a little different, says whether a glare is in sight. It fades towards the share of the last
// four that were clear.
struct Glare {
    std::uint32_t frame = 0;
    std::uint32_t history = 0;
    int fade = 0; // 0..256

    // The newest result enters at bit 3 and the oldest drops out at bit 0. Each set bit is worth
    // 64, and the fade moves at most 16 a frame: from 0, with clear rays only, it goes 16, 32, 48
    // and reaches 256 after 16 frames.
    void record(bool inSight)
    {
        history = history >> 1 | (inSight ? 8 : 0);
        fade += std::clamp(64 * std::popcount(history) - fade, -16, 16);
    }
};

struct Heavens {
    const ModelObject* sun = nullptr;
    const ModelObject* glare = nullptr;
    const ModelObject* star = nullptr;
    const ModelObject* lightGlow = nullptr;
    std::array<Star, kStarCount> stars;
    std::uint32_t starSeed = 0xA55B1EED;
    Glare skyGlare;
    Glare waterGlare;
};

Heavens heavens;

const FixedVec3& camera()
{
    return view_Volume.pose.position;
}

// `distance` is in whole units and multiplies a direction of length one, so the result stays in
// fixed point.
FixedVec3 fromCamera(const FixedVec3& direction, int distance)
{
    return camera() + FixedVec3{direction.x * distance, direction.y * distance, direction.z * distance};
}

// Worked out in double, because the squares of fixed-point coordinates soon exceed 32 bits.
double lengthOf(const FixedVec3& v)
{
    return std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
}

// A zero vector stays zero instead of dividing by its length.
FixedVec3 withLength(const FixedVec3& v, Fixed length)
{
    const double scale = v == FixedVec3{} ? 0 : length / lengthOf(v);
    return {math_FloatToInt(v.x * scale), math_FloatToInt(v.y * scale), math_FloatToInt(v.z * scale)};
}

Fixed squared(Fixed value)
{
    return fixed_Mul(value, value);
}

// The fourth power of the cosine between a direction and the line of sight; 0 for what lies behind.
Fixed nearnessToViewAxis(const FixedVec3& direction)
{
    // Negative values are cut to 0 before squaring, or a direction behind the camera would count
    // like one ahead. A cosine of 0.5 gives 1/16.
    return squared(squared(std::max(0, math_RotateVector(view_Volume.worldToCamera, direction).x)));
}

// The added flags apply to materials while they load, so they are set back to 0 straight
// afterwards to keep them off later models. An empty name leaves the pointer null.
void loadOnce(const ModelObject*& model, std::string_view name, MaterialCode addedFlags)
{
    if (model || name.empty())
        return;
    model_SetMaterialFlags(addedFlags, 0);
    model = model_LoadCached(name);
    model_SetMaterialFlags(0, 0);
}

// Only the first render model is drawn, with the same matrix for each of its nodes.
void draw(const ModelObject* model, const Mat4& world)
{
    if (!model || model->renderModels.empty())
        return;
    const RenderModel& part = model->renderModels.front();
    model_Draw(part, std::vector<Mat4>(part.nodes.size(), world));
}

void drawInDirection(const ModelObject* model, const FixedVec3& direction, int distance)
{
    draw(model, math_MatrixTranslation(math_FixedToD3DVector(fromCamera(direction, distance))));
}

// Takes 64 bits so that a large value is clamped to one before it is narrowed; a negative strength
// becomes 0.
void setIntensity(std::int64_t intensity)
{
    ctrlreg_Values[ControlRegister::UplIntensity] = Fixed(std::clamp<std::int64_t>(intensity, 0, kFixedOne));
}

void drawGlare(const Glare& glare, Fixed strength, const FixedVec3& direction, int distance)
{
    if (glare.fade == 0 || !heavens.glare)
        return;
    setIntensity(strength * glare.fade >> kFadeShift);
    drawInDirection(heavens.glare, direction, distance);
}

// The two low bits of the frame pick one of four points, 2 units to either side in x and z; frame
// 1 gives +2 and -2. Four frames cover all four, matching the four results a glare remembers, so a
// half-covered sun gives a half-strong glare. The player's own object is ignored.
bool noObjectHides(FixedVec3 point, std::uint32_t frame)
{
    constexpr Fixed kSpread = fixed_FromUnits(2);
    point += {frame & 1 ? kSpread : -kSpread, 0, frame & 2 ? kSpread : -kSpread};
    std::optional<SegmentRay> ray = los_MakeRay(camera(), point);
    if (!ray)
        return true;
    ray->ignored[0] = player_State.object;
    return !los_TraceObjects(obj_Store.decorations.counted(), *ray) &&
           !los_TraceObjects(obj_Store.items.counted(), *ray) &&
           !los_TraceObjects(obj_Store.characters.counted(), *ray);
}

// The stars fill a square field that sinks towards its corners.
Star placeStar()
{
    std::array<int, 6> random;
    for (int& value : random)
        value = math_StepRand(heavens.starSeed);
    // A random 0xC000 gives 0x4000 << 9, or 128 units. With x and y both at 128 units, the height
    // drops by an eighth of their sum, 32 units.
    const Fixed x = (random[0] - 0x8000) << 9;
    const Fixed y = (random[1] - 0x8000) << 9;
    const FixedVec3 offset{x, y, ((random[2] + 0x20000) << 6) - ((fixed_Abs(x) + fixed_Abs(y)) >> 3)};
    return {offset, (random[3] & 1023) + 0x3000, withLength(offset, kFixedOne)};
}

// Lamps beyond 48 units are out, and so is one exactly at the camera, which has no direction. Very
// near ones count as seen without a ray.
bool lampIsInSight(const FixedVec3& lamp)
{
    const Fixed distance = math_FloatToInt(std::min<double>(lengthOf(lamp - camera()), INT32_MAX));
    if (distance == 0 || distance > kGlowRange)
        return false;
    return distance <= kGlowUntestedRange ||
           !rounds_SegmentHitsModels(obj_Store.decorations.counted(), camera(),
                                     camera() + withLength(lamp - camera(), distance - kGlowClearance));
}

void drawLampGlow(FixedVec3 lamp)
{
    constexpr FixedVec3 kJitters[] = {
        {kGlowJitter, 0, 0}, {-kGlowJitter, 0, 0}, {0, kGlowJitter, 0}, {0, -kGlowJitter, 0}};
    lamp += kJitters[gameloop_State.renderFrame % std::size(kJitters)];
    const Fixed depth = math_TransformPoint(view_Volume.worldToCamera, lamp).x;
    // Past this test the depth is above the near distance, so the division below is by a positive
    // number.
    if (depth <= kViewNearDistance || !lampIsInSight(lamp))
        return;
    // Brightness falls off with depth. At 1 unit it is 32768 * 3 >> 9 = 192, times 255 = 48960,
    // about 0.75 of full; at 8 units it is 24 * 255 = 6120, about 0.09.
    setIntensity(((std::int64_t(1) << 31) / depth * 3 >> 9) * 255);
    draw(heavens.lightGlow, math_BuildObjectMatrixD3DScaled({.position = lamp}, kGlowScale));
}

} // namespace

// Models already loaded are kept, so a change of names takes effect only after
// sky_ClearCelestialModels. The stars are placed anew at each call.
void sky_LoadCelestialModels()
{
    loadOnce(heavens.sun, env_Settings.sunModel, 0);
    loadOnce(heavens.glare, env_Settings.glareModel, kIgnoreDepth);
    loadOnce(heavens.star, env_Settings.starModel, kIgnoreDepth);
    loadOnce(heavens.lightGlow, "upl.3di", kIgnoreDepth);
    sky_BuildStars();
}

void sky_ClearCelestialModels()
{
    heavens.sun = heavens.glare = heavens.star = heavens.lightGlow = nullptr;
}

void sky_BuildStars()
{
    std::ranges::generate(heavens.stars, placeStar);
}

void sky_DrawSun()
{
    drawInDirection(heavens.sun, gsys_GetSunDirection(), kSunDistance);
}

bool sky_IsSunInView()
{
    constexpr Fixed kMargin = kFixedOne;
    const ModelObject* sun = heavens.sun;
    return sun && objrender_ProjectSphere(fromCamera(gsys_GetSunDirection(), kSunDistance), sun->radius + kMargin);
}

void sky_DrawStars()
{
    const FixedVec3 sun = gsys_GetSunDirection();
    const PosAngles& eye = view_Volume.pose;
    for (const Star& star : heavens.stars) {
        const FixedVec3& way = star.direction;
        // The sum is the dot product of two directions of length one, hence the cosine between
        // them.
        if (fixed_Mul(way.x, sun.x) + fixed_Mul(way.y, sun.y) + fixed_Mul(way.z, sun.z) <= kStarsNearestToSun)
            draw(heavens.star,
                 math_BuildObjectMatrixD3DScaled({eye.position + star.offset, eye.heading, eye.pitch}, star.size));
    }
}

void sky_DrawGlare()
{
    Glare& glare = heavens.skyGlare;
    const std::uint32_t frame = ++glare.frame;
    const FixedVec3 sun = gsys_GetSunDirection();
    const FixedVec3 farSun = fromCamera(sun, kSkyRayLength);
    // The eye is raised by 1, 1.5, 2 and 2.5 units in turn, so terrain that covers only part of
    // the view to the sun gives a partial fade.
    const FixedVec3 raisedEye = camera() + FixedVec3{0, 0, Fixed(frame % 4 + 2) * kFixedHalf};
    glare.record(scene_TestSegmentFromSky(raisedEye, farSun) && noObjectHides(farSun, frame));
    drawGlare(glare, nearnessToViewAxis(sun) / 2, sun, kSunDistance);
}

void sky_DrawWaterGlare()
{
    Glare& glare = heavens.waterGlare;
    const std::uint32_t frame = ++glare.frame;
    const FixedVec3 sun = gsys_GetSunDirection();
    const std::optional<FixedVec3> point = sky_GetWaterGlarePoint(Fixed(frame % 4) * (kFixedOne / 4));
    // The ray to the sky starts at the water, while the objects are tested between camera and
    // water. Without a mirror point the frame counts as hidden, and the glare fades out.
    glare.record(point && scene_TestSegmentFromSky(*point, fromCamera(sun, kMirroredRayLength)) &&
                 noObjectHides(*point, frame));
    const FixedVec3 mirrored{sun.x, sun.y, -sun.z};
    drawGlare(glare, nearnessToViewAxis(mirrored) - kWaterGlareThreshold, mirrored, kWaterGlareDistance);
}

void sky_DrawGlareFixed()
{
    setIntensity(kFixedGlareIntensity);
    drawInDirection(heavens.glare, gsys_GetSunDirection(), kSunDistance);
}

std::optional<FixedVec3> sky_GetWaterGlarePoint(Fixed lift)
{
    const Fixed water = env_Settings.waterHeight;
    // The eye is mirrored below the surface, and a straight line from there to the sun crosses the
    // water at the glare. With water at 10, the eye at 12 and the far sun at 1032, the mirrored
    // eye is at 8 and the share is 2 / 1024. At or below the surface there is no such point.
    const Fixed mirroredEye = 2 * water - camera().z - lift;
    if (mirroredEye >= water)
        return std::nullopt;
    const FixedVec3 farSun = fromCamera(gsys_GetSunDirection(), kMirroredRayLength);
    const double share = (double(water) - mirroredEye) / (double(farSun.z) - mirroredEye);
    return FixedVec3{camera().x + math_FloatToInt((farSun.x - camera().x) * share),
                     camera().y + math_FloatToInt((farSun.y - camera().y) * share), water};
}

Dazzle sky_GetDazzle(bool water)
{
    FixedVec3 direction = gsys_GetSunDirection();
    if (water) {
        const std::optional<FixedVec3> point = sky_GetWaterGlarePoint(0);
        if (!point)
            return {};
        direction = withLength(*point - camera(), kFixedOne);
    }
    const int fade = (water ? heavens.waterGlare : heavens.skyGlare).fade;
    // This is the eighth power of the cosine, so the dazzle is much narrower than the glare.
    // Looking straight at the sun with a fade of 128 gives 0.5: a whiteout of 96 but a dim of only
    // 5, as the dim squares the strength and applies the fade again.
    const Fixed strength = squared(nearnessToViewAxis(direction)) * fade >> kFadeShift;
    return {std::min(255, fixed_Mul(strength, kStrongestWhiteout)),
            std::min(kStrongestDim, fixed_Mul(squared(strength) * fade >> kFadeShift, kStrongestDim))};
}

void sky_DrawSunDazzle()
{
    constexpr int kUnnoticedWhiteout = 2;
    if (!heavens.sun)
        return;
    const Dazzle sky = sky_GetDazzle(false);
    const Dazzle water = env_Settings.waterHeight != 0 ? sky_GetDazzle(true) : Dazzle{};
    const int whiteout = std::min(255, sky.whiteout + water.whiteout);
    if (whiteout > kUnnoticedWhiteout)
        objrender_DrawScreenTint(std::uint32_t(whiteout) << 24 | 0xFFFFFF, TintMode::Blend);
    // Only the target is written, so the exposure eases there over later ticks. With no dazzle the
    // dim is 0 and the target goes back to kUnitGain.
    env_State.exposure.target = kUnitGain - std::uint32_t(std::min(kStrongestDim, sky.dim + water.dim)) * 0x010101;
}

void sky_DrawLightGlows(const WorldObject& object, const ModelObject& model)
{
    if (model.points.empty() || !heavens.lightGlow)
        return;
    const FixedMatrix matrix = obj_BuildMatrix(object);
    for (const ModelUserPoint& point : model.points) {
        if (point.name == "L")
            drawLampGlow(math_TransformPoint(matrix, point.position));
    }
}
