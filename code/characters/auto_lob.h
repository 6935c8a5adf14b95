#pragma once

// Aims a lobbed round for the classes that can: it finds what the soldier is aiming at, and then tries pitches with
// simulated rounds until one lands there.

#include "core/base/fixed_matrix.h"

struct WorldObject;

// The pitch always gets a value. False when that is simply the shooter's own.
bool charattr_AutoLobAim(WorldObject& shooter, Angle& pitch);

enum class SimContactKind { None, Ground, Decoration, Item, Character, Water };

struct SimContact {
    FixedVec3 point;
    SimContactKind kind = SimContactKind::None;
    WorldObject* object = nullptr;
};

// False when there is no such ammunition.
bool charattr_SimRoundInit(WorldObject& round, const PosAngles& launch, WorldObject& shooter, int ammoIndex);

// One pump of a simulated round, whose life is its periodic countdown: in a straight line, or falling and slowed by
// drag.
SimContact charattr_TraceAimStep(WorldObject& round);
SimContact charattr_SimLobStep(WorldObject& round);
