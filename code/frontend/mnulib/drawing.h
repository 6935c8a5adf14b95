#pragma once

// Draws and measures primitives. All positions and sizes here are layout pixels.

#include "frontend/mnulib/primitives.h"

#include <string_view>

struct MenuSize {
    int width = 0;
    int height = 0;
};

struct MenuLineCount {
    int total = 0;
    int fitting = 0; // In the text's box at one time
};

MenuSize menu_MeasureText(const MenuFont& font, std::string_view text, float scale);

// Binds the text's font if need be; null when it has none.
MenuFont* menu_GetTextFont(MenuText& text);

// How a wrapped text falls into lines.
MenuLineCount menu_CountTextLines(MenuText& text);

// With its top left corner at the point.
void menu_DrawString(const MenuFont& font, MenuPoint at, std::string_view text, MenuState state, float scale);

// A width or height of 0 takes the image's own. The height is that of all its cells together.
void menu_DrawImage(MenuImage& image, const MenuBox& box, int cell, bool isCursor = false);

void menu_DrawWindow(MenuWindow& window);
void menu_DrawCursor(MenuCursor& cursor);
