#pragma once

// Runs the mission script.

void wac_UpdateSound();

// Once a pump.
void wac_Tick();
