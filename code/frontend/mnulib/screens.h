#pragma once

// Brings screens to life. A screen is all the items that SCREEN blocks give one name; the front end shows one at a
// time, and calls menu_Render and menu_Update once a frame.

#include "core/input/keyboard.h"

#include <string_view>

struct MenuCursor;

// The count is how much there is to scroll over for scroll bars that have no callback to tell them.
// Whether the menu files give the screen anything to show.
bool menu_HasScreen(std::string_view screen);
void menu_ActivateScreen(std::string_view screen, int itemCount = 0);
void menu_DeactivateScreen(std::string_view screen);

void menu_Update();
void menu_Render();

// Showing a window that is shown, or hiding one that is hidden, changes nothing.
void menu_ShowWindow(std::string_view name);
void menu_HideWindow(std::string_view name);

void menu_SetCursor(std::string_view name);
const MenuCursor* menu_GetCursor();

// The hook sees each key before the buttons do, and answers true to consume it.
using MenuKeyHook = bool (*)(const KeyEvent& event);
void menu_SetKeyHook(MenuKeyHook hook);

// Forgets the cursor and the running screen's callbacks, when their records go.
void menu_ResetScreens();
