#pragma once

// Steers a soldier toward a place, or into cover, one decision at a time: which node to head for, and how fast.

#include "core/base/fixed.h"
#include "models/anim_id.h"

struct NavNode;
struct WorldObject;

struct MoveRequest {
    FixedVec3 target;
    bool continuing = false;       // The same kind of move as last time, so the way need not be in sight.
    bool seeksCover = false;       // From the local player; the target then does not count.
    NavNode* targetNode = nullptr; // By default the one nearest the target.
};

// Sets the heading that the soldier wants, and slows the animation down to the gait that the way allows. False when
// there is no way.
bool org_MoveAlongPath(WorldObject& soldier, const MoveRequest& request, AnimId& animation);
