#pragma once

// The draw types of computer-driven vehicles.

#include "world/object_hooks.h"

void chel_DrawModel(const RenderModel& part, int clipFlags, WorldObject& vehicle, int level);
void cveh_DrawModel(const RenderModel& part, int clipFlags, WorldObject& vehicle, int level);
void cpln_DrawModel(const RenderModel& part, int clipFlags, WorldObject& vehicle, int level);
void chel_SetCtrlRegs(WorldObject& vehicle);
void cveh_SetCtrlRegs(WorldObject& vehicle);
void cpln_SetCtrlRegs(WorldObject& vehicle);
