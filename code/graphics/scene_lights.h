#pragma once

// The scene's steady lighting: a sun, a fill light and a hemisphere of sky and ground colour. It becomes device lights
// 0 to 3 and the colours that the models' vertex programs read, so that both ways of drawing light a model alike.

#include "core/base/fixed.h"
#include "platform/float_math.h"

#include <cstdint>

// The device lights. The slots after these belong to dynamic lights.
constexpr int kSunLight = 0;
constexpr int kFillLight = 1;
constexpr int kSkyLight = 2;
constexpr int kGroundLight = 3;

// Colours are red, green and blue of 0..1 in x, y and z.
struct SceneLightSet {
    bool sunOn = false;
    platform::Vec3 sunColor;
    bool fillOn = false;
    platform::Vec3 fillColor;
    platform::Vec3 ambient; // Computed: midway between the next two
    platform::Vec3 upperColor;
    platform::Vec3 lowerColor;
    float hemisphereStrength = 0;    // Up to 1; 0 for no hemisphere lights
    bool ignoreVertexColors = false; // Otherwise they glow on materials without colour animation
};

extern SceneLightSet gsys_LightSet;

extern platform::Vec3 gsys_SunColor; // Black while the sun is off
extern platform::Vec3 gsys_HemiUpper;
extern platform::Vec3 gsys_HemiLower;
extern platform::Vec3 gsys_HemiAmbient;

void gsys_SetSunLight(const SceneLightSet& set);

// The same operation, for a set that changes while the level runs.
void gsys_UpdateSunLight(const SceneLightSet& set);

// The unit vector towards the sun, in game axes. The sun never moves.
FixedVec3 gsys_GetSunDirection();

void gsys_DisableDeviceLights();

// Sets the light and switches it on. The colour is 0x00RRGGBB.
void gsys_SetDirectionalLight(int slot, platform::Vec3 direction, std::uint32_t color);
