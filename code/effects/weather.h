#pragma once

// The mission's wind, which carries rounds and particles along. Precipitation is recorded but has no effect.

#include "core/base/fixed.h"

struct WeatherState {
    FixedVec3 wind;        // Per pump.
    int precipitation = 0; // 1 rain, 2 snow.
};
extern WeatherState weather_State;

// The wind comes from that compass direction.
void weather_SetWind(int directionDegrees, int kilometresPerHour);
void weather_RandomWind();
void weather_SetType(int type);
void weather_Update(const FixedVec3& centre);
void weather_Clear();
