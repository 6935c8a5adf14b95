#pragma once

// Runs the mission script.

void wac_UpdateSound();
