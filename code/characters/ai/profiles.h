#pragma once

// The temperaments of computer-driven vehicles, and giving a vehicle its pilot.

struct WorldObject;

void chel_Init(WorldObject& vehicle);
void cpln_Init(WorldObject& vehicle);
void cveh_Init(WorldObject& vehicle);
void cbot_Init(WorldObject& vehicle);

void ai_ResetAll();
