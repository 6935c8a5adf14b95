#pragma once

// The loops of a gunship's rotor, turbines and cannon, and what its pilot feels of them.

struct WorldObject;

// Once a pump.
void heli_UpdateSounds(WorldObject& heli);
