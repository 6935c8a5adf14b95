#pragma once

// The heads-up display: one pass over the drawn world for each frame.

#include "world/item_display.h"

// Filled afresh for every frame, even while the HUD is switched off.
extern HudInfo hud_Info;

// False when it was not shown.
bool hud_Draw();

// Forgets what the last mission's frames left behind.
void hud_ResetDrawing();
