#pragma once

// What a person keeps beyond the members that every object has.

#include "core/base/fixed.h"

#include <array>
#include <cstdint>

enum class AnimId : int;
struct WorldObject;

// What a self-deciding soldier is doing. Mission scripts see these numbers.
enum class SoldierMode {
    Idle = 0,
    Chase = 1,
    Search = 2,
    Route = 3,
    RouteAfterNode = 4,
    Hold = 5,
    GoToHoldPoint = 6,
    Attack = 7,
    AtSearchPoint = 8,
    AlertIdle = 9,
    AlertRoute = 10,
    AlertRouteAfterNode = 11,
};

// The weapons that animation events fire: ammunition indices, and 1-based model points (0 for the body's position).
struct SoldierWeapons {
    int closeAttackAmmo = 0;
    int easyRocketAmmo = 0;
    int advancedRocketAmmo = 0;
    int markerAmmo = 0;
    std::uint8_t closeAttackPoint = 0;
    std::uint8_t rocketPoint = 0;
    std::uint8_t markerPoint = 0;
};

struct SoldierState {
    AnimId animation{}; // The one that should be playing.
    AnimId queuedAnimation{};
    AnimId deathAnimation{}; // Chosen by whatever dealt the blow.

    // The legs follow the view with a lag.
    Angle bodyHeading = 0;
    Angle bodyLean = 0;
    Angle bodyTilt = 0; // The jolt of a hit.

    int damageFlash = 0;       // Raised by hits; a soldier takes cover while it runs.
    int shake = 0;             // Raised by hits and sightings; a soldier is alert while it runs.
    std::uint8_t burnKind = 0; // 1 to 4 while a blast's fire waits to be shown.

    int deathCountdown = 0;
    int idleCount = 0;
    int attackDelay = 0;
    int reloadCounter = 0;
    int lives = 0;
    bool networkDriven = false;

    SoldierMode mode = SoldierMode::Idle;
    bool blocked = false;
    Fixed wantedHeight = 0;
    Fixed heightStep = 0; // The share of the last ground step that each pump still has to rise.
    std::array<Fixed, 2> movementValues{};

    WorldObject* lastEnemy = nullptr;
    bool hasSearchPoint = false; // The last seen position is a place to search, with no enemy behind it.
    FixedVec3 lastSeenPosition;

    FixedVec3 spawnPosition;
    Angle spawnHeading = 0;

    WorldObject* attachObject = nullptr; // The rope or seat it holds on to.
    std::uint8_t holdPoint = 0;          // 1-based point of the attach object's model.
    WorldObject* crosshairObject = nullptr;

    SoldierWeapons weapons;
    bool usedMedicKit = false;
};
