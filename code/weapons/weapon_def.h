#pragma once

// The weapon table.

#include "core/base/fixed_matrix.h"
#include "core/base/flags.h"
#include "weapons/weapon_list.h"
#include "weapons/weapon_slot.h"

#include <cstdint>
#include <string_view>

class GMaterial;
struct ActionDef;
struct AnimPlayer;
struct ModelObject;

constexpr int kMaxWeaponDefs = 25;

enum class WeaponFlag : std::uint32_t {
    Scoped = 0x1,
    NoClipsNoDraw = 0x100,
    NotDropable = 0x400,
    Sighted = 0x4000,
};

// A picture laid over the zoomed view, on the virtual screen.
struct WeaponSight {
    GMaterial* material = nullptr;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct WeaponDef {
    int category = 0;
    int rank = 0;
    int clipSize = 1; // -1 fires straight from the pool.
    int ammoClass = 0;
    int clipSlot = 0; // 0 keeps the clip in the weapon's slot.
    int unitsPerRound = 0;
    int clipStyle = 0; // The fifth value of "hudrndgfx".
    Flags<WeaponFlag> flags;
    int pickUpItemId = 0;
    std::array<int, 2> viewSelectorCounts{};
    PosAngles viewPose; // "pos"; its position is in 1/256 units.
    float renderFov = 80;
    std::array<WeaponSight, 4> sights{};
    int sightCount = 0;
    std::array<ActionDef*, kWeaponActionCount> actions{};
    std::uint8_t launchPoint = 0; // These two are 1-based points of the third-person model.
    std::uint8_t scopePoint = 0;
    ModelObject* firstPersonModel = nullptr;
    ModelObject* secondFirstPersonModel = nullptr;
    ModelObject* thirdPersonModel = nullptr;
    AnimPlayer* animPlayer = nullptr;
};

// -1 when there is none.
int weapon_FindByName(std::string_view name);

void weapon_InitTable();
int weapon_LoadDefs(std::string_view fileName);
void weapon_FindScopePoints();
std::uint32_t weapon_GetTableVersion();

// -1 for anything that is not in the table.
int weapon_IndexOf(const WeaponDef* weapon);

int weapon_GetRoundType(int index);

int weapon_ListAllNames(WeaponList& list);

WeaponDef* weapon_GetByIndex(int index);
std::uint32_t weapon_ComputeCRC(int index);
