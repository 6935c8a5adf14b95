#pragma once

// What a burning or sinking wreck keeps beyond the members that every object has.

#include "core/base/fixed.h"
#include "core/base/flags.h"

#include <array>
#include <cstdint>

struct EffectInstance;

// The sounds that a sinking ship has started; which they are depends on the kind of ship and on its stage.
enum class WreckSound : std::uint8_t {
    FirstSet = 0x1,
    SecondSet = 0x2,
    ThirdSet = 0x4,
    Heel = 0x8,
    LastHeel = 0x10,
    Alarms = 0x20,
    Horn = 0x40,
    OilFire = 0x80,
};

// Each slot is cleared by its effect's end callback.
using WreckEffects = std::array<EffectInstance*, 4>;

struct WreckState {
    WreckEffects deadEffects{};
    WreckEffects fireEffects{};
    WreckEffects otherEffects{};
    WreckEffects bubbles{};
    std::array<EffectInstance*, 8> partSmoke{};

    Flags<WreckSound> sounds;
    Angle listRate = 0;
    Angle listTarget = 0; // 0 once the ship has listed.
    Angle pitchAcceleration = 0;
    Angle restPitch = 0; // What a crashed aircraft settles to.
};
