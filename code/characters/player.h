#pragma once

// The player who sits at this machine.

#include "core/base/fixed_matrix.h"

struct WorldObject;

struct LocalPlayer {
    WorldObject* object = nullptr; // Null outside a mission and on a dedicated server.
    Fixed eyeHeight = 0;
    bool watchingTeammate = false;
    int viewShake = 0;
    int redFlash = 0;
    int whiteFlash = 0;
    int blueFlash = 0;
    int nightVision = 0; // 0 is off.
    FixedMatrix viewWeaponMatrix;
    int objectiveCount = 0;
    std::array<WorldObject*, 130> objectives{};
    WorldObject* currentObjective = nullptr;
};

extern LocalPlayer player_State;

bool player_initPlayer();
void player_SaveWeaponSlots();
void player_StepTowardTarget();

void player_CycleObjective(int direction);
void player_CycleObjectOfType(int direction);
void player_CycleTeammateView();
bool player_TryDropWeapon(WorldObject& object);
