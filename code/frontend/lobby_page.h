#pragma once

// The online lobby: a web page drawn inside a menu screen.

#include "frontend/mnulib/primitives.h"

struct LobbyPageFlags {
    int repaintCount = 0;
    bool checkTitle = false;
};

extern LobbyPageFlags lobby_Page;

// The mutex guards the page's pixels, and lives while the menus run.
void lobby_CreateMutex();
void lobby_CloseMutex();

// False when the page could not be drawn this frame.
bool lobby_RenderPage();
void lobby_CheckPage();

void inittorvis(const MenuScreenItem& item);
void uninittorvis(const MenuScreenItem& item);
