#pragma once

// The environment of the running level. Scripts and the level start write only targets, and each pump moves everything
// 1/32 of the way there. Lightning, earthquakes, dimming and the flicker of lamps run here too.

#include "core/base/fixed.h"

#include <array>
#include <cstdint>

// One eased colour, 0x00RRGGBB throughout.
struct EnvChannel {
    std::uint32_t target = 0;
    std::uint32_t output = 0; // What the renderer uses: current plus flash, under the gain and the dimming.
    std::uint32_t current = 0;
    std::uint32_t fraction = 0; // Six more bits of each byte of current.
    std::uint32_t flash = 0;
};

struct EnvScalar {
    std::int32_t target = 0;
    std::int32_t current = 0;
};

constexpr int kEnvRingSize = 256;
constexpr int kNearFlashTicks = 16;
constexpr int kFarFlashTicks = 32;

struct EnvState {
    EnvChannel sun;
    EnvChannel sky;
    EnvChannel ground;
    EnvChannel ceiling;
    EnvChannel floor;
    EnvChannel cloud;
    EnvChannel fog;
    EnvChannel gain;
    EnvChannel exposure;

    EnvScalar viewDistance; // 16.16. The fog's far end, beyond which nothing is drawn.
    EnvScalar fieldOfView;  // 16.16 degrees.
    EnvScalar skyHeight;    // 16.16.
    EnvScalar skySpeed;
    Fixed appliedViewDistance = 0;
    Fixed appliedSkyHeight = 0;
    std::uint32_t skyScroll = 0;

    std::int32_t quakeTicks = 0;
    std::int32_t nearFlashTicks = 0;
    std::int32_t farFlashTicks = 0;
    std::int32_t dimming = 0; // Black from 0x8000 up.
    std::int32_t dimmingRate = 0;

    // Lamps read the rings at an offset from ringIndex that depends on their place, so that they are out of step.
    std::uint32_t flickerSeed = 0;
    std::uint32_t ringIndex = 0;
    std::int32_t flickerLevel = 0;
    std::array<std::int32_t, kEnvRingSize> flickerRing{};
    std::int32_t swingPosition = 0;
    std::int32_t swingVelocity = 0;
    std::int32_t swingLevel = 0;
    std::array<std::int32_t, kEnvRingSize> swingRing{};
};

extern EnvState env_State;

// Sets the targets from the level's settings.
void env_StartLevel();

// Jumps to the targets, once the mission script has had its say.
void env_Settle();

void env_Tick();

// Hands the fog and the sky height to the renderer; once a frame.
void env_ApplyFog();

// Points the dynamic lights at the lamps' flicker ring and the terrain's colour; each change of them calls it.
void env_LendLights();
