#pragma once

// The server's seats, one for each player.

#include "core/base/fixed.h"
#include <string_view>

#include <cstdint>

struct WorldObject;

void server_Init();
void server_LoadTeamNames();

enum class SeatState : std::int8_t {
    Wiped = 0,
    Idle = 1,
    AwaitingJoin = 2,
    GameOver = 3,
    SendingMission = 4,
    SendingObjects = 5,
    InGame = 6,
};

struct PlayerSlot {
    int index = 0;
    bool isHost = false;
    SeatState state = SeatState::Wiped;
    WorldObject* object = nullptr;
    int team = 0;

    // From the player's last two state records.
    Fixed height = 0;
    Fixed previousHeight = 0;
};

void server_Close();

// Each ability switch of the game settings that is on takes one attribute from the character classes.
void server_ApplyCharAbilityOptions();

void server_ClearCachePlayerWeapons(std::string_view name, int appearance, bool female, int characterClass);
void server_SpawnPlayers();
void server_FreeLists();
void server_ResetSlotsForNextMission();
