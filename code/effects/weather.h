#pragma once

// Wind, rain and snow.

#include "core/base/fixed.h"

void weather_SetWind(int directionDegrees, int kilometresPerHour);
void weather_RandomWind();
void weather_SetType(int type);
void weather_Update(const FixedVec3& centre);
void weather_Clear();
