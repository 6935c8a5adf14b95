#pragma once

// What triggers and mission scripts do to objects, and ask about them. They name objects by group or by mission id;
// 0 names nothing.

struct TrigAction;
struct TrigCondition;
struct WorldObject;

// Among the characters, then the items, then the decorations.
WorldObject* obj_FindById(int id);

void obj_ReassignGroup(int from, int to);
void obj_SetGroupTeam(int group, int team);
void obj_KillGroup(int group);
void obj_RemoveGroup(int group);

// Groups 1 and 2 are the players', and take no orders.
void obj_AssignGroupRoute(int group, int route);
void obj_TeleportGroupToMarker(int group, int markerNumber);

void obj_SetGroupById(int id, int group);
void obj_SetTeamById(int id, int team);
void obj_KillById(int id);
void obj_RemoveById(int id);
void obj_AssignRouteById(int id, int route);
void obj_SetTimerById(int id, int time);
void obj_TeleportToMarker(int id, int markerNumber);

// For a player who comes back to life: starts an animation afresh, and makes everybody forget him.
enum class AnimId : int;
void obj_ClearAsTarget(WorldObject& character, AnimId animation);

void trig_ApplyActionToObject(const TrigAction& action, WorldObject& object);
void trig_ApplyActionToGroup(const TrigAction& action);
void trig_ApplyActionInArea(const TrigAction& action);
void trig_ApplyActionToId(const TrigAction& action);

bool obj_GroupInMarkerArea(const TrigCondition& condition);
bool obj_InMarkerArea(const TrigCondition& condition);
bool obj_GroupCarriesGroup(int carriers, int carried);
bool obj_CarriesGroupById(int id, int carried);
bool obj_HealthAtLeast(int id, int health);
bool obj_HealthDownBy(int id, int loss);
bool obj_IsFullHealth(int id);
bool obj_IsAliveById(int id);
bool obj_CheckAIState(int id, int alert);
