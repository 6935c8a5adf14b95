#pragma once

// Compiles the mission script.

// Also runs it for the first time.
void wac_Load();
void wac_Free();
