/*
 * Holds the current HUD colour, which is green until other code assigns another.
 */
#include "graphics/ui_palette.h"

std::uint32_t ui_HudColor = kUiGreen;
