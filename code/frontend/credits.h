/*
 * Load, draw on each frame and leave, called by the menus.
 */
#pragma once

// The rolling credits.

#include "frontend/mnulib/primitives.h"

void credits_init(const MenuScreenItem& item);

void credits_render();

bool credits_back(MenuButton& button, int parameter);
