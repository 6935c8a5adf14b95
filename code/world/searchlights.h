#pragma once

// Searchlights, which sweep until they find somebody.

#include "world/object_hooks.h"

void objtype_SlgtPeriodic(WorldObject& light, HookReason reason);
void objctl_SlgtThink(WorldObject& light);
