#pragma once

// The mission script, checked about once a second. A rule takes the actions after THEN when the conditions between IF
// and THEN hold, and those after an ELSE when they do not, up to its ENDIF. The shared "game.wac" comes first, then
// the mission's own.

// Compiles both sources and runs them once.
void wac_Load();
void wac_Free();

// Every pump.
void wac_Tick();

// Every frame: keeps the script's one positional sound in its place.
void wac_UpdateSound();
