#pragma once

// The window as the rest of the platform layer sees it. The game does not include this.

#include "platform/window.h"

struct SDL_Window;

namespace platform {

// Null while there is no window. It is made for OpenGL whenever the video driver allows that.
SDL_Window* nativeWindow();

struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Where a picture is shown in a window: as large as fits, centred, in its own proportions. The mouse is mapped the same
// way.
Area fitPicture(Point picture, Point window);

} // namespace platform
