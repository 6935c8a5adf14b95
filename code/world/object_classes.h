/*
 * Gives the hooks one shared signature, so that they are interchangeable wherever an object's
 * class picks its hook. A hook receives the object and the reason for the call, and steers its own
 * timing through the object's periodicCountdown.
 */
#pragma once

// The periodic hooks of the things that can be destroyed, of the flags and of the characters.

#include "world/object_hooks.h"

void objtype_NullPeriodic(WorldObject& object, HookReason reason);
void objtype_BldgPeriodic(WorldObject& object, HookReason reason);
void objtype_Bld2Periodic(WorldObject& object, HookReason reason);
void objtype_CranPeriodic(WorldObject& object, HookReason reason);
void objtype_TowrPeriodic(WorldObject& object, HookReason reason);
void objtype_OrgPeriodic(WorldObject& object, HookReason reason);
void objtype_PlyrPeriodic(WorldObject& object, HookReason reason);
void objtype_BrrlPeriodic(WorldObject& object, HookReason reason);
void objtype_ClayPeriodic(WorldObject& object, HookReason reason);
// Unlike objtype_ClayPeriodic, this one also looks for a target while alive and sets its own
// health to 0 to go off.
void objtype_Cly2Periodic(WorldObject& object, HookReason reason);
void objtype_SchgPeriodic(WorldObject& object, HookReason reason);
void objtype_IbomPeriodic(WorldObject& object, HookReason reason);
void objtype_SmokPeriodic(WorldObject& object, HookReason reason);
void objtype_TreePeriodic(WorldObject& object, HookReason reason);
void objtype_GnrcPeriodic(WorldObject& object, HookReason reason);
void objtype_GnrlPeriodic(WorldObject& object, HookReason reason);
void objtype_Gnl2Periodic(WorldObject& object, HookReason reason);
void objtype_FlagPeriodic(WorldObject& object, HookReason reason);
