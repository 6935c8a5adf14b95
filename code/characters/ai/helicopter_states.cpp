#include "characters/ai/helicopter_states.h"

#include "characters/ai/crashes.h"
#include "characters/ai/state_steps.h"
#include "characters/ai/targets.h"
#include "characters/ai/vehicle_movement.h"
#include "core/base/random.h"
#include "core/base/strings.h"
#include "weapons/ammodef.h"
#include "world/local_player.h"

namespace {

constexpr int kLandingThinkPumps = 8;
constexpr Fixed kFatalSink = kFixedOne / 4;
constexpr Fixed kTouchdownSpeed = 2114;
constexpr Fixed kDyingSinkGain = 1336;

constexpr Fixed kFormationRange = fixed_FromUnits(400);
constexpr Fixed kCloseFormationRange = fixed_FromUnits(200);
constexpr Fixed kCloseFormationLift = fixed_FromUnits(25);

// The share of its leader's speed at which the wingman drops back when he is close.
constexpr double kShareBehindPlayer = 0.6;
constexpr double kShareBehindPilot = 0.85;

Fixed heightAboveFloor(AIBlock& pilot)
{
    return ai_Position(pilot).z - ai_GetFloorHeight(*pilot.object, 0);
}

// Null while he holds a point, or has nobody to follow.
const WorldObject* findLeader(AIBlock& pilot)
{
    WingmanOrder& order = *pilot.wingmanOrder;
    switch (order.mode) {
    case WingmanMode::HoldPoint: return nullptr;
    case WingmanMode::Protect:
        if (!order.protectedObject)
            order.mode = WingmanMode::FollowAndEngage;
        return order.protectedObject;
    case WingmanMode::Attack:
        if (pilot.orderedTarget)
            return pilot.orderedTarget;
        order.mode = WingmanMode::FollowAndEngage;
        return player_State.object;
    default: return player_State.object;
    }
}

WorldObject* findWingmansTarget(AIBlock& pilot)
{
    const WingmanOrder& order = *pilot.wingmanOrder;
    if (order.mode == WingmanMode::FollowAndEvade)
        return nullptr;
    WorldObject* found = ai_LookForTarget(pilot, ai_HeloSelectTarget);
    if (found && order.mode == WingmanMode::Attack && found != pilot.orderedTarget)
        return nullptr;
    if (found && order.mode == WingmanMode::Protect && (!found->unit || found->unit->target != order.protectedObject))
        return nullptr;
    return found;
}

void keepStation(AIBlock& pilot, const WorldObject& leader, Fixed distance)
{
    AIGoal& goal = pilot.goal;
    const AIBlock* other = leader.aiBlock;
    goal.speed = other ? other->goal.speed : geo_Length({leader.velocity.x, leader.velocity.y, 0});
    goal.pose.position.z = other ? other->goal.pose.position.z : leader.pose.position.z;
    if (distance < kCloseFormationRange && pilot.wingmanOrder->mode != WingmanMode::Attack) {
        goal.speed = math_FloatToInt(goal.speed * (other ? kShareBehindPilot : kShareBehindPlayer));
        goal.pose.position.z += kCloseFormationLift;
    }
}

void flyAsWingman(AIBlock& pilot, const WorldObject* leader)
{
    const AIProfile& profile = *pilot.profile;
    const WingmanOrder& order = *pilot.wingmanOrder;
    AIGoal& goal = pilot.goal;
    goal.pose = leader ? leader->pose : order.mode == WingmanMode::HoldPoint ? order.holdPoint : pilot.object->pose;
    goal.pose.heading = geo_Bearing(ai_Position(pilot), goal.pose.position);
    goal.speed = 0;

    // Having just lost what he protected, he keeps the player's pace and height where he is until the next think.
    const bool followsPlayer = order.mode == WingmanMode::FollowAndEngage || order.mode == WingmanMode::FollowAndEvade;
    const WorldObject* pace = leader || !followsPlayer ? leader : player_State.object;
    const Fixed distance = geo_LevelLength(goal.pose.position - ai_Position(pilot));
    const Fixed ground = ai_GetMaxGroundHeight(*pilot.object);
    if (distance >= kFormationRange) {
        goal.speed = pilot.combatSpeed;
        goal.pose.position.z = ground + profile.patrolAltitude;
    } else if (pace) {
        keepStation(pilot, *pace, distance);
    }
    ai_HeloKeepClear(pilot, ground);
    goal.speed = goal.speed > pilot.combatSpeed ? pilot.combatSpeed : std::max(goal.speed, profile.minSpeed);
    goal.climbLimit = profile.patrolClimb;
}

// Cannon shells leave the airframe whole, so it spirals down instead of tumbling.
bool wasKilledByCannon(const WorldObject& vehicle)
{
    const AmmoDef* ammunition = vehicle.unit ? ammodef_Get(vehicle.unit->lastHitAmmo) : nullptr;
    return ammunition && str_EqualNoCase(ammunition->name, "20mm");
}

} // namespace

bool ai_HeloCheckDeath(AIBlock& pilot)
{
    if (pilot.object->health > 0)
        return false;
    ai_Tell(pilot, heightAboveFloor(pilot) < 0 ? AIMSG_DEAD : AIMSG_DYING);
    return true;
}

void ai_HeloKeepClear(AIBlock& pilot, Fixed ground)
{
    Fixed& height = pilot.goal.pose.position.z;
    height = std::max(height, ground + pilot.profile->minHeight);
}

