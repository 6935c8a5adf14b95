#pragma once

// Picking up, dropping and delivering the flags of the flag games.

struct WorldObject;

void obj_PickUpCarried(WorldObject& character, WorldObject& object);

// Tosses what the character carries, if anything, in front of it.
void obj_DropCarried(WorldObject& character);

// False when it is there already.
bool obj_ResetToSpawnPoint(WorldObject& object);

// A moving player has touched a flag or a base. Only the host acts on it.
void obj_HandleItemContact(WorldObject& character, WorldObject& item);
