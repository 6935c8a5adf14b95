#pragma once

// The weapon table.

#include <cstdint>
#include <string_view>

struct AnimPlayer;
struct ModelObject;

constexpr int kMaxWeaponDefs = 25;

struct WeaponDef {
    int category = 0;
    int rank = 0;
    int clipSize = 1; // -1 fires straight from the pool.
    int ammoClass = 0;
    int clipSlot = 0; // 0 keeps the clip in the weapon's slot.
    int unitsPerRound = 0;
    int clipStyle = 0; // The fifth value of "hudrndgfx".
    ModelObject* firstPersonModel = nullptr;
    AnimPlayer* animPlayer = nullptr;
};

// -1 when there is none.
int weapon_FindByName(std::string_view name);

void weapon_InitTable();
int weapon_LoadDefs(std::string_view fileName);
void weapon_FindScopePoints();
std::uint32_t weapon_GetTableVersion();