void ai_HeloFollowRoute(AIBlock& pilot)
{
    const AIProfile& profile = *pilot.profile;
    const bool patrolling = pilot.state == AIState::HeloFollowWp;
    if (!ai_SteerAlongRoute(pilot, patrolling ? pilot.patrolSpeed : pilot.combatSpeed,
                            pilot.state == AIState::HeloCombat))
        return;

    Fixed& height = pilot.goal.pose.position.z;
    if (pilot.useWaypointHeight) {
        height = std::max(pilot.waypoint.marker->pose.position.z, ai_GetFloorHeight(*pilot.object, kLowFlightHeight));
    } else {
        const Fixed ground = ai_GetMaxGroundHeight(*pilot.object);
        height = (patrolling ? profile.patrolAltitude : profile.combatAltitude) +
                 (profile.subtype == AISubtype::Plane ? 0 : ground);
        ai_HeloKeepClear(pilot, ground);
    }
    pilot.goal.climbLimit = patrolling ? profile.patrolClimb : profile.combatClimb;
}

void ai_HeloLandEnter(AIBlock& pilot)
{
    ai_TurnCalm(pilot);
    pilot.thinkInterval = kLandingThinkPumps;
    const Fixed clearance = heightAboveFloor(pilot);
    pilot.goal.pose.position = geo_Raised(ai_Position(pilot), -clearance);
    pilot.goal.speed = 0;
    pilot.goal.climbLimit = pilot.profile->patrolClimb / 2;
    if (clearance < -kFatalSink)
        ai_Tell(pilot, AIMSG_DEAD);
}

void ai_HeloLandUpdate(AIBlock& pilot)
{
    AIGoal& goal = pilot.goal;
    const Fixed clearance = heightAboveFloor(pilot);
    goal.pose = {{goal.pose.position.x, goal.pose.position.y, ai_Position(pilot).z - clearance}, ai_Heading(pilot)};
    goal.speed = 0;
    if (clearance < -kFatalSink) {
        ai_Tell(pilot, AIMSG_DEAD);
    } else if (clearance == 0) {
        goal.climbLimit = 0;
        pilot.nextState = AIState::HeloPretty;
    } else {
        goal.climbLimit = clearance <= kLowFlightHeight ? kTouchdownSpeed : pilot.profile->patrolClimb / 2;
    }
}

void ai_HeloFollowWpEnter(AIBlock& pilot)
{
    pilot.thinkInterval = kAITickPumps;
}

void ai_HeloFollowWpUpdate(AIBlock& pilot)
{
    if (ai_HeloCheckDeath(pilot))
        return;
    WorldObject* target = ai_LookForTarget(pilot, ai_HeloSelectTarget);
    ai_TickFlares(pilot, pilot.thinkInterval);
    if (target)
        ai_Engage(pilot, *target, AIState::HeloCombat, math_RandB);
    else
        ai_HeloFollowRoute(pilot);
}

void ai_HeloFormationEnter(AIBlock& pilot)
{
    ai_TurnCalm(pilot);
    pilot.thinkInterval = kAITickPumps;
}

void ai_HeloFormationUpdate(AIBlock& pilot)
{
    ai_HeloFollowWpUpdate(pilot);
}

void ai_HeloWingmanEnter(AIBlock& pilot)
{
    pilot.thinkInterval = kAITickPumps;
}

void ai_HeloWingmanUpdate(AIBlock& pilot)
{
    if (ai_HeloCheckDeath(pilot) || !pilot.wingmanOrder)
        return;
    const WorldObject* leader = findLeader(pilot);
    WorldObject* target = findWingmansTarget(pilot);
    ai_TickFlares(pilot, pilot.thinkInterval);
    if (target)
        ai_Engage(pilot, *target, AIState::HeloCombat, math_RandB);
    else
        flyAsWingman(pilot, leader);
}

void ai_HeloPrettyEnter(AIBlock& pilot)
{
    pilot.thinkInterval = kParkedThinkPumps;
    ai_TurnCalm(pilot);
}

void ai_HeloPrettyUpdate(AIBlock& pilot)
{
    if (pilot.object->health <= 0)
        ai_Tell(pilot, AIMSG_DESTROYED);
}

void ai_HeloDyingEnter(AIBlock& pilot)
{
    WorldObject& vehicle = *pilot.object;
    if (!wasKilledByCannon(vehicle) && !vehicle.has(ObjectFlag::Husk) && heightAboveFloor(pilot) > 0) {
        crash_Start(vehicle, true);
        ai_AnnounceKill(vehicle);
    }
    ai_TurnEngaged(pilot);
    pilot.thinkInterval = kAITickPumps;
    pilot.goal.climbLimit = kDyingSinkGain;
    if (heightAboveFloor(pilot) < 0)
        ai_Tell(pilot, AIMSG_DEAD);
}

void ai_HeloDyingUpdate(AIBlock& pilot)
{
    if (heightAboveFloor(pilot) <= 0) {
        ai_Tell(pilot, AIMSG_DEAD);
        return;
    }
    AIGoal& goal = pilot.goal;
    goal.climbLimit += kDyingSinkGain;
    goal.pose = {{goal.pose.position.x, goal.pose.position.y, -1}, ai_Heading(pilot) + kAboutTurn};
    goal.speed = pilot.patrolSpeed;
}

void ai_HeloDeadEnter(AIBlock& pilot)
{
    WorldObject& vehicle = *pilot.object;
    if (!vehicle.has(ObjectFlag::Husk)) {
        crash_Start(vehicle, false);
        ai_AnnounceKill(vehicle);
    }
    ai_TurnEngaged(pilot);
    vehicle.flags.set({ObjectFlag::Dead, ObjectFlag::Husk});
    ai_LayToRest(pilot);
}
