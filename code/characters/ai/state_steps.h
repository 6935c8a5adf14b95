#pragma once

// The steps that the states of aircraft and of ground vehicles have in common.

#include "characters/ai/ai_block.h"
#include "characters/ai/state_machine.h"
#include "characters/bearings.h"
#include "world/world_object.h"

constexpr int kParkedThinkPumps = 64;

// A vehicle whose target has been out of sight for longer than this goes back to what it was doing.
constexpr int kGiveUpPumps = 620;

// A hair short of half a turn, so that it is to the left.
constexpr Angle kAboutTurn = INT32_MAX;

inline const FixedVec3& ai_Position(const AIBlock& pilot)
{
    return pilot.object->pose.position;
}

inline Angle ai_Heading(const AIBlock& pilot)
{
    return pilot.object->pose.heading;
}

inline Angle ai_BearingTo(const AIBlock& pilot, const WorldObject& other)
{
    return geo_Bearing(ai_Position(pilot), other.pose.position);
}

inline Fixed ai_LevelDistanceTo(const AIBlock& pilot, const WorldObject& other)
{
    return geo_LevelLength(other.pose.position - ai_Position(pilot));
}

inline bool ai_FightsBy(const AIBlock& pilot, AITactic tactic)
{
    return pilot.profile->combatFlags.has(tactic);
}

// The speed that it means to keep, or else the one that it has.
inline Fixed ai_PaceOf(const WorldObject& other)
{
    return other.aiBlock ? other.aiBlock->goal.speed : geo_LevelLength(other.velocity);
}

inline void ai_Tell(AIBlock& pilot, AIMessageType type)
{
    ai_PostMessage({type, &pilot});
}

void ai_TurnCalm(AIBlock& pilot);

// Also alarms its group and the vehicles around it.
void ai_TurnEngaged(AIBlock& pilot);

// Launches flares while a missile alarm lasts, of which that many pumps have passed.
void ai_TickFlares(AIBlock& pilot, int pumps);

// Null when the vehicle does not fight.
WorldObject* ai_LookForTarget(AIBlock& pilot, WorldObject* (*select)(WorldObject&));

// `chance` draws the random share of the reaction time.
void ai_Engage(AIBlock& pilot, WorldObject& target, AIState combat, int (*chance)());

// Lets go of the target, and returns to the default state.
void ai_GiveUp(AIBlock& pilot);

// Instead of evading, as the evade flags may ask. True when it has.
bool ai_SkipEvasion(AIBlock& pilot, AIState combat, AIState followRoute);
void ai_EndEvasion(AIBlock& pilot, AIState combat);

// Looks the current node up. False without a route.
bool ai_GetWaypointTarget(AIWaypoint& waypoint, const WorldObject& vehicle);

// Sets all of the goal but its height and climb. False when there is nowhere to go, and the vehicle is to stay.
bool ai_SteerAlongRoute(AIBlock& pilot, Fixed speed, bool inCombat);

// What differs between the two combat states.
struct CombatStyle {
    void (*followRoute)(AIBlock& pilot);
    void (*search)(AIBlock& pilot); // Every pump without a target.
    void (*manoeuvre)(AIBlock& pilot, WorldObject& target);
};

// One pump of combat: a decision at every tick, and the burst that it began in between.
void ai_Fight(AIBlock& pilot, const CombatStyle& style);

void ai_AnnounceKill(WorldObject& vehicle);

// Nobody aims at it any more, and it at nobody.
void ai_LayToRest(AIBlock& pilot);
