#pragma once

// The mission script: rules of the form IF conditions THEN actions ELSE actions ENDIF, run about once a second. The
// shared "game.wac" comes first, then the mission's own.

// Compiles both sources and runs them once.
void wac_Load();
void wac_Free();

// Every pump.
void wac_Tick();

// Every frame: keeps the script's one positional sound in its place.
void wac_UpdateSound();
