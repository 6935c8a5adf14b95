#pragma once

// Draws one frame of a mission.

void gameloop_Render();
void gameloop_RenderWorld();

// Draws the mission's first views once, unseen, before its first frame.
void gameloop_WarmUpViews();

// Draws the landscape around the world's origin into one face, 0 to 5, of the environment cube.
void gameloop_SetupWorldView(int face);

void gameloop_Present();
