#pragma once

// What the flyable helicopter keeps beyond the members that every object has.

#include "core/base/fixed.h"
#include "core/base/flags.h"

#include <array>
#include <cstdint>

struct WorldObject;

enum class HeliFlag : std::uint32_t {
    GearDoor1 = 0x1,
    GearDoor2 = 0x2,
    GearDoor3 = 0x4,
    GearDown = 0x8,
    EngineRunning = 0x10,
    EfamWings = 0x40,
    BaysOpen = 0x400,
    BaysFitted = 0x800,
    Created = 0x1000,
    GameOption = 0x2000,
    FreeLook = 0x4000,
    OnGround = 0x10000,
    CollectiveAxis = 0x20000,
    LandingServiced = 0x40000,
    GearChanged = 0x80000,
};

// Each is spoken once.
enum class HeliWarning : std::uint16_t {
    LowHealth = 0x1,
    Rotor = 0x2,
    Fantail = 0x4,
    Engines = 0x8,
    Gear = 0x10,
    BayDoors = 0x20,
};

constexpr int kGunshipStations = 14;

struct GunshipState {
    Flags<HeliFlag> heliFlags;
    Flags<HeliWarning> warnings;

    std::uint32_t rotorSpeed = 0;
    std::uint32_t rotorAngle = 0;
    std::uint16_t rotorLoad = 0; // 0 to 100.

    int collectiveAxisLast = 0;
    int collective = 0; // 0 to 8191.
    int collectiveTarget = 0;
    int collectivePrev = 0;
    std::int16_t rudderTrim = 0;
    Fixed gearClearance = 0;

    FixedVec3 displacement; // This pump's motion, applied a quarter per tick.
    int lastOrthonormalised = 0;

    // Ramps from 0 to 65535, at which the gear is out and the bays are shut.
    std::uint16_t gearDoors = 0;
    std::uint16_t gearMain = 0;
    std::uint16_t gearAux = 0;
    std::uint16_t bayDoors = 0;

    // The upper halves of angles.
    std::int16_t lookYaw = 0;
    std::int16_t lookPitch = 0;
    std::int16_t lookYawStep = 0;
    std::int16_t lookPitchStep = 0;
    std::int16_t copilotYaw = 0;
    std::int16_t copilotPitch = 0;
    std::int16_t gunYaw = 0;
    std::int16_t gunPitch = 0;

    WorldObject* sightObject = nullptr;
    FixedVec3 aimPoint;

    std::uint16_t gunRounds = 0;
    std::uint8_t flareCount = 0;
    std::array<std::uint8_t, kGunshipStations> stations{}; // Weapon kind in the low nibble, rounds in the high.
    std::uint16_t firedCountdown = 0;
    std::uint8_t gunSoundCountdown = 0;

    std::uint16_t washZone = 0;

    // Where another player's gunship was last reported.
    FixedVec3 netPosition;
    struct {
        Angle heading = 0;
        Angle pitch = 0;
        Angle roll = 0;
    } netAngles;
};
