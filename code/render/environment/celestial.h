#pragma once

// The sun, its glare in the sky and on the water, the stars, and the glows around lamps. All are ordinary models.

#include "core/base/fixed.h"

#include <optional>

struct ModelObject;
struct WorldObject;

// What looking at a glare does to the picture.
struct Dazzle {
    int whiteout = 0; // The alpha of a white veil, 0..255.
    int dim = 0;      // Taken from each channel of the exposure.
};

void sky_LoadCelestialModels();
void sky_ClearCelestialModels();
void sky_BuildStars();

void sky_DrawSun();
void sky_DrawStars();

// Whether sky_DrawSun may put anything in the current view.
bool sky_IsSunInView();

// These two fade their glare in and out as it comes into sight; call each once a frame.
void sky_DrawGlare();
void sky_DrawWaterGlare();

// The glare at a fixed strength, whatever is in the way.
void sky_DrawGlareFixed();

// Where an eye raised by `lift` sees the sun mirrored in the water; none from under water.
std::optional<FixedVec3> sky_GetWaterGlarePoint(Fixed lift);

Dazzle sky_GetDazzle(bool water);
void sky_DrawSunDazzle();

// A glow at each of the model's points named "L".
void sky_DrawLightGlows(const WorldObject& object, const ModelObject& model);
