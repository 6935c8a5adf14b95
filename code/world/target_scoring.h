#pragma once

// How searchlights and piranhas choose among the characters: the nearer and the more straight ahead, the likelier.

#include "core/base/fixed.h"

struct WorldObject;

struct ScoredTarget {
    WorldObject* target = nullptr;
    Fixed score = 0; // The chance, out of 1.0, that it is noticed now.
};

// Both need the hunter's unit state.
ScoredTarget slgt_FindTarget(const WorldObject& light);
ScoredTarget prnh_FindPrey(const WorldObject& fish);

// Where a fish looks from.
FixedVec3 prnh_EyePoint(const WorldObject& fish);
