#pragma once

// Blasts, which wait until the rounds have moved and then strike everything around them.

#include "core/base/fixed.h"

struct WorldObject;

enum class KillZone {
    None = 0,
    M406He = 1,
    Knife = 2,
    Lawr = 3,
    Bite = 4,
    Satchel = 5,
    Medic = 6,
    RadiusBlast = 7,
    C4 = 8,
    OrganicBlast = 9,
    ItemBlast = 10,
    DecorationBlast = 11,
    Bullets = 12,
    DebrisBlast = 13,
    Slash = 14,
};

void rounds_QueueBlast(KillZone kind, const FixedVec3& position, WorldObject* owner);
void rounds_ProcessImpacts();
