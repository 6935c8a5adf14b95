#pragma once

// The rules and the scoring of the game types, and the rotation of missions.

#include "core/base/fixed_text.h"

struct PlayerSlot;
struct WorldObject;

void server_ChooseSpawn(PlayerSlot& seat);
void server_ItemDelivered(WorldObject& carrier, WorldObject& flag);

// Moves on to the next mission, after the last to the first, and gives its file name.
void rotation_Next(FixedText<36>& missionFile);

void server_StartMission();
void server_CountMissionTargets();

void server_EndGameNoWinner();

void server_ObjectDied(WorldObject& object);
