#pragma once

// Power-ups.

struct WorldObject;

void powerup_FreeDefs();

void powerup_OnTouch(WorldObject& toucher, WorldObject& powerUp);
