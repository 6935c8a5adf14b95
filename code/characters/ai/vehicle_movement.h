#pragma once

// How computer-driven vehicles fly, drive and sail.

#include "world/object_hooks.h"

void chel_Move(WorldObject& vehicle);
void cpln_Move(WorldObject& vehicle);
void cveh_Move(WorldObject& vehicle);
void ctrn_Move(WorldObject& vehicle);
void cbot_Move(WorldObject& vehicle);
void cbbt_Move(WorldObject& vehicle);
void cjbt_Move(WorldObject& vehicle);
bool ai_SerializeState(NetStateContext& context);
