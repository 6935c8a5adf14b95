#pragma once

// The online lobby: a page drawn inside a menu screen. A page speaks to the game through its title:
//
//     UC=...                        the updater is wanted; nothing is ever run at a page's word
//     UK=<CRC>                      go on to the meta value GOODCRC or BADCRC, as "qx3.cmd" has that CRC or not
//     NK=<address>,<port>[,...]     join that game; the fields are those of JoinFields

#include "frontend/mnulib/primitives.h"

struct KeyEvent;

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

bool lobby_OnKey(const KeyEvent& event);
void lobby_OnMouse(MouseEvent event, Flags<MouseButton> buttons);

// The item's data names the screen that follows when a page joins a game.
void inittorvis(const MenuScreenItem& item);
void uninittorvis(const MenuScreenItem& item);
