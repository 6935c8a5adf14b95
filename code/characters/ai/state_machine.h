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
    AIMSG_MISSILE_ALARM = 12,
    AIMSG_WING_ENGAGE = 13,
    AIMSG_WING_EVADE = 14,
    AIMSG_WING_COVER = 15,
    AIMSG_WING_DEFEND = 16,
    AIMSG_WING_ATTACK = 17,
    AIMSG_WING_GUARD = 18,
    AIMSG_WING_RTB = 19,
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

// The helicopter that the wingman commands address, if the mission has one.
WorldObject* ai_GetWingman();
