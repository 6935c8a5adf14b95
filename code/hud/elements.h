#pragma once

// The flat elements of the HUD: sights, weapon, health, team, and the prompts on seats and mounted guns.

struct WorldObject;

void hud_DrawElements(WorldObject& viewer);
