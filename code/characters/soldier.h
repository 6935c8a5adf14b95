#pragma once

// The soldiers' controllers, and the lift that carries them.

#include "world/object_hooks.h"

void org_ControlOrg0(WorldObject& soldier);
void org_ControlOrg1(WorldObject& soldier);
void org_ControlOrg2(WorldObject& soldier);
void lift_Periodic(WorldObject& lift, HookReason reason);
void lift_Think(WorldObject& lift);
