#pragma once

// The command map's first tab: the map itself, which the mouse pans, picks from and places waypoints on.

struct Screen2D;

void cmap_Recentre();
void cmap_DrawMapTab(const Screen2D& screen);
void cmap_MapTabInput();
void cmap_LeaveMapTab();
