#pragma once

// The "PreMenu" state, in which a multiplayer game is joined.

void premenu_Enter();
bool premenu_Pump();
