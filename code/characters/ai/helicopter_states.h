#pragma once

// What helicopters and aeroplanes decide in each of their states. They set a goal, which their controller flies to.

#include "core/base/fixed.h"

struct AIBlock;

// How high an aircraft keeps when it hugs the ground.
constexpr Fixed kLowFlightHeight = fixed_FromUnits(5);
constexpr Fixed kStrafeRate = kFixedOne / 4;

void ai_HeloLandEnter(AIBlock& pilot);
void ai_HeloLandUpdate(AIBlock& pilot);
void ai_HeloFollowWpEnter(AIBlock& pilot);
void ai_HeloFollowWpUpdate(AIBlock& pilot);
void ai_HeloFormationEnter(AIBlock& pilot);
void ai_HeloFormationUpdate(AIBlock& pilot);
void ai_HeloCombatEnter(AIBlock& pilot);
void ai_HeloCombatUpdate(AIBlock& pilot);
void ai_HeloCombatExit(AIBlock& pilot);
void ai_HeloEvadeEnter(AIBlock& pilot);
void ai_HeloEvadeUpdate(AIBlock& pilot);
void ai_HeloEvadeExit(AIBlock& pilot);
void ai_HeloWingmanEnter(AIBlock& pilot);
void ai_HeloWingmanUpdate(AIBlock& pilot);
void ai_HeloPrettyEnter(AIBlock& pilot);
void ai_HeloPrettyUpdate(AIBlock& pilot);
void ai_HeloDyingEnter(AIBlock& pilot);
void ai_HeloDyingUpdate(AIBlock& pilot);
void ai_HeloDeadEnter(AIBlock& pilot);

void ai_HeloFollowRoute(AIBlock& pilot);

// True when it is out of health, of which it then tells itself.
bool ai_HeloCheckDeath(AIBlock& pilot);

// Raises the goal to the least height that the profile allows above the highest ground around.
void ai_HeloKeepClear(AIBlock& pilot, Fixed ground);
