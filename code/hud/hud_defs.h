#pragma once

// The HUD's layout and resources.

void hud_SetVisibleFlags(int flags);
