/*
 * Defines the one shared set of fonts, which lives as long as the program.
 */
#include "graphics/game_font_set.h"

GameFonts gameloop_Fonts;
