#pragma once

// The draw types of computer-driven vehicles: rotors that blur, gear that folds away, and the flash at the muzzle.

#include "core/base/maths.h"
#include "world/object_hooks.h"

#include <span>

struct ModelUserPoint;

void chel_DrawModel(const RenderModel& part, int clipFlags, WorldObject& vehicle, int level);
void cveh_DrawModel(const RenderModel& part, int clipFlags, WorldObject& vehicle, int level);
void cpln_DrawModel(const RenderModel& part, int clipFlags, WorldObject& vehicle, int level);
void chel_SetCtrlRegs(WorldObject& vehicle);
void cveh_SetCtrlRegs(WorldObject& vehicle);
void cpln_SetCtrlRegs(WorldObject& vehicle);

// The node that carries the muzzle that is firing; -1 when none is.
int ai_GetMuzzleNode(const WorldObject& vehicle, const ModelUserPoint** point = nullptr);

// The nodes are those that the vehicle's part was drawn with.
void ai_DrawMuzzleFlash(const WorldObject& vehicle, int level, const RenderModel& part, std::span<const Mat4> nodes);
