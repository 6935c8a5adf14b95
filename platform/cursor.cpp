/*
 * Asks SDL for the cursor's state without changing it.
 */
#include "platform/window.h"

#include <SDL.h>

namespace platform {

bool isCursorVisible()
{
    return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

} // namespace platform
