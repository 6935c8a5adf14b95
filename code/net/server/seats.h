#pragma once

// The server's seats, one for each player.

#include "core/base/fixed.h"
#include "weapons/weapon_slot.h"
#include <string_view>

#include <cstdint>
#include <span>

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
    bool inUse = false;
    bool female = false;
    int characterClass = 0;
    AmmoPools ammoPools{};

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

std::span<PlayerSlot> server_Seats();

// Both are null for an object without a seat.
PlayerSlot* server_FindPlayerByObject(const WorldObject& object);
WeaponSlotTable* server_GetPlayerWeaponSlots(const WorldObject& object);
