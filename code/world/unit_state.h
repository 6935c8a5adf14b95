#pragma once

// The mind of an object whose item has AI data: its temperament from the mission, its target, its route and its path.

#include "core/base/fixed.h"
#include "core/base/fixed_text.h"
#include "core/base/flags.h"
#include "world/turn_rates.h"

#include <array>
#include <cstdint>

struct NavNode;
struct SquadMember;
struct WorldObject;

// Missions and triggers can set every bit; the ones that no behaviour reads have no name.
enum class UnitFlag : std::uint32_t {
    Blind = 0x1,
    Sitting = 0x2, // It guards its place, and passes through walls.
    CirclesLeft = 0x4,
    TargetDead = 0x40,
    TargetSeen = 0x80,
    HostileToAll = 0x200,
    OnClimbLink = 0x400,
    Stationary = 0x10000,
    Flying = 0x40000,
    SecondWeapon = 0x80000,

    // A gunship's turret.
    OnTarget = Blind,
    OutOfLimits = Sitting,
};
using UnitFlags = Flags<UnitFlag>;

enum class AlertLevel : std::int8_t { Green = 0, Yellow = 1, Red = 2 };

enum class RouteMode { None = 0, Route = 1, FollowObject = 3, GoToPoint = 5, Stand = 6, ReturnToPoint = 7 };

struct RouteOrder {
    RouteMode mode = RouteMode::None;
    int route = 0;
    int node = 0;
    WorldObject* object = nullptr; // What it follows or goes to.
    int objectId = 0;              // The id that object had, since its slot may be used again.
};

struct NavState {
    NavNode* currentNode = nullptr;
    NavNode* previousNode = nullptr;
    NavNode* nextNode = nullptr;
    NavNode* nodeAfter = nullptr;
    NavNode* thirdNode = nullptr;
    NavNode* targetNode = nullptr;
    NavNode* coverNode = nullptr;
    std::uint16_t linkFlags = 0;

    bool direct = false; // Heading straight for the target, without nodes.
    bool turning = false;
    Angle turnStartHeading = 0;

    int jumpState = 0;
    NavNode* jumpFrom = nullptr;
    NavNode* jumpTo = nullptr;
};

// Settings that missions and triggers may give a unit and that no behaviour consults.
struct SpareUnitSettings {
    Fixed fraction = 0;
    std::array<int, 2> values{};
    int angle = 0; // 256ths of a turn.
    int preset = 0;
};

struct UnitState {
    WorldObject* owner = nullptr; // Null in a free block.
    UnitFlags flags;
    AlertLevel alert = AlertLevel::Green;
    int alertTimer = 0;

    Fixed speedFactor = 0;
    int aimSpread = 0; // 0 to 100.
    Fixed alertness = 0;
    Fixed attackRange = 0;
    Fixed closeDistance = 0;
    Fixed sightDistance = 0;
    int viewHalfAngle = 0; // 65536ths of a turn.
    int attackDelay = 0;
    std::array<int, 4> timers{}; // Pumps. A soldier has one life for each 64 of the first.
    FixedText<9> profileName;    // Of its ".aip" file, without the extension.
    SpareUnitSettings spare;

    FixedVec3 spawnPosition;
    Angle spawnHeading = 0;

    RouteOrder route;
    RouteOrder resumeRoute;

    WorldObject* target = nullptr;
    FixedVec3 targetPosition; // Where it was last seen.
    bool targetLost = false;
    int trackingCount = 0;

    std::array<int, 4> elapsed{};
    std::array<int, 2> countdowns{};
    int inSightTime = 0;
    int outOfSightTime = 0;

    // Of the round that struck it last.
    FixedVec3 lastHitVelocity;
    TurnRates lastHitTurnRates;
    int lastHitAmmo = 0;

    NavState nav;
    SquadMember* squadMember = nullptr;

    std::int8_t standingOrder = 0;
    FixedText<32> orderText; // For a player, the plan.
    std::array<std::uint8_t, 6> weaponChoices{};
};
