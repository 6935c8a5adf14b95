#pragma once

// Blasts, which wait until the rounds have moved and then strike everything around them.

#include "core/base/fixed_matrix.h"
#include "world/sim_link.h"

struct AmmoDef;
struct WorldObject;

struct BlastEntry {
    PosAngles pose;
    KillZone kind = KillZone::None;
    const AmmoDef* ammunition = nullptr; // Without it, nobody is pushed or set alight.
    WorldObject* owner = nullptr;        // Who gets the credit.
    WorldObject* struck = nullptr;       // What has had the round's own damage, and is spared.
};

// Thirty can wait; more are dropped.
void rounds_AddBlast(const BlastEntry& blast);
void rounds_QueueBlast(KillZone kind, const FixedVec3& position, WorldObject* owner);
void rounds_ClearBlasts();

// Once a pump. The blasts that these set off wait for the next.
void rounds_ProcessImpacts();
