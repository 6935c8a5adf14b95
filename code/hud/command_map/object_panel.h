#pragma once

// The right side of the command map: what the selected object is and what can be done with it, or else the list of
// those whom a waypoint can be sent to.

#include <string_view>

struct Screen2D;
struct WorldObject;

// Null selects nothing. Either way the panel's buttons are made anew.
void cmap_SelectObject(WorldObject* object);

void cmap_ShowObjectButtons(const Screen2D& screen, const WorldObject& object);
void cmap_DrawObjectPanel(const WorldObject& object, int x, int y);

// Makes its scroll bar while there are fewer than that many.
void cmap_DrawSendToList(const Screen2D& screen, int scrollbars);

// Whichever of the two is due.
void cmap_DrawSidePanel(const Screen2D& screen, int scrollbars);

// Asks for a name for the selected waypoint.
void cmap_AskWaypointName();

// Whether it is a point that the player may move about.
bool cmap_IsWaypoint(const WorldObject& object);

// A dash for anybody on another team.
std::string_view cmap_PlanText(const WorldObject& character);
