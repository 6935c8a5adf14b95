#pragma once

// How buttons answer the mouse and their hot keys, alone and in groups.

#include "frontend/mnulib/primitives.h"

// Lets the button's callback update it, and returns its answer. A button without one counts as on.
bool menu_RefreshButton(MenuButton& button);

// Without a name the selection is the first button of the group that counts as on.
void menu_SelectGroupButton(int group, std::string_view buttonName = {});

// Binds the button's font and picks the string that it shows now.
void menu_BindButtonLabel(MenuButton& button);

// Where the label of a button without a picture starts, in its window.
int menu_PlainLabelLeft(const MenuButton& button, int labelWidth);

// Works out the hit area, from the picture or else from the label, and the hot key.
void menu_LayOutButton(MenuButton& button);

void menu_ButtonsTakeMouse(const MenuWindow& window);

// The character of one key press, or 0 when it has none or is consumed already.
void menu_ButtonsTakeKey(char character);
