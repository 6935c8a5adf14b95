#pragma once

// How computer-driven vehicles fly, drive and sail toward their pilot's goal, every pump. On a client they only glide
// toward where the host last said they were.

#include "core/base/fixed.h"
#include "world/object_hooks.h"

#include <string_view>

enum class AIState : int;
struct AIBlock;

// From this speed on a rotor is drawn as a disc, and heard.
constexpr Angle kRotorBlurSpeed = 42949671;
constexpr Angle kFullRotorSpeed = 214748352;

void chel_Move(WorldObject& vehicle);
void cpln_Move(WorldObject& vehicle);
void cveh_Move(WorldObject& vehicle);
void ctrn_Move(WorldObject& vehicle);

// A light boat, a big one, and one that stays level.
void cbot_Move(WorldObject& vehicle);
void cbbt_Move(WorldObject& vehicle);
void cjbt_Move(WorldObject& vehicle);

// False while the host's rotor is short of full speed, which keeps the vehicle on the ground.
bool ai_UpdateRotor(AIBlock& pilot, AIState stopsIn, bool raisesWash);

void ai_StepControlRamps(AIBlock& pilot);

// At each of the model's points of that name, when the camera is near.
void ai_SpawnPointEffects(WorldObject& vehicle, const ModelObject* model, std::string_view pointName, int effect);

// The height at which the vehicle would rest, on the highest ground or water within the radius, which may be 0.
Fixed ai_GetFloorHeight(WorldObject& vehicle, Fixed radius);

// Of the ground and water some 32 units around.
Fixed ai_GetMaxGroundHeight(WorldObject& vehicle);

bool ai_SerializeState(NetStateContext& context);
