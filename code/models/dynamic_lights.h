#pragma once

// Coloured point lights that come and go during a level. They light objects as device lights, the ground in passes of
// their own, and show as a glow. A handle carries no generation: forget it when its light ends.

#include "core/base/fixed.h"
#include "core/base/flags.h"
#include "platform/gpu/types.h"

#include <cstdint>
#include <optional>
#include <span>

class GTextureBase;
struct ColorWave;

// 0 for none. Every operation ignores a handle that names no slot.
using DynLightHandle = std::uint16_t;

enum class DynLightKind { Steady = 1, Fading = 2 };

enum class DynLightFlag : std::uint32_t {
    InUse = 0x1,
    Off = 0x2,
    LowGlow = 0x100, // The glow sits half a radius below the light.
};

constexpr int kEndlessLight = -1;

// A light as the vertex programs take it.
struct DynLightShaderParams {
    platform::Vec4 position; // Device axes; w is 1 / radius.
    platform::Vec4 color;
    platform::Vec4 attenuation; // Constant, linear, quadratic.
};

void dynlight_Init();
void dynlight_Reset();
void dynlight_Shutdown();
void dynlight_CreateTextures();
void dynlight_ReleaseDeviceObjects();
void dynlight_RestoreDeviceObjects();

// The life is in pumps. 0 when the table is full or the device cannot show such lights.
DynLightHandle dynlight_Create(const FixedVec3& position, Fixed radius, std::uint32_t color, DynLightKind kind,
                               int life);
void dynlight_Delete(DynLightHandle light);
void dynlight_SetIntensity(DynLightHandle light, float intensity); // Below 0.001 the light is off.
void dynlight_SetFlags(DynLightHandle light, Flags<DynLightFlag> set, Flags<DynLightFlag> clear = {});
void dynlight_SetColorAnim(DynLightHandle light, const ColorWave* wave); // The wave must outlive the light.
void dynlight_Move(DynLightHandle light, const FixedVec3& position);
void dynlight_Tick();

// What the lights take from the weather: the lamps' flicker ring and where it stands, and the reciprocal of the
// terrain's colour (0x80 a channel is 1). The environment points the lights at its own state whenever it sets that
// state; until then they see the values it starts from.
struct DynLightEnvironment {
    std::span<const std::int32_t> flickerRing;
    const std::uint32_t* ringIndex = nullptr;
    const std::uint32_t* terrainColourReciprocal = nullptr;
};
void dynlight_SetEnvironment(const DynLightEnvironment& environment);

// Nothing for a light that is gone or off.
std::optional<gpu::Light> dynlight_MakeDeviceLight(DynLightHandle light);
std::optional<DynLightShaderParams> dynlight_GetShaderParams(DynLightHandle light);

// A frame starts with these two: every light has its parameters on the device, and is off until it is selected.
void dynlight_SetDeviceLights();
void dynlight_DisableAll();

// Selects the six nearest lights that touch the box. The result lasts until the next selection.
std::span<const DynLightHandle> dynlight_FindInBox(const FixedVec3& min, const FixedVec3& max);
// Selects the four nearest, and switches on exactly their device lights.
void dynlight_SelectForObject(const FixedVec3& min, const FixedVec3& max);
std::span<const DynLightHandle> dynlight_Selection();
void dynlight_DisableSelected();
void dynlight_EnableDeviceLight(DynLightHandle light);

// While set, selections are empty and no glows are drawn.
void dynlight_SetDisabled(bool disabled);
bool dynlight_IsDisabled();

// These set the device up for drawing a patch of ground under one light. The first light replaces the picture, and the
// later ones add to it.
void dynlight_DrawTerrainPass(DynLightHandle light, bool first);
void dynlight_DrawTerrainPassShader(DynLightHandle light, bool first, GTextureBase* normalTexture);

void dynlight_DrawGlows();

// White in the middle and black from one radius on.
GTextureBase* dynlight_FalloffVolume();
