#pragma once

// The light on objects, their name labels, and the tints over the whole view.

#include "core/base/fixed.h"
#include "world/zone_ref.h"

struct WorldObject;

// Whether the player is looking through the night-vision goggles.
bool objrender_IsNightVisionView();

// Whether a room is lit by its ceiling and floor colours instead of the sun.
bool objrender_IsInteriorLit(ZoneRef room);

// Each sets the light for whatever is drawn next.
void objrender_SetupSunLight();
void objrender_SetupIndoorLight();
void objrender_SetObjectSunLight(const WorldObject& object, Fixed terrainShadow); // The shadow is 0 to 1.0.

// Whichever of those suits the object's place, with the dynamic lights that touch it.
void objrender_LightObject(const WorldObject& object);
void objrender_SelectDynamicLights(const WorldObject& object);

// Of the waypoints that players have sent each other.
void objrender_DrawNameLabels();

// Any other value draws with the material that is current.
enum class TintMode { Multiply = 0, Blend = 1, BlendToo = 2 };

void objrender_DrawScreenTint(std::uint32_t color, TintMode mode);
void objrender_DrawViewportTint(std::uint32_t color, int alpha);
