#pragma once

// Gives the world the effects' calls that it makes. Runs at start-up, before any object is touched.

void effects_ConnectWorld();
