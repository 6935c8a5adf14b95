#pragma once

// The live state of a vehicle's artificial pilot. Times count pumps, and speeds are per pump.

#include "characters/ai/profiles.h"
#include "core/base/bounded_list.h"
#include "core/base/fixed_matrix.h"
#include "world/object_hooks.h"
#include "world/unit_state.h"

#include <array>

struct ModelUserPoint;

constexpr int kMaxAIBlocks = 256;
constexpr int kMaxVehiclePoints = 16;
using VehiclePoints = BoundedList<const ModelUserPoint*, kMaxVehiclePoints>;

struct AIWaypoint {
    RouteMode mode = RouteMode::None;
    int route = 0;
    int node = 0;

    // Of that node, when it was last looked up.
    const WorldObject* marker = nullptr;
    Angle bearing = 0;
    Fixed distance = 0;
    Fixed reachRadius = 0;
};

// What the states ask of the vehicle's controller.
struct AIGoal {
    PosAngles pose;
    Fixed strafe = 0; // To the left.
    Fixed speed = 0;
    Fixed climbLimit = 0;
};

// Drives one of the model's two special control registers.
struct AIRamp {
    int direction = 0;
    Fixed step = 0;
    Fixed value = 0;
};

enum class EvadeStep { BreakTurn, DoubleTurn, Reversal, HoverLow };

// How far a manoeuvre has come.
struct AIStepState {
    EvadeStep step = EvadeStep::BreakTurn;
    int timer = 0;
    bool threatOnRight = false;
    bool turning = false;
    std::uint16_t washZone = 0;
};

enum class WingmanMode { FollowAndEngage, FollowAndEvade, Attack, Protect, HoldPoint };

struct WingmanOrder {
    WingmanMode mode = WingmanMode::FollowAndEngage;
    PosAngles home;
    PosAngles holdPoint;
    WorldObject* protectedObject = nullptr;
};

struct AIWeapon {
    const AIWeaponProfile* profile = nullptr;
    int rounds = 0; // A negative number never runs out.
    std::uint16_t sinceShot = 0;
    VehiclePoints muzzles;
};

struct CarriedTurret {
    WorldObject* object = nullptr;
    const ModelUserPoint* mount = nullptr;
};

struct AIBlock {
    WorldObject* object = nullptr; // Null in a free block.
    const AIProfile* profile = nullptr;
    WingmanOrder* wingmanOrder = nullptr; // Only the wingman has one.

    AIState state = AIState::Null;
    AIState nextState = AIState::Null;
    AIState defaultState = AIState::Null;
    AIStepState stepState;
    int thinkInterval = 0;
    int thinkCount = 0;
    int sinceTick = 0;
    AlertLevel alert = AlertLevel::Green;
    AlertLevel requestedAlert = AlertLevel::Green;

    // These start as the profile's, and the mission may change them.
    int aimSkill = 0;
    int flightSkill = 0;
    Fixed combatSpeed = 0;
    Fixed patrolSpeed = 0;
    bool useWaypointHeight = false;

    AIWaypoint waypoint;
    AIGoal goal;
    int side = 0;             // +1 or -1: which way it strafes.
    Fixed altitudeJitter = 0; // Keeps aircraft in one fight apart.
    Fixed floorOffset = 0;    // Of its position above the ground that it rests on.
    Fixed wreckFloorOffset = 0;
    PosAngles networkPose; // Where the host last said it was.

    WorldObject* target = nullptr; // Change it with ai_SetTarget.
    WorldObject* orderedTarget = nullptr;
    WorldObject* attacker = nullptr;
    int unseenTime = 0;
    int reactionCountdown = 0;
    int retargetTimer = 0;

    std::array<AIWeapon, 2> weapons; // The primary and the secondary.
    bool unarmed = false;
    AIWeapon* firing = nullptr;             // The weapon of the current burst.
    const ModelUserPoint* muzzle = nullptr; // Where the flash shows.
    std::uint32_t muzzleCursor = 0;

    // The yaw counts clockwise from the nose, as the model's control register does.
    Angle turretYaw = 0;
    Angle turretPitch = 0;
    Angle aimYaw = 0;
    Angle aimPitch = 0;

    VehiclePoints flarePoints;
    std::size_t flareCursor = 0;
    int flareCountdown = 0;

    BoundedList<CarriedTurret, kMaxVehiclePoints> turrets;
    ThinkFn carriedThink = nullptr; // Its own controller, while its think is the one that also carries the turrets.

    std::array<AIRamp, 2> ramps{};
};

struct AIWorld {
    std::array<AIBlock, kMaxAIBlocks> blocks;
    WorldObject* wingman = nullptr;
    WingmanOrder wingmanOrder;
    int stagger = 0;
    bool targetingSuspended = false;
};
extern AIWorld ai_State;

inline AIProfileKind ai_GetProfileKind(const AIBlock& block)
{
    return block.profile ? block.profile->kind : AIProfileKind::None;
}

// Before a mission's objects are set up.
void ai_ResetAll();

// Null when all blocks are in use.
AIBlock* ai_CreateBlock(WorldObject& vehicle, std::string_view profileName);

// The points of the object's model whose names begin that way.
VehiclePoints ai_FindPoints(const WorldObject& vehicle, std::string_view prefix);

void chel_Init(WorldObject& vehicle);
void cpln_Init(WorldObject& vehicle);
void cveh_Init(WorldObject& vehicle);
void cbot_Init(WorldObject& vehicle);
