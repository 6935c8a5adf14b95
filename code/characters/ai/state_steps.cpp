/*
 * Carries out the steps that aircraft and ground vehicles share while they calm down, engage,
 * evade, follow a route, fight and die. A state's handler passes in its pilot block, and the steps
 * write the target, goal and timers there and name a next state. Targets are changed here through
 * ai_SetTarget or ai_ForgetObject, so that the pursuer counts stay right. In a fight the clock
 * advances first, and then one action is chosen, with the manoeuvres supplied by the caller's
 * CombatStyle.
 */
#include "characters/ai/state_steps.h"

#include "characters/ai/targets.h"
#include "characters/ai/vehicle_weapons.h"
#include "world/destruction.h"
#include "world/line_of_sight.h"
#include "world/net_link.h"
#include "world/routes.h"
#include "world/session.h"
#include "world/sides.h"

namespace {

// The timer grows by 16 a tick, so it first exceeds this at 256, on the 16th tick.
constexpr int kRetargetPumps = 248;
constexpr int kDeadThinkPumps = 128;

void setAlert(AIBlock& pilot, AlertLevel level)
{
    pilot.alert = pilot.requestedAlert = level;
    if (pilot.object->unit)
        pilot.object->unit->alert = level;
}

// Needs the distance and reach radius that ai_GetWaypointTarget has just filled in. When the route
// has no further node the mode becomes None, so later lookups fail and the vehicle stays until the
// mode is set again.
bool passesLastNode(AIBlock& pilot)
{
    AIWaypoint& waypoint = pilot.waypoint;
    if (waypoint.distance >= waypoint.reachRadius || route_PassNode(*pilot.object, waypoint.route, waypoint.node))
        return false;
    waypoint.mode = RouteMode::None;
    return true;
}

// True at a tick.
bool advanceCombatClock(AIBlock& pilot)
{
    for (AIWeapon& weapon : pilot.weapons)
        weapon.sinceShot += pilot.thinkInterval;
    pilot.sinceTick += pilot.thinkInterval;
    if (pilot.sinceTick < kAITickPumps)
        return false;
    // No remainder is carried over: the timers below move by exactly one tick even when a long
    // think interval has overshot it.
    pilot.sinceTick = 0;
    ai_TickFlares(pilot, kAITickPumps);
    pilot.unseenTime += kAITickPumps;
    pilot.retargetTimer += kAITickPumps;
    pilot.reactionCountdown = std::max(pilot.reactionCountdown - kAITickPumps, 0);
    return true;
}

// When nothing is found, this one decision is still made with the old target in mind.
WorldObject& reconsiderTarget(AIBlock& pilot)
{
    // Taken before ai_SetTarget can clear pilot.target, so there is still an object to return when
    // the selection is empty. The caller must have a target.
    WorldObject& old = *pilot.target;
    if (pilot.retargetTimer > kRetargetPumps) {
        pilot.retargetTimer = 0;
        WorldObject& vehicle = *pilot.object;
        const bool flies = pilot.profile->kind == AIProfileKind::Helicopter;
        ai_SetTarget(vehicle, flies ? ai_HeloSelectTarget(vehicle) : ai_GroundSelectTarget(vehicle));
    }
    return pilot.target ? *pilot.target : old;
}

bool isInView(const AIBlock& pilot, const WorldObject& target)
{
    // A field of 64 byte steps becomes 67, and half of that lets the target lie up to 33 steps off
    // the heading.
    return geo_FoldedByte(ai_BearingTo(pilot, target) - ai_Heading(pilot)) <=
           (geo_AngleByte(pilot.profile->viewField) | 3) / 2;
}

} // namespace

void ai_TurnCalm(AIBlock& pilot)
{
    setAlert(pilot, AlertLevel::Green);
}

void ai_TurnEngaged(AIBlock& pilot)
{
    setAlert(pilot, AlertLevel::Red);
    side_SetDefeated(pilot.object->group);
    ai_AlertNearbyAllies(*pilot.object);
}

void ai_TickFlares(AIBlock& pilot, int pumps)
{
    // Launches before counting down, so a remainder shorter than the step still counts: 20 pumps
    // in steps of 16 give a launch at 20 and one at 4, then none.
    if (pilot.profile->evadeFlags.has(AITactic::Counter) && pilot.flareCountdown > 0)
        ai_LaunchFlares(pilot);
    pilot.flareCountdown = std::max(pilot.flareCountdown - pumps, 0);
}

WorldObject* ai_LookForTarget(AIBlock& pilot, WorldObject* (*select)(WorldObject&))
{
    return ai_FightsBy(pilot, AITactic::NoAction) ? nullptr : select(*pilot.object);
}

