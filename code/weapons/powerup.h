#pragma once

// Power-ups.

#include <string_view>

struct WorldObject;

void powerup_FreeDefs();

void powerup_OnTouch(WorldObject& toucher, WorldObject& powerUp);

int powerup_AllocDefs(std::string_view fileName);
