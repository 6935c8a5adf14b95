#pragma once

// The intro and ending films, each shown by starting a separate player program and waiting for it.

#include "frontend/mnulib/primitives.h"

constexpr std::string_view kIntroMovie = "zqlINTRO.BIK";

// Destroys the menus for the time of the movie, and enters "MainMenu" again on the same screen.
void frontend_PlayMovie(std::string_view fileName);

bool playintro(MenuButton& button, int parameter);
bool playcredits(MenuButton& button, int parameter);
bool playintronow(MenuButton& button, int parameter);
bool playcreditsnow(MenuButton& button, int parameter);
bool playendingnow(MenuButton& button, int parameter);
