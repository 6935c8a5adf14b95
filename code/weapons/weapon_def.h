#pragma once

// The weapon table, which "weapon.def" fills at every mission's start. Record 0 is the weapon "null".

#include "core/base/fixed_matrix.h"
#include "core/base/flags.h"
#include "graphics/hud_picture.h"
#include "world/weapon_list.h"
#include "world/weapon_slot.h"

#include <cstdint>
#include <string_view>

class GTexture;
struct ActionDef;
struct AnimPlayer;
struct ModelObject;
struct ModelUserPoint;
struct SoundSet;

constexpr int kMaxWeaponDefs = 25;
constexpr int kMaxSights = 4;

// The clip size of a weapon that fires straight from its pool.
constexpr int kNoClip = -1;

enum class WeaponFlag : std::uint32_t {
    Scoped = 0x1,
    Silenced = 0x2,
    OneHanded = 0x4,
    TwoHanded = 0x8,
    ShoulderLaunched = 0x10,
    Underwater = 0x20,
    AutoLob = 0x40,
    Knife = 0x80,
    NoClipsNoDraw = 0x100,
    Burst = 0x200,
    NotDropable = 0x400,
    Emplaced = 0x800,
    Auto = 0x1000,
    NoRangeCheck = 0x2000,
    Sighted = 0x4000,
};

// A picture laid over the zoomed view, on the virtual screen.
struct WeaponSight {
    GTexture* texture = nullptr;
    GMaterial* material = nullptr;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct HudOffset {
    int x = 0;
    int y = 0;
};

struct WeaponDef {
    bool inUse() const { return !name.empty(); }
    bool hasClip() const { return clipSize != kNoClip; }
    int fullClipUnits() const { return unitsPerRound * clipSize; }
    int slotIndex() const { return category * kWeaponRanks + rank; }

    // Every weapon of the table has all nine.
    const ActionDef& action(WeaponAction which) const { return *actions[int(which)]; }

    FixedText<32> name;
    int category = 0;
    int rank = 0;
    Flags<WeaponFlag> flags;
    int pickUpItemId = 0;
    std::array<ActionDef*, kWeaponActionCount> actions{};

    // Ammunition.
    int roundType = -1;
    int ammoClass = 0;
    int unitsPerRound = 0;
    int startRounds = -1;
    int clipSize = 1;
    int clipSlot = 0; // 0 keeps the clip in the weapon's slot.

    // How far a mounted gun turns.
    Angle maxPitch = 0;
    Angle minPitch = 0;
    Angle maxYaw = 0;
    Angle minYaw = 0;

    // Models.
    ModelObject* firstPersonModel = nullptr;
    ModelObject* secondFirstPersonModel = nullptr;
    ModelObject* thirdPersonModel = nullptr;
    ModelObject* handsModel = nullptr;
    AnimPlayer* animPlayer = nullptr;
    FixedText<16> launchPointName;
    std::uint8_t launchPoint = 0; // These two are 1-based points of the third-person model.
    std::uint8_t scopePoint = 0;

    // The player's view of it.
    PosAngles viewPose; // "pos"; its position is in 1/256 units.
    float renderFov = 80;
    int recoilBobble = 0;
    std::array<int, 2> viewSelectorCounts{};
    std::array<WeaponSight, kMaxSights> sights{};
    int sightCount = 0;

    // The HUD.
    HudPicture crosshair;
    HudPicture icon;
    HudPicture clipPicture;
    HudOffset clipOffset;
    HudPicture roundPicture;
    HudOffset firstRoundOffset;
    HudOffset roundStep;
    int clipStyle = 0; // The fifth value of "hudrndgfx".

    // While a mounted gun fires, and when it stops.
    FixedText<24> fireLoopName;
    FixedText<25> trailOffName;
    SoundSet* fireLoopSound = nullptr;
    SoundSet* trailOffSound = nullptr;
};

// The two classes of ammunition that are no ammunition; the others follow.
constexpr int kManaClass = 1;
constexpr int kHealthClass = 2;

// The most that anybody can carry of each class. It outlasts the missions.
extern AmmoPools weapon_MaxCarry;

void weapon_InitTable();

// The result is def_ReadFile's.
int weapon_LoadDefs(std::string_view fileName);

// Looks up the points and the sounds that the weapons name, and empties the local player's shared clips.
void weapon_FindScopePoints();

// Null for record 0 and for a record that is not in use.
WeaponDef* weapon_GetByIndex(int index);

// -1 and null when there is none.
int weapon_FindByName(std::string_view name);
WeaponDef* weapon_FindByNameOrZero(std::string_view name);

// -1 for anything that is not in the table.
int weapon_IndexOf(const WeaponDef* weapon);

// 0 outside the table.
int weapon_GetRoundType(int index);
Flags<WeaponFlag> weapon_GetFlags(int index);

// 0 for an unknown name.
int weapon_AmmoClassByName(std::string_view name);

// Returns how many there are.
int weapon_ListAllNames(WeaponList& list);

// What a host and its clients compare, for one weapon and for the whole table.
std::uint32_t weapon_ComputeCRC(int index);
std::uint32_t weapon_GetTableVersion();

// By its 1-based number; null when there is no such point or no model.
const ModelUserPoint* weapon_ModelPoint(const ModelObject* model, int number);
