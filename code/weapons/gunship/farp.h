#pragma once

// Forward arming and refuelling points: pads on which the player's gunship is repaired and refilled. Shutting the
// engine down on one opens a menu in which the stations are loaded anew.

#include "core/base/fixed.h"

struct Command;
struct DefTokens;
struct WorldObject;

// A gunship nearer than this, as farp_DistanceToNearest counts, stands on the pad.
constexpr Fixed kOnFarpRatio = 6144;

// At a mission's start, in this order. The second closes the menu, and its result is the definition reader's.
void farp_LoadModel();
int farp_LoadPositions();
void farp_LoadIcons();

int farp_ParseKeyword(const DefTokens* line, int lineNumber);

// In multiplayer the pad that the player used last is closed to him, and counts for neither of these.
bool farp_IsFarpObject(const WorldObject& object);
Fixed farp_DistanceToNearest(const WorldObject& heli); // Over the pad's reach; INT32_MAX when there is none.

// Null when the mission has none.
WorldObject* farp_FindNearest(const FixedVec3& position);

// Touching down and taking off.
void farp_Arrive(WorldObject& heli);
void farp_Leave(WorldObject& heli);

// These open the menu. The second is true when it was open already.
void farp_ServiceIfNear(WorldObject& heli);
bool farp_Service(WorldObject& heli);
void farp_CloseMenu(WorldObject& heli);

// Whether the menu is open.
bool farp_IsServicingPlayer();

enum class StoreChange { Remove = -1, Clear = 0, Add = 1 };

// False when nothing changed.
bool farp_ChangeHydra(WorldObject& heli, StoreChange change);
bool farp_ChangeStinger(WorldObject& heli, StoreChange change);
bool farp_ChangeHellfire(WorldObject& heli, StoreChange change);

// True when the open menu took the command.
bool farp_HandleInput(const Command& command);

// False when there was no panel to draw.
bool farp_DrawMenu();
