#pragma once

// Gulls, penguins and piranhas.

#include "world/object_hooks.h"

void objtype_SgulPeriodic(WorldObject& creature, HookReason reason);
void objtype_PengPeriodic(WorldObject& creature, HookReason reason);
void objtype_PrnhPeriodic(WorldObject& creature, HookReason reason);
