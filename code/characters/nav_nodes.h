#pragma once

// The nodes along which soldiers find their way.

struct WorldObject;

void ainav_ReleaseNodes(WorldObject& character);

void ainav_Reset();
bool ainav_LoadForMission();
void ainav_InitPathPools();
