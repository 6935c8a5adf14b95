#pragma once

// Drawing the gunship, and the pilot's eye.

#include "world/object_hooks.h"

void heli_DrawModel(const RenderModel& part, int clipFlags, WorldObject& heli, int level);
void heli_AIDrawModel(const RenderModel& part, int clipFlags, WorldObject& heli, int level);
void heli_SetCtrlRegs(WorldObject& heli);
void heli_AISetCtrlRegs(WorldObject& heli);
const FixedMatrix* heli_GetBones(const ModelObject& model, WorldObject& heli);
bool heli_GetEyePoint(WorldObject& heli, PosAngles& eye);

// Whether the view from inside has the cockpit around it.
bool heli_ShowsCockpit();
