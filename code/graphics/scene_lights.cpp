/*
 * Turns a light set into four directional device lights and, from the same numbers, into the
 * global colours, so a change has to go through gsys_SetSunLight to keep the two in step. The sky
 * and ground lights carry just the difference from the ambient colour, which replaces whatever
 * ambient the caller's set held. The sun's angle is a constant shared by the device light and
 * gsys_GetSunDirection.
 */
#include "graphics/scene_lights.h"

#include "core/base/maths.h"
#include "graphics/brelk/ghw.h"

#include <algorithm>

SceneLightSet gsys_LightSet;
Vec3 gsys_SunColor;
Vec3 gsys_HemiUpper;
Vec3 gsys_HemiLower;
Vec3 gsys_HemiAmbient;

namespace {

constexpr Angle kSunAngle = Angle(0x9FFFF600);
constexpr Vec3 kFillDirection{-0.15f, -1.0f, -1.2f};
constexpr Vec3 kDown{0, -1, 0};
constexpr float kLightRange = 100000; // Farther than anything is drawn.

void setLight(int slot, bool on, Vec3 direction, Vec3 color)
{
    gpu::Device& device = *Ghw.GetDevice();
    if (on) {
        device.setLight(slot, {.type = gpu::LightType::Directional,
                               .diffuse = {color.x, color.y, color.z, 0},
                               .direction = platform::normalize(direction),
                               .range = kLightRange,
                               .attenuation0 = 1});
    }
    device.enableLight(slot, on);
}

} // namespace

void gsys_SetSunLight(const SceneLightSet& set)
{
    const SinCos sun = math_SinCos(kSunAngle);
    const Vec3 ambient = (set.upperColor + set.lowerColor) * 0.5f;
    gsys_LightSet = set;
    gsys_LightSet.ambient = ambient;

    setLight(kSunLight, set.sunOn, {0, float(sun.cos), float(-sun.sin)}, set.sunColor);
    gsys_SunColor = set.sunOn ? set.sunColor : Vec3{};
    setLight(kFillLight, set.fillOn, kFillDirection, set.fillColor);

    // One of these two is negative, and darkens the faces that are turned to it.
    const float strength = std::clamp(set.hemisphereStrength, 0.0f, 1.0f);
    // With an upper colour of 0.8, a lower one of 0.2 and strength 1, ambient is 0.5, fromAbove
    // 0.3 and fromBelow -0.3, so the sums below give 0.8 and 0.2 again. At strength 0 both sums
    // are 0.5.
    const Vec3 fromAbove = (set.upperColor - ambient) * strength;
    const Vec3 fromBelow = (set.lowerColor - ambient) * strength;
    setLight(kSkyLight, strength > 0, kDown, fromAbove);
    setLight(kGroundLight, strength > 0, -kDown, fromBelow);
    gsys_HemiUpper = ambient + fromAbove;
    gsys_HemiLower = ambient + fromBelow;
    gsys_HemiAmbient = ambient;
}

void gsys_UpdateSunLight(const SceneLightSet& set)
{
    gsys_SetSunLight(set);
}

FixedVec3 gsys_GetSunDirection()
{
    constexpr int kToFixed = kRotationShift - kFixedShift;
    const SinCos sun = math_SinCos(kSunAngle);
    // The reverse of the sun light's direction (0, cos, -sin), with the device's z as the game's x
    // and its y as the game's z.
    return {sun.sin >> kToFixed, 0, -sun.cos >> kToFixed};
}

void gsys_DisableDeviceLights()
{
    for (int slot : {kSunLight, kFillLight, kSkyLight, kGroundLight})
        Ghw.GetDevice()->enableLight(slot, false);
}

void gsys_SetDirectionalLight(int slot, Vec3 direction, std::uint32_t color)
{
    const gpu::Color diffuse = gpu::Color::fromArgb(color);
    setLight(slot, true, direction, {diffuse.r, diffuse.g, diffuse.b});
}
