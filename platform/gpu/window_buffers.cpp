// Asks the window system itself, through the interface that holds the current context. Kept apart, since the window
// system's headers define names that the rest of the device uses.
#include "platform/gpu/window_buffers.h"

#include <SDL.h>
#include <epoxy/egl.h>
#include <epoxy/glx.h>

#include <string_view>

namespace gpu {
namespace {

bool fromEgl(int& width, int& height)
{
    if (!epoxy_has_egl() || eglGetCurrentContext() == EGL_NO_CONTEXT)
        return false;
    const EGLDisplay display = eglGetCurrentDisplay();
    const EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    EGLint across = 0, down = 0;
    if (surface == EGL_NO_SURFACE || !eglQuerySurface(display, surface, EGL_WIDTH, &across) ||
        !eglQuerySurface(display, surface, EGL_HEIGHT, &down))
        return false;
    width = across;
    height = down;
    return true;
}

bool fromGlx(int& width, int& height)
{
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (!display || !drawable)
        return false;
    unsigned across = 0, down = 0;
    glXQueryDrawable(display, drawable, GLX_WIDTH, &across);
    glXQueryDrawable(display, drawable, GLX_HEIGHT, &down);
    width = int(across);
    height = int(down);
    return across > 0 && down > 0;
}

} // namespace

bool windowBufferSize(int& width, int& height)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool usesGlx =
        driver && std::string_view(driver) == "x11" && !SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE);
    return usesGlx ? fromGlx(width, height) : fromEgl(width, height);
}

} // namespace gpu
