#pragma once

// The temperaments of computer-driven vehicles, read from ".aip" files once a mission. Times are in pumps, and speeds
// and rates per pump.

#include "core/base/fixed.h"
#include "core/base/fixed_text.h"
#include "core/base/flags.h"
#include "world/unit_state.h"

#include <array>

struct DefTokens;

// The numbers travel over the network.
enum class AIState : int {
    Null = 0,
    HeloLand = 6,
    HeloFollowWp,
    HeloCombat,
    HeloHunt,
    HeloEvade,
    HeloFormation,
    HeloReturnToBase,
    HeloDying,
    HeloPretty, // Parked.
    HeloDead,
    HeloWingman,
    GroundFollowWp,
    GroundCombat,
    GroundEvade,
    GroundFormation,
    GroundReturnToBase,
    GroundDying,
    GroundPretty,
    GroundDead,
};
constexpr int kAIStateCount = int(AIState::GroundDead) + 1;

enum class AIProfileKind { None = 0, Helicopter = 1, Ground = 2, Organic = 3 };
enum class AISubtype { Standard, Boat, Plane, Train };
enum class TargetClass { Air, Ground, Organics, Decorations };

enum class AITactic : std::uint32_t {
    FollowRoute = 0x1,
    NoAction = 0x2,
    Flee = 0x4,
    NoCap = 0x8,    // It also picks a target that a crowd is after.
    Counter = 0x10, // It answers missiles with flares.
};

enum class AIWeaponFlag : std::uint32_t { Turret = 0x1, Slow = 0x2, Fast = 0x4 };

constexpr int kMaxAIProfiles = 128;
constexpr int kMaxAISkill = 4;

constexpr Angle kAIDegree = 11930464;

constexpr Fixed ai_SpeedFromKmh(double speed)
{
    return math_FloatToInt(speed * 1000.0 * 4.444444444444444e-6 * 65536.0);
}

struct AIWeaponProfile {
    int ammo = 0;
    int rounds = 0;
    int interval = 0;
    Angle fieldOfFire = 0;
    Fixed range = 0;
    Flags<AIWeaponFlag> flags;
    Angle facing = 0;
};

struct AIProfile {
    FixedText<16> name;
    AIProfileKind kind = AIProfileKind::None;
    AISubtype subtype = AISubtype::Standard;
    AIState defaultState = AIState::Null;
    int aimSkill = 0;
    int flightSkill = 0;
    AlertLevel alert = AlertLevel::Green;

    // The fields are the full widths of the two cones.
    Angle viewField = 0;
    Fixed viewDistance = 0;
    Angle radarField = 0;
    Fixed radarDistance = 0;
    std::array<int, 4> priorities{};          // By target class; 0 leaves a class alone.
    std::array<TargetClass, 4> targetOrder{}; // The highest priority first.

    Flags<AITactic> evadeFlags;
    Flags<AITactic> combatFlags;
    int reactionTime = 0;
    AIWeaponProfile primary;
    AIWeaponProfile secondary;
    Fixed minChaseDistance = 0;
    Fixed maxChaseDistance = 0;

    Fixed patrolSpeed = 0;
    Fixed combatSpeed = 0;
    Angle turnRate = 0;

    // Aircraft only.
    bool useWaypointHeight = false;
    Fixed patrolAltitude = 0;
    Fixed patrolClimb = 0;
    Fixed combatAltitude = 0;
    Fixed combatClimb = 0;
    Fixed minHeight = 0; // Above the ground.
    Fixed minSpeed = 0;

    // A file may give these, and no state consults them.
    int rank = 0;
    Fixed checkSixRate = 0;
    Fixed targetEvalRate = 0;
    Fixed tetherDistance = 0;
    int huntLimit = 0;
    int accelerationTime = 0;
    int radioDistance = 0;
    int radioDelay = 0;
};

void ai_ClearProfiles();

// A missing file, a name of more than 15 characters or a full table gives a profile that does nothing.
const AIProfile& ai_LoadProfile(std::string_view fileName);

// One line of a file. Only "type" counts until that has named a kind of vehicle.
void ai_ParseProfileKeyword(const DefTokens& line, AIProfile& profile);
