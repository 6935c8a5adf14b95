#pragma once

// The player who sits at this machine: weapons, screen effects, objectives and waypoints. A dedicated server has none,
// and everything here then does nothing.

#include "core/base/fixed_matrix.h"
#include "weapons/weapon_list.h"
#include "weapons/weapon_slot.h"

#include <span>
#include <string_view>

struct SoundSet;
struct WorldObject;

constexpr int kMaxObjectives = 129; // What the saved player block has room for.
constexpr int kMaxOwnTeamFlags = 32;
constexpr int kMaxScreenEffect = 255;

struct LocalPlayer {
    WorldObject* object = nullptr; // Null outside a mission and on a dedicated server.
    bool crouched = false;
    bool prone = false;
    Fixed eyeHeight = 0; // Above the object's position.
    int location = 0;    // What the building or area that the player is in tells the music and the mission script.

    // Weapons. On a host the slots are those of the player's seat, and so is the ammunition that counts.
    WeaponSlotTable* slots = nullptr;
    WeaponSlot* selectedSlot = nullptr; // Becomes the current one once the outgoing weapon is put away.
    AmmoPools ammoPools{};
    SharedClips clips{};
    WeaponList loadout;
    int zoom = 0;

    // The weapon in view.
    int weaponLowering = 0; // Tenths of a degree.
    FixedVec3 recoil;
    PosAngles viewWeaponPose;
    FixedMatrix viewWeaponMatrix;

    // Screen effects, which fade by themselves.
    int viewShake = 0;
    int redFlash = 0;
    int whiteFlash = 0;
    int blueFlash = 0;
    int nightVision = 0; // 0 is off.

    int objectiveCount = 0;
    std::array<WorldObject*, kMaxObjectives> objectives{};
    WorldObject* currentObjective = nullptr;
    int ownTeamFlagCount = 0;
    std::array<WorldObject*, kMaxOwnTeamFlags> ownTeamFlags{};

    bool watchingTeammate = false;
    WorldObject* watched = nullptr;

    // Kept here for the command map and the gunship.
    Fixed mapScale = 0;
    std::array<int, 2> mapWords{};
    int gunshipWord = 0;
    int targetingMode = 0;
    SoundSet* lockWarning = nullptr;
    int missileWarning = 0; // Pumps; a missile that is locked on to the player keeps it running.

    // A medic kit sets the target; nothing reads the value.
    int steppedValue = 0;
    int steppedTarget = 0;

    std::span<WorldObject* const> objectiveList() const { return std::span(objectives).first(objectiveCount); }
};

extern LocalPlayer player_State;

// False when no character belongs to this process.
bool player_initPlayer();

// Whether the object is the character this process plays; false for null.
bool player_IsLocal(const WorldObject* object);

// Each once a pump.
void player_Frame();
void player_StepTowardTarget();

void player_ShakeView();

// Null without a player, a slot or a weapon in it.
WeaponDef* player_CurrentWeapon();

// These ask the current weapon to make way; the change happens when it has.
void player_SwitchToSlot(WeaponSlot* slot);
void player_NextWeapon(int direction);
void player_SelectCategory(int category); // Again for the category's next weapon.
bool player_PickupWeapon(WorldObject& object, const WorldObject& weaponObject);

// At once. With -1, or for an empty category, the first weapon there is; false when there is none.
bool player_SelectWeaponInCategory(int category);

// True when the host was asked.
bool player_TryDropWeapon(WorldObject& object);
bool player_DropWeapon(WorldObject& object);

// At a mission's end, for a mission that continues it.
void player_SaveWeaponSlots();
void player_LoadAllWeapons();
void player_RefillAmmunition();

// False when the list is full.
bool player_AddObjective(WorldObject& object);

// Moves on from a cooperative waypoint that has been reached, or whose conditions are met.
void player_AdvanceObjective();
void player_CycleObjective(int direction);
void player_CycleObjectOfType(int direction);
void player_SelectNearestFlag();
void player_NearestObjective();
void player_SelectObjective(WorldObject* object);

// The marker that was made, or null when there is no room.
WorldObject* player_ReceiveWaypoint(Fixed x, Fixed y, std::string_view name, WorldObject* sender);

void player_CycleTeammateView();
