#pragma once

// The local gunship's flight. The collective names a height that the rotor lifts toward, the stick sets the rates of
// pitch and roll, the attitude tilts the lift into thrust, and the nose swings into the direction of motion.

#include "core/base/fixed.h"

struct DefTokens;
struct WorldObject;

// Up to this height the collective counts from the ground; beyond it, the ground matters less and less.
constexpr Fixed kCruiseHeight = fixed_FromUnits(160);

// As "p7ctrl.cfg" gives shares of the rotor's full speed, and pitches.
constexpr Fixed kPercent = 655;

struct FlightConstants {
    Fixed lowAltitude = fixed_FromUnits(15);
    Fixed mediumAltitude = fixed_FromUnits(20);
    Fixed highAltitude = fixed_FromUnits(75);
    int spinUpSeconds = 7;
    int spinDownSeconds = 16;

    // The medium loop swells and dies away as the rotor speeds up, and the cruise loop takes over.
    Fixed mediumFadeInStart = 20 * kPercent;
    Fixed mediumFadeInEnd = 30 * kPercent;
    Fixed mediumFadeOutStart = 60 * kPercent;
    Fixed mediumFadeOutEnd = 90 * kPercent;
    Fixed mediumRiseStart = 20 * kPercent;
    Fixed mediumRiseEnd = 80 * kPercent;
    Fixed mediumLowPitch = 20 * kPercent;
    Fixed mediumHighPitch = 150 * kPercent;
    Fixed cruiseFadeInStart = 60 * kPercent;
    Fixed cruiseFadeInEnd = 80 * kPercent;
    Fixed cruiseLowPitch = 78 * kPercent;
    Fixed cruiseHighPitch = 100 * kPercent;
};

extern FlightConstants heli_Constants;

// What the file leaves out keeps its value.
void heli_LoadControlConfig();
int heli_ParseControlKey(const DefTokens* line, int lineNumber);

// Works out one pump's displacement and turn rates.
void heli_FlightModel(WorldObject& heli);

// The ground, or the top of what can be landed on, at an offset from the gunship.
Fixed heli_SupportHeight(WorldObject& heli, Fixed dx = 0, Fixed dy = 0);

// How hard the rotor pulls a gunship at the height z toward the height that the collective wants (0 with the engine
// off), counted from the floor under its wheels.
Fixed heli_Lift(Fixed wanted, Fixed floor, Fixed z);

// The rotor's speed as a share of its full speed.
Fixed heli_RotorRatio(const WorldObject& heli);

enum class StepResult { Clamped = -1, OnItsWay = 0, Arrived = 1 };

// Moves the value by at most the step toward the target, the short way round as angles go, and then keeps it within
// its limits. Arrived means that it was nearer than a step and stays on the target.
StepResult heli_StepToward(std::int32_t& value, std::int32_t target, std::int32_t step, std::int32_t maximum,
                           std::int32_t minimum);