void ai_Engage(AIBlock& pilot, WorldObject& target, AIState combat, int (*chance)())
{
    obj_MarkSeen(*pilot.object, target);
    ai_SetTarget(*pilot.object, &target);
    pilot.unseenTime = 0;
    // ai_Fight holds back until this has run out. It falls by 16 a tick and stops at 0, so 40 goes
    // to 24, 8 and 0 in three ticks.
    pilot.reactionCountdown = pilot.profile->reactionTime + chance() % kPumpsPerSecond;
    pilot.nextState = combat;
    obj_MarkTargeted(*pilot.object, target);
}

void ai_GiveUp(AIBlock& pilot)
{
    ai_SetTarget(*pilot.object, nullptr);
    pilot.nextState = pilot.defaultState;
}

bool ai_SkipEvasion(AIBlock& pilot, AIState combat, AIState followRoute)
{
    const Flags<AITactic> flags = pilot.profile->evadeFlags;
    if (!flags.has({AITactic::FollowRoute, AITactic::Flee}))
        return false;
    // A pilot with a target goes to combat even when its flags ask for the route.
    pilot.nextState = flags.has(AITactic::FollowRoute) && !pilot.target ? followRoute : combat;
    ai_GetStateRow(pilot.nextState).enter(pilot);
    return true;
}

void ai_EndEvasion(AIBlock& pilot, AIState combat)
{
    pilot.nextState = ai_FightsBy(pilot, AITactic::NoAction) ? pilot.defaultState : combat;
}

bool ai_GetWaypointTarget(AIWaypoint& waypoint, const WorldObject& vehicle)
{
    const bool onRoute = waypoint.mode == RouteMode::Route && waypoint.route != 0;
    // When this is null, the bearing, radius and distance keep their old values and must not be
    // used.
    waypoint.marker = onRoute ? route_GetMarker(waypoint.route, waypoint.node) : nullptr;
    if (!waypoint.marker)
        return false;
    const FixedVec3 way = waypoint.marker->pose.position - vehicle.pose.position;
    const auto [smaller, larger] = std::minmax({fixed_Abs(way.x), fixed_Abs(way.y)});
    waypoint.bearing = geo_Bearing({}, way);
    waypoint.reachRadius = waypoint.marker->radius;

    // Only the larger level difference really counts: the smaller one and the height add a few 65536ths of
    // themselves, so an aircraft reaches a marker that lies on the ground below it.
    waypoint.distance = larger + Fixed((std::int64_t(smaller) + fixed_Abs(way.z)) * 5 >> kFixedShift);
    return true;
}

bool ai_SteerAlongRoute(AIBlock& pilot, Fixed speed, bool inCombat)
{
    AIGoal& goal = pilot.goal;
    const AIWaypoint& waypoint = pilot.waypoint;
    // The order matters: the lookup fills in the distance that passesLastNode compares. After a
    // node is passed the marker is not looked up again, so this think still steers for the node
    // just reached.
    if (!ai_GetWaypointTarget(pilot.waypoint, *pilot.object) || passesLastNode(pilot)) {
        goal.pose = pilot.object->pose;
        goal.speed = 0;
        return false;
    }
    const int pumpsToNextDecision = inCombat ? kAITickPumps : pilot.thinkInterval;
    // Slows to half when the rest of the way to the marker's rim is less than it covers before the
    // next decision: at half a unit a pump in combat, within 8 units.
    const bool arriving = waypoint.distance - waypoint.reachRadius < speed * pumpsToNextDecision;
    const FixedVec3& node = waypoint.marker->pose.position;
    goal.pose = {{node.x, node.y, goal.pose.position.z}, waypoint.bearing};
    goal.speed = arriving ? speed / 2 : speed;
    return true;
}

void ai_Fight(AIBlock& pilot, const CombatStyle& style)
{
    // Runs before any branch, so that the timers also advance while there is no target.
    const bool tick = advanceCombatClock(pilot);
    if (!pilot.target) {
        style.search(pilot);
    } else if (pilot.target->health <= 0) {
        ai_SetTarget(*pilot.object, nullptr);
    } else if (!tick && !pilot.unarmed) {
        // An unarmed vehicle skips this branch and goes on to decide at every think, not just at
        // ticks.
        ai_ContinueBurst(pilot);
    } else if (pilot.reactionCountdown == 0) {
        WorldObject& target = reconsiderTarget(pilot);
        style.manoeuvre(pilot, target);
        // The new selection may have cleared pilot.target, and then the manoeuvre is still made
        // but no shot is considered.
        if (pilot.target && isInView(pilot, target))
            ai_DecideToFire(pilot);
    } else if (ai_FightsBy(pilot, AITactic::FollowRoute)) {
        style.followRoute(pilot);
    }
}

void ai_AnnounceKill(WorldObject& vehicle)
{
    if (net_Session.isMultiplayerHost())
        netlink_Server().broadcastObjectKilled(vehicle, 0);
}

void ai_LayToRest(AIBlock& pilot)
{
    WorldObject& vehicle = *pilot.object;
    obj_StampDestruction(vehicle);
    ai_ForgetObject(vehicle);
    pilot.thinkInterval = kDeadThinkPumps;
}
