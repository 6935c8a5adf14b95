#pragma once

// The power-ups of "powerup.def": things on the ground that give health, mana, ammunition or a weapon to whoever
// touches them, and may come back after a while. Dropped weapons are power-up objects too.

#include "core/base/fixed_text.h"
#include "world/weapon_slot.h"

#include <string_view>

struct ActionDef;
struct ItemDef;

// As an amount: all that the toucher can take.
constexpr int kFullAmount = -1;

struct PowerUpDef {
    FixedText<17> name;
    ActionDef* pickupAction = nullptr;
    ActionDef* respawnAction = nullptr;
    int respawnTime = 0; // Seconds; with 0 it never comes back.
    int health = 0;
    int mana = 0;
    int weapon = 0; // Its index; 0 for none, and -1 for "all", which gives none either.
    AmmoPools ammo{};
};

// Nonzero when the file cannot be read.
int powerup_AllocDefs(std::string_view fileName);
void powerup_FreeDefs();

// Null when there is none.
PowerUpDef* powerup_FindDef(std::string_view name);

// Makes an item the pick-up of a weapon, and an object one of such an item.
void powerup_InitItemDef(ItemDef& item);
void powerup_InitObject(WorldObject& object);

void powerup_OnTouch(WorldObject& toucher, WorldObject& powerUp);

// Takes a power-up out of sight and reach until it comes back, the given number of pumps from now.
void powerup_Hide(WorldObject& powerUp, int pumps);

// The think of a power-up.
void powerup_RespawnTick(WorldObject& object);

// The two action functions.
void powerup_pickup(const ActionDef& action, WorldObject& powerUp, WorldObject& toucher);
void powerup_respawn(const ActionDef& action, WorldObject& powerUp, WorldObject& toucher);
