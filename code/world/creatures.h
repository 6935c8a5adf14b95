#pragma once

// Gulls, penguins and piranhas. On the host a creature's hook decides where it wants to go; its think takes it there,
// on every machine.

#include "core/base/fixed.h"
#include "world/object_hooks.h"

void objtype_SgulPeriodic(WorldObject& gull, HookReason reason);
void objctl_SgulThink(WorldObject& gull);

void objtype_PengPeriodic(WorldObject& penguin, HookReason reason);
void objctl_PengThink(WorldObject& penguin);

void objtype_PrnhPeriodic(WorldObject& fish, HookReason reason);
void objctl_PrnhThink(WorldObject& fish);

enum class DepthRate { Slow, Full };

// Sets the push that keeps a fish between `lowest` and `band` above that.
void obj_KeepDepth(WorldObject& fish, Fixed lowest, Fixed band, DepthRate rate);
