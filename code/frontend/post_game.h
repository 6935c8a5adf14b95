#pragma once

// The "Post Menu" state, which leads from a game back to the menus or on to the next mission.

bool postmenu_Pump();
