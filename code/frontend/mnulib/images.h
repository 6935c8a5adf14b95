#pragma once

// Menu images are loaded on first use and counted by their users. One that two consecutive screens share stays loaded.

#include "frontend/mnulib/primitives.h"

// True when it is loaded, now or already.
bool menu_LoadImage(MenuImage& image);
void menu_FreeImage(MenuImage& image);

// Null when there is no such image or it does not load.
MenuImage* menu_AcquireImage(std::string_view name);
void menu_ReleaseImage(std::string_view name);

// These bracket a change of screens: nothing in use is freed between them.
void menu_KeepImages();
void menu_FreeKeptImages();

// Gives a browser button an empty image of the size that its two parameters name.
void menu_CreateButtonImage(MenuButton& button);
