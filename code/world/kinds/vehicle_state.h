#pragma once

// What computer-driven vehicles, trains and lifts keep beyond the members that every object has.

#include "core/base/fixed.h"

#include <array>
#include <cstdint>

struct WorldObject;

struct VehicleState {
    Fixed acceleration = 0;
    Fixed floorHeight = 0; // Probed every eighth pump.
    int currentAmmo = 0;

    Angle steering = 0;
    Angle previousSteering = 0;
    Angle wheelAngle = 0;

    Angle rotorSpeed = 0;
    Angle rotorAngle = 0;
    Angle rotorAcceleration = 0;

    bool gearUp = false;
    std::uint16_t gearValue = 0; // 65535 when fully up.

    std::array<WorldObject*, 2> trainLinks{}; // A car follows the first.
};

enum class LiftMotion { Sinking = 0, AtRest = 1, Rising = 2 };

struct LiftState {
    LiftMotion motion = LiftMotion::Sinking;
    LiftMotion lastMotion = LiftMotion::Sinking;
    Fixed heightOffset = 0; // Above where the mission placed it.
    WorldObject* rider = nullptr;
};
