#pragma once

// A scroll bar or slider lies between its two arrow buttons: up above down, or down to the left of up.

#include "frontend/mnulib/primitives.h"

// Null when its buttons are missing or not in line.
MenuScrollbar* menu_BuildScrollbar(const MenuScrollDef& definition);

// Both keep the position within range and report it to the callback.
void menu_SetScrollRange(std::string_view scrollbarName, int itemCount);
void menu_ScrollBy(MenuScrollbar& scrollbar, int step);

void menu_ScrollbarsTakeMouse(const MenuWindow& window);
