#pragma once

// The life of the menu library, and the mapping between its 800 x 600 layout and the screen.

#include "frontend/mnulib/primitives.h"

constexpr int kMenuWidth = 800;
constexpr int kMenuHeight = 600;

struct MenuLibrary {
    int screenWidth = kMenuWidth;
    int screenHeight = kMenuHeight;
    float scaleX = 1; // From the layout to the screen
    float scaleY = 1;
    bool halveColors = false; // The device doubles the colours of textured drawing
    std::uint32_t updateCount = 0;
    std::uint32_t renderCount = 0;

    // The left mouse button for this update. It also counts as down when it was, however briefly, since the last one.
    bool leftDown = false;
    bool leftWentDown = false;

    // Set once a callback may have left the screen, so that the rest of the update leaves that screen alone.
    bool stopped = false;
    std::uint32_t teardowns = 0;
};

extern MenuLibrary menu_Library;

// The milliseconds at the start of the frame being drawn.
extern std::uint32_t menu_Clock;

void menu_InitLibrary(int screenWidth, int screenHeight);
void menu_OpenLog();

// A callback may call this, and even start the menus again. The old records stay readable, though empty of pictures
// and fonts, until menu_FreeDestroyed runs at the start of the next update.
void menu_DestroyAll();
void menu_FreeDestroyed();

// Every walk over primitives that runs callbacks holds one of these, and ends once its primitives have been destroyed.
class MenuPass {
public:
    bool destroyed() const { return teardowns != menu_Library.teardowns; }
    bool stopped() const { return menu_Library.stopped || destroyed(); }

private:
    std::uint32_t teardowns = menu_Library.teardowns;
};

MenuPoint menu_ToScreen(MenuPoint layout);
MenuPoint menu_ToLayout(MenuPoint screen);
