#pragma once

// What the callbacks of option buttons have in common.

#include "frontend/mnulib/primitives.h"

// The text that PARAM2 names, usually the button's caption, is greyed out with it.
void option_Enable(MenuButton& button, bool enabled);

// These leave a disabled button as it is. The first is for one choice of several, and the second for a check box.
void option_ShowChosen(MenuButton& button, bool chosen);
void option_ShowChecked(MenuButton& button, bool checked);

// PARAM1 as a number: the button's step, or the choice that it stands for.
int option_Number(const MenuButton& button);

// Steps a setting when the button is activated, from one end round to the other, and makes it the button's value.
bool option_Step(MenuButton& button, int parameter, int& setting, int lowest, int highest);

// Flips a setting when the button is activated, and makes it the button's value. Answers whether it is on.
bool option_Toggle(MenuButton& button, int parameter, int& setting);

// For an arrow of a scroll bar, when it is activated. Gives the bar if it was scrolled.
MenuScrollbar* option_Scroll(MenuButton& arrow, int parameter, int step);
