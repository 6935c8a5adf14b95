#pragma once

// Runs the objects: items and characters every pump, decorations every 8th and markers every 64th.

#include <cstdint>

struct PosAngles;
struct WorldObject;

void obj_Update(std::uint32_t frame);

// Every 4 ms, for the characters that have a sub-step think.
void obj_TickCharacters();

// The pumps in which the world has moved.
std::uint32_t obj_FrameCounter();

// What runs once a pump between the items and the rounds.
void obj_FrameServices();

// The lists share one pool, which only a rebuild empties; a list that finds it full stays short.
void obj_InitNeighbourLists();
void obj_RebuildNeighbourLists();
void obj_BuildNeighbourList(WorldObject& object);

// Shows the local player's smoothed health and second condition to the HUD's models.
void obj_SetHealthRegisters();

// False when the player's input functions leave the eye to the camera.
bool obj_GetPlayerEyePoint(PosAngles& eye);
