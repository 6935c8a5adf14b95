#pragma once

// What road vehicles, trains and boats decide in each of their states.

struct AIBlock;

void ai_GroundFollowWpEnter(AIBlock& pilot);
void ai_GroundFollowWpUpdate(AIBlock& pilot);
void ai_GroundFormationEnter(AIBlock& pilot);
void ai_GroundFormationUpdate(AIBlock& pilot);
void ai_GroundCombatEnter(AIBlock& pilot);
void ai_GroundCombatUpdate(AIBlock& pilot);
void ai_GroundCombatExit(AIBlock& pilot);
void ai_GroundEvadeEnter(AIBlock& pilot);
void ai_GroundEvadeUpdate(AIBlock& pilot);
void ai_GroundPrettyEnter(AIBlock& pilot);
void ai_GroundPrettyUpdate(AIBlock& pilot);
void ai_GroundDyingEnter(AIBlock& pilot);
void ai_GroundDyingUpdate(AIBlock& pilot);
void ai_GroundDeadEnter(AIBlock& pilot);

void ai_GroundFollowRoute(AIBlock& pilot);
