#pragma once

// The nodes along which soldiers find their way.

#include "core/base/fixed.h"

struct WorldObject;

void ainav_ReleaseNodes(WorldObject& character);

void ainav_Reset();
bool ainav_LoadForMission();
void ainav_InitPathPools();

struct NavNode {
    FixedVec3 position;
};

// Null in a mission without nodes.
NavNode* ainav_FindNearestNode(const FixedVec3& position);
Fixed ainav_GetNodeRadius(const NavNode& node);
