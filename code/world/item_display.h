#pragma once

// What the HUD shows about the player, gathered once for each drawn frame.

#include "core/base/fixed.h"

#include <string_view>

struct WeaponDef;
struct WeaponSlot;
struct WorldObject;

enum class Stance { Standing, Crouching, Prone, Sitting };

struct HudInfo {
    WorldObject* viewer = nullptr;
    Stance stance = Stance::Standing;
    int team = 0;
    Fixed health = 0; // The share of full health, at most 1.0.
    int speed = 0;
    int startCountdown = 0;

    WorldObject* target = nullptr;
    bool targetFromUnit = false; // Locked on, not merely under the crosshair.
    bool onTarget = false;
    bool outOfLimits = false;
    std::string_view targetText;

    bool hasObjective = false;
    int objectiveNumber = 0; // Its place in the mission's list, from 1; 0 for one that the player picked on the map.
    FixedVec3 objectivePosition;

    WeaponSlot* weaponSlot = nullptr;
    WeaponDef* weapon = nullptr;
    int weaponCategory = 0;
    int ammunition = 0; // In reserve.
    int clipRounds = 0; // -1 for a weapon without a clip.
    int clipStyle = 0;
};

void objcls_BuildItemDisplay(HudInfo& info, WorldObject& viewer);
