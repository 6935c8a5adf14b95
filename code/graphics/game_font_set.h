#pragma once

// The three fonts of a mission, sized to the display, for whatever draws text in the game. The mission loads them.

#include "graphics/text.h"

struct GameFonts {
    FontHandle small;
    FontHandle medium;
    FontHandle large;
};

extern GameFonts gameloop_Fonts;
