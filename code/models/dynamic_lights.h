#pragma once

// Coloured point lights that come and go during a level.

#include "core/base/fixed.h"

#include <cstdint>

struct ColorWave;

// 0 for none.
using DynLightHandle = std::uint16_t;

enum class DynLightKind { Steady = 1, Fading = 2 };

constexpr int kEndlessLight = -1;

// The life is in pumps.
DynLightHandle dynlight_Create(const FixedVec3& position, Fixed radius, std::uint32_t color, DynLightKind kind,
                               int life);
void dynlight_SetColorAnim(DynLightHandle light, const ColorWave* wave);
