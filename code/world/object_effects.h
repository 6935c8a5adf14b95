#pragma once

// What a trigger action can do to an object: its sub-kind. The action's second argument is the value.

// Those marked as switches set a unit flag for a nonzero value, and clear it for 0.
enum class ObjectEffect {
    None = 0,
    SpareValue = 1,
    Guard = 2, // Switch.
    AlertRed = 5,
    AlertGreen = 6,
    ViewHalfAngle = 7, // Degrees.
    Accuracy = 8,      // Percent.
    Alertness = 9,     // Percent.
    FirstTimer = 10,   // Seconds.
    SecondTimer = 11,
    FourthTimer = 12,
    SpareAngle = 13,
    Blind = 15,        // Switch.
    HostileToAll = 16, // Switch.
    Stationary = 21,   // Switch.
    AlertYellow = 22,
    Flying = 23,       // Switch.
    SecondWeapon = 24, // Switch.
    FlightSkill = 26,
    AimSkill = 27,
    Order = 28,
    CombatSpeed = 29,
    PatrolSpeed = 30,
    Target = 31,
    UseWaypointHeight = 32,
    IgnoreWaypointHeight = 33,
    StartRamp = 34,
    SquadControl = 40,
};
