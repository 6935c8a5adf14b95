#pragma once

// The player who sits at this machine.

struct WorldObject;

struct LocalPlayer {
    WorldObject* object = nullptr; // Null outside a mission and on a dedicated server.
};

extern LocalPlayer player_State;
