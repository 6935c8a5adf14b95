#pragma once

// What markers, buildings, creatures and the other object classes keep beyond the members that every object has.

#include "core/base/fixed.h"
#include "core/base/fixed_text.h"
#include "core/base/flags.h"
#include "world/zone_ref.h"

#include <array>
#include <cstdint>

struct ModelObject;
struct WorldObject;

struct MarkerState {
    int number = 0; // By which triggers and scripts name area and teleport markers.
    int value = 0;
    int time = 0;                             // Pumps.
    std::array<std::uint8_t, 4> conditions{}; // Nonzero: that win condition must be met to pass this waypoint.
    FixedText<32> text;
};

constexpr int kMaxBuildingZones = 16;

struct BuildingState {
    std::array<ZoneRef, kMaxBuildingZones> zones{}; // One per room volume, in the model's order.
    int zoneCount = 0;

    int firstDoorSlot = 0;
    int doorCount = 0;                // The slots it really holds.
    std::uint32_t doorToggleMask = 0; // Bit i stands for door i + 1.

    int collapseStep = 0;
    WorldObject* cranePartner = nullptr;
    bool soughtCranePartner = false;
};

struct TowerState {
    std::array<std::uint8_t, 32> sectionDamage{};

    // The rest belongs to a piece that has broken off.
    int section = 0;
    Angle spinRate = 0;
    Angle tiltRate = 0;
    bool spinsBackwards = false;
    bool footDown = false;
    bool topDown = false;
    Fixed length = 0;
    Fixed dustHeight = 0; // How far along the lying piece its dust has run.
};

enum class PenguinState : std::uint8_t { Walking, Entering, Swimming, Leaving, Landing };

struct CreatureState {
    Fixed verticalSpeed = 0;

    // Gulls.
    int flockPlace = 0; // 0 leads.
    Fixed bandBottom = 0;
    bool turning = false;
    Angle wingAngle = 0;
    bool wingsFalling = false;

    // Fish.
    Fixed depthPush = 0;
    Fixed groundClearance = 0;
    int burst = 0;
    Fixed tailPhase = 0;
    int attackTimer = 0;

    // Penguins.
    PenguinState waterState = PenguinState::Walking;
    std::array<Fixed, 3> phases{};
};

struct SearchlightState {
    Angle restHeading = 0; // 0 until the light has started.
    Angle restPitch = 0;
    Angle sweepHalfWidth = 0;
    int turnRate = 0; // 65536ths of a turn per pump.
};

// The steps of a staged destruction that happen once. The low five bits stand for the item's death effects.
enum class StageDone : std::uint8_t {
    FirstDeathEffect = 0x1,
    KillReported = 0x20,
    ParticleSpawned = 0x40,
    BlastsQueued = 0x80,
};

constexpr int kMaxGroupModels = 63;

struct ClassState {
    Flags<StageDone> stagesDone;
    int flagReturnCountdown = 0;
    FixedVec3 flagLastPosition;
    std::array<ModelObject*, kMaxGroupModels> groupModels{};
};
