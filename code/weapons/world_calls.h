#pragma once

// Gives the world the calls into the weapons that it makes. Runs at start-up, before any object is touched.

void weapons_ConnectWorld();
