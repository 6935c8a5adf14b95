#pragma once

// One object that stands for a group of models.

#include "world/object_hooks.h"

void objtype_TgrpInit(WorldObject& group);
void objtype_TgrpPeriodic(WorldObject& group, HookReason reason);
void drawtype_TgrpDraw(const RenderModel& part, int clipFlags, WorldObject& group, int level);
const FixedMatrix* drawtype_TgrpMatrix(const ModelObject& model, WorldObject& group);
