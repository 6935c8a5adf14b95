#pragma once

// Loads and frees the three fonts of a mission, sized to the display.

#include "graphics/game_font_set.h"

void gameloop_LoadFonts(int screenWidth);
void gameloop_FreeFonts();
