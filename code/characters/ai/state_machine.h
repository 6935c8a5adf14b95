#pragma once

// The states of computer-driven vehicles, and the messages that change them.

#include "world/object_hooks.h"

struct AIBlock;

enum AIMessageType {
    AIMSG_ALERT = 6,
    AIMSG_ORDER = 7,
    AIMSG_AIM_SKILL = 8,
    AIMSG_FLIGHT_SKILL = 9,
    AIMSG_COMBAT_SPEED = 10,
    AIMSG_PATROL_SPEED = 11,
};

struct AIMessage {
    AIMessageType type;
    AIBlock* block = nullptr;
    float delay = 0; // Seconds.
    int value = 0;
    WorldObject* object = nullptr;
};

void ai_PostMessage(const AIMessage& message);
void ai_UpdateAllThunk();

void chel_Think(WorldObject& vehicle, HookReason reason);
void cpln_Think(WorldObject& vehicle, HookReason reason);
void cveh_Think(WorldObject& vehicle, HookReason reason);
void cbot_Think(WorldObject& vehicle, HookReason reason);
