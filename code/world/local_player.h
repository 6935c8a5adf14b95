#pragma once

// The state of the player who sits at this machine: the character, the weapons in hand, the screen effects and the
// objectives. The player module runs it; the world and everything above it read it. A dedicated server has no such
// player, and the object stays null.

#include "core/base/fixed_matrix.h"
#include "world/weapon_list.h"
#include "world/weapon_slot.h"

#include <array>
#include <span>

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
