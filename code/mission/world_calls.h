#pragma once

// Gives the world the game's calls that it makes. Runs at start-up, before any object is touched.

void mission_ConnectWorld();
