#pragma once

// What the mission, its areas, the building and the power-ups do to a player: health and stamina, music and reverb, and
// the way into the next mission.

struct WorldObject;

// Every sixteenth pump, for the living.
void org_ApplyAreaEffects(WorldObject& player);
