#pragma once

// The states of computer-driven vehicles, and the messages that change them. A handler only names the next state; the
// change happens after a message has been delivered, and at the end of a think.

#include "characters/ai/profiles.h"
#include "world/object_hooks.h"

struct AIBlock;

// How often most states think, and how often the combat states decide.
constexpr int kAITickPumps = 16;

constexpr int kMaxAIMessages = 1024;

enum AIMessageType {
    AIMSG_HIT = 1,       // The value is the attacker's index plus 1.
    AIMSG_DYING = 3,     // Out of health, and still moving.
    AIMSG_DEAD = 4,      // Out of health, and at rest.
    AIMSG_DESTROYED = 5, // Out of health while parked.
    AIMSG_ALERT = 6,
    AIMSG_ORDER = 7,
    AIMSG_AIM_SKILL = 8,
    AIMSG_FLIGHT_SKILL = 9,
    AIMSG_COMBAT_SPEED = 10, // In km/h.
    AIMSG_PATROL_SPEED = 11,
    AIMSG_MISSILE_ALARM = 12,
    AIMSG_WING_ENGAGE = 13,
    AIMSG_WING_EVADE = 14,
    AIMSG_WING_COVER = 15,
    AIMSG_WING_DEFEND = 16,
    AIMSG_WING_ATTACK = 17,
    AIMSG_WING_GUARD = 18,
    AIMSG_WING_RTB = 19,
    AIMSG_REMOTE_KILLED = 20,
};

struct AIMessage {
    AIMessageType type{};
    AIBlock* block = nullptr;
    float delay = 0; // Seconds.
    int value = 0;
};

// The value of an AIMSG_ORDER.
enum class AIOrder { Formation = 1, ReturnToBase = 2, Park = 3, Land = 4, FollowRoute = 5 };

// No handler is null.
struct AIStateRow {
    std::string_view name;
    void (*enter)(AIBlock& pilot);
    void (*update)(AIBlock& pilot);
    void (*exit)(AIBlock& pilot);
    void (*message)(AIBlock& pilot, const AIMessage& message);
};

const AIStateRow& ai_GetStateRow(AIState state);

// Null for an unknown name.
AIState ai_FindState(std::string_view name);

// A full queue drops it.
void ai_PostMessage(const AIMessage& message);
void ai_ClearMessages();

// Once a pump: delivers the messages that are due.
void ai_UpdateAll();
void ai_UpdateAllThunk();

// True when the message was of the kind that each handles.
bool ai_HandleCommonMessage(AIBlock& pilot, const AIMessage& message);
bool ai_HandleWingmanMessage(AIBlock& pilot, const AIMessage& message);

void ai_ApplyOrder(AIBlock& pilot, AIOrder order);
void ai_AlertNearbyAllies(const WorldObject& vehicle);

void chel_Think(WorldObject& vehicle, HookReason reason);
void cpln_Think(WorldObject& vehicle, HookReason reason);
void cveh_Think(WorldObject& vehicle, HookReason reason);
void cbot_Think(WorldObject& vehicle, HookReason reason);

// The helicopter that the wingman commands address, if the mission has one.
WorldObject* ai_GetWingman();
