#pragma once

// The three fonts of a mission, sized to the display.

#include "graphics/text.h"

struct GameFonts {
    FontHandle small;
    FontHandle medium;
    FontHandle large;
};

extern GameFonts gameloop_Fonts;

void gameloop_LoadFonts(int screenWidth);
void gameloop_FreeFonts();
