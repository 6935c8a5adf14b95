#pragma once

// What a mission keeps on the 3-D device: render targets, buffers, textures and fonts. A restart in place keeps them.

// Runs the loading meter from 50 to 90. What cannot be had goes on the list of critical errors.
void gameloop_CreateLevelGraphics();

void gameloop_ReleaseLevelGraphics();
