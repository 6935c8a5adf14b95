#pragma once

// Timed markers in the world.

void marker_Init();

void marker_DrawAll();
