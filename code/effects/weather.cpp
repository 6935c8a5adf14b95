/*
 * Keeps the mission's wind as a velocity made from a compass bearing and a speed, and records the
 * precipitation type.
 */
#include "effects/weather.h"

#include "core/base/random.h"
#include "world/geometry.h"

WeatherState weather_State;

void weather_SetWind(int directionDegrees, int kilometresPerHour)
{
    constexpr int kWindTicksPerHour = 65 * 3600;
    const Angle source = (90 - directionDegrees) * 0x10000 / 360 * 0x10000;
    // 36 km/h gives 36000 / 234000, about 0.154 units per pump.
    const auto speed = Fixed(std::int64_t(kilometresPerHour) * fixed_FromUnits(1000) / kWindTicksPerHour);
    // The bearing names the wind's source, so half a turn makes it blow away from there.
    weather_State.wind = geo_Along(source - kHalfTurn, speed);
}

void weather_RandomWind()
{
    const int direction = math_Rand() * 360 >> 16;
    const int speed = math_Rand() * 32 >> 16;
    weather_SetWind(direction, speed);
}

void weather_SetType(int type)
{
    weather_State.precipitation = type;
}

void weather_Update(const FixedVec3&) {}

void weather_Clear()
{
    weather_State = {};
}
