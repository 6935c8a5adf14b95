#pragma once

// How trains, creatures and searchlights get from what they are doing to what they want to do. Their speeds are in
// units per 64 pumps.

#include "world/object_store.h"

constexpr int kPumpsPerSpeedUnit = 64;

// One step toward the goal, or onto it when it is nearer than that.
constexpr std::int32_t steer_Approach(std::int32_t value, std::int32_t goal, std::int32_t step)
{
    const std::int32_t gap = goal - value;
    return gap > step ? value + step : gap < -step ? value - step : goal;
}

inline Fixed steer_Acceleration(const WorldObject& object)
{
    return object.item ? object.item->kind.get(KindWord::Acceleration) : 0;
}

// In 65536ths of a turn per pump.
inline int steer_TurnRate(const WorldObject& object)
{
    return object.item ? object.item->kind.get(KindWord::TurnRate) : 0;
}

// Turns toward the wanted heading. The turn is recorded as 0 when it gets there.
inline void steer_Turn(WorldObject& object, Angle step)
{
    const Angle heading = steer_Approach(object.pose.heading, object.desiredHeading, step);
    object.turnRates.heading = heading == object.desiredHeading ? 0 : heading - object.pose.heading;
    object.pose.heading = heading;
}

// Sets the level velocity from the speed and the heading.
inline void steer_AimVelocity(WorldObject& object)
{
    const SinCos turn = math_SinCosFast(object.pose.heading);
    object.velocity.x = math_MulRotation(object.speed, turn.cos) / kPumpsPerSpeedUnit;
    object.velocity.y = math_MulRotation(object.speed, turn.sin) / kPumpsPerSpeedUnit;
}

inline void steer_Drift(WorldObject& object)
{
    object.pose.position.x += object.velocity.x;
    object.pose.position.y += object.velocity.y;
}
