#pragma once

// What a round in flight keeps beyond the members that every object has. Its age is the periodic countdown.

#include "core/base/fixed_matrix.h"
#include "core/base/flags.h"

#include <cstdint>

enum class AmmoFlag : std::uint32_t;
struct SenseEvent;
struct WorldObject;

enum class GuidanceFlag : std::uint16_t {
    Finished = 0x1,
    Locked = 0x2,
    LaunchDone = 0x4,
    PhaseChanged = 0x8,
};

struct GuidanceState {
    Flags<GuidanceFlag> state;
    std::uint16_t phase = 0;
    PosAngles targetPoint;
    WorldObject* target = nullptr;
    int timer = 0;
    Fixed loftDistance = 0;
    FixedVec3 aimPoint;
    Fixed lastDistance = 0;
};

struct ArtilleryState {
    int shellAmmo = 0;
    int launchFrame = 0;
    int maxAge = 0;
    int shellsLeft = 0;
    int delay = 0;
};

struct RoundState {
    std::uint16_t id = 0; // What the network calls it.
    int ammoIndex = 0;
    Flags<AmmoFlag> flags; // The ammunition's, and what happened in flight.
    int initialAge = 0;
    int penetration = 0;
    Fixed mass = 0;
    std::uint32_t tracerColour = 0;

    SenseEvent* senseEvent = nullptr; // Keeps a flare visible to seekers.
    Fixed flareGroundHeight = 0;

    GuidanceState guidance;
    ArtilleryState artillery;
};
