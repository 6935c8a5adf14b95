#pragma once

// The flag words of a world object. Their values are stored in saved games and sent over the network.

#include "core/base/flags.h"

#include <cstdint>

enum class ObjectFlag : std::uint32_t {
    PlayerControlled = 0x1,
    Inactive = 0x2, // Not drawn, not hit, and nobody's neighbour.
    Dead = 0x4,
    Husk = 0x8, // The destruction has been handled and reported; the husk model shows.
    CarriesFlag = 0x10,
    Parachute = 0x20,
    AwaitsRespawn = 0x40,
    StateChanged = 0x100, // The host owes the players this object's state.
    PlayerDying = 0x200,
    DeathAnimChosen = 0x400, // By a blast or by a kill that the host reported.
    PrimaryFlash = 0x800,    // The two muzzle flashes last for one drawn frame.
    SecondaryFlash = 0x1000,
    Airborne = 0x2000,
    Firing = 0x4000,
    HeadShot = 0x8000,
    Knifed = 0x10000,
    BrokenSection = Knifed, // On a piece of a tower.
    InWater = 0x20000,
    Sliding = 0x40000,
    StaticMatrix = 0x80000, // The matrix is kept current by whoever moves the object.
    NotTarget = 0x100000,
    Relocated = 0x200000, // Picked up, or put back at its spawn point.
    Climbing = 0x400000,
    InArmory = 0x1000000,
    FellToDeath = 0x2000000,
    ShotFired = 0x8000000, // Set by silenced shots too.
    BonusKill = 0x10000000,
    Indoors = 0x20000000,
};
using ObjectFlags = Flags<ObjectFlag>;

// What the controls ask of a character. The low five bits hold two numbers; see the functions below.
enum class InputBit : std::uint32_t {
    Walking = 0x8,
    Running = 0x10,
    Prone = 0x20,
    Crouched = 0x40,
    SlowTurn = 0x800,
    TurnLeft = 0x1000,
    TurnRight = 0x2000,
    LookUp = 0x4000,
    LookDown = 0x8000,
    Jump = 0x10000,
};
using InputBits = Flags<InputBit>;

enum class Pace { Standing = 0, Walking = 1, Running = 2 };

// Eighths of a turn, counter-clockwise from ahead.
constexpr int inputBits_Direction(InputBits input)
{
    return int(input.bits & 7);
}

constexpr Pace inputBits_Pace(InputBits input)
{
    return Pace(input.bits >> 3 & 3);
}

constexpr InputBits inputBits_ForTravel(int direction, Pace pace)
{
    return InputBits(std::uint32_t(direction & 7) | std::uint32_t(pace) << 3);
}
