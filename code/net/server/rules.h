#pragma once

// The rules and the scoring of the game types, and the rotation of missions.

struct PlayerSlot;
struct WorldObject;

void server_ChooseSpawn(PlayerSlot& seat);
void server_ItemDelivered(WorldObject& carrier, WorldObject& flag);
