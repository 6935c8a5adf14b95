#pragma once

// The rules of the game types: where players appear, what a kill or a flag is worth, and when a game is over. Also the
// tally of a single-player mission, and the rotation of missions.

#include "core/base/fixed_text.h"

#include <array>

struct PlayerSlot;
struct WorldObject;

constexpr int kNoWinner = 0;

// A player drowns after this long under water.
constexpr int kDrowningPumps = 2880;

// What the mission began with, by the number of the team that owns it.
struct MissionGoals {
    std::array<int, 3> flags{};
    std::array<int, 3> targets{};
};
extern MissionGoals server_Goals;

// Kept from mission to mission.
struct GameTallies {
    int played = 0;
    std::array<int, 5> wins{}; // By team number.
};
extern GameTallies server_Games;

// Whether games of the current type are added to those tallies.
bool server_CountsGames();

void server_StartMission();

// Collects the mission's spawn markers. The list is built again whenever it is needed after server_FreeLists.
void server_BuildSpawnList();
int server_CountMarkers(int itemId);
void server_MarkParachuteSpawns();

// Moves the seat's character to a spawn point.
void server_ChooseSpawn(PlayerSlot& seat);

// In single player this starts the mission again.
void server_RespawnPlayer(PlayerSlot& seat);

// The killer may be null.
void server_CreditKill(WorldObject* killer, WorldObject& victim);

// Both take the killer from the object. A player's death counts once, however often it is reported.
void server_ObjectDied(WorldObject& object);
void server_PlayerKilled(WorldObject& object);

void server_CountDestroyedTarget(const WorldObject* killer, const WorldObject& object);
void server_ItemDelivered(WorldObject& carrier, WorldObject& flag);

// Once a period: a player who keeps a flag for ten minutes dies of it.
void server_CheckFlagHold(PlayerSlot& seat);

void server_CountMissionTargets();
void server_SinglePlayerScore(int condition, int points);

void server_CheckGameEnd();

// Only the first call of a game counts. In single player, team 1 is the player's.
void server_EndGame(int winner);
void server_EndGameNoWinner();

void rotation_Init(int capacity);
void rotation_Add(std::string_view missionFile);
void rotation_Select(std::string_view missionFile);

// Moves on to the next mission, after the last to the first, and gives its file name. An empty rotation leaves it.
void rotation_Next(FixedText<36>& missionFile);
