#pragma once

// The light on objects, their name labels, and the tints over the whole view.

#include <cstdint>

enum class TintMode { Multiply = 0, Blend = 1 };

void objrender_DrawScreenTint(std::uint32_t color, TintMode mode);

void objrender_DrawNameLabels();

struct WorldObject;
void objrender_LightObject(WorldObject& object);
