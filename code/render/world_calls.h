#pragma once

// Gives the world and the simulation the drawing's calls that they make. Runs at start-up, before any object is
// touched.

void render_ConnectWorld();
