#pragma once

// What the flying gunship runs into: the ground, the water and whatever stands near. Only the flight model uses this.
// While it works, the matrix's translation is where the gunship is going and the pose is where it has been.

#include "audio/global_sets.h"
#include "world/kinds/gunship_state.h"

// Heights are those of the gunship's origin when its wheels touch.
struct GroundBelow {
    Fixed touchHeight = 0;
    Fixed floor = 0; // The highest of the ground all round and the water.
    Angle pitch = 0; // Positive where the ground falls away ahead, and where it rises to the right.
    Angle roll = 0;
    bool rough = false;
};

GroundBelow heli_FeelGround(WorldObject& heli);

void heli_StrikeNeighbours(WorldObject& heli);

// Both brake the turn of the gunship, and so the head's turn back, which goes with it.
void heli_WadeInWater(WorldObject& heli, int& headCorrection);
void heli_TouchGround(WorldObject& heli, const GroundBelow& ground, int& headCorrection);

// Speaks the line unless that warning has been given.
void heli_WarnOnce(WorldObject& heli, HeliWarning warning, GlobalSetName line);
