#include "characters/ai/ground_states.h"

#include "characters/ai/state_steps.h"
#include "characters/ai/targets.h"
#include "characters/ai/vehicle_weapons.h"
#include "core/base/random.h"
#include "world/env_settings.h"
#include "world/explosions.h"
#include "world/wrecks.h"

namespace {

constexpr Fixed kRestingSpeed = 1057;

// Having lost its target, a vehicle circles, but for a straight stretch between these two times.
constexpr int kStraightFromPumps = 125;
constexpr int kStraightUntilPumps = 435;
constexpr Angle kSearchTurn = 90 * kAIDegree; // Searching, a vehicle circles at a right angle to its heading.
constexpr Angle kAway = 180 * kAIDegree;

// A wreck that has settled has lost its think, but not its last velocity.
bool isAtRest(const AIBlock& pilot)
{
    return !obj_IsWorkingThink(pilot.object->think) || geo_LevelLength(pilot.object->velocity) < kRestingSpeed;
}

bool checkDeath(AIBlock& pilot)
{
    if (pilot.object->health > 0)
        return false;
    ai_Tell(pilot, isAtRest(pilot) ? AIMSG_DEAD : AIMSG_DYING);
    return true;
}

void steer(AIBlock& pilot, Angle heading, Fixed speed)
{
    pilot.goal.pose = {pilot.goal.pose.position, heading};
    pilot.goal.speed = speed;
}

void engage(AIBlock& pilot, WorldObject& target)
{
    ai_Engage(pilot, target, AIState::GroundCombat, target.aiBlock ? math_RandB : math_Rand);
}

void search(AIBlock& pilot)
{
    pilot.goal.pose.position.x = pilot.goal.pose.position.y = 0;
    if (ai_FightsBy(pilot, AITactic::FollowRoute)) {
        ai_GroundFollowRoute(pilot);
    } else if (ai_FightsBy(pilot, AITactic::Flee)) {
        pilot.goal.pose.heading = ai_Heading(pilot);
    } else {
        const bool straight = pilot.unseenTime >= kStraightFromPumps && pilot.unseenTime < kStraightUntilPumps;
        steer(pilot, ai_Heading(pilot) + (straight ? 0 : kSearchTurn), pilot.patrolSpeed);
        if (WorldObject* target = ai_GroundSelectTarget(*pilot.object))
            engage(pilot, *target);
    }
    if (pilot.unseenTime > kGiveUpPumps)
        ai_GiveUp(pilot);
}

void chase(AIBlock& pilot, const WorldObject& target)
{
    const AIProfile& profile = *pilot.profile;
    const Fixed distance = ai_LevelDistanceTo(pilot, target);
    pilot.goal.pose.heading = ai_BearingTo(pilot, target);
    if (distance > profile.radarDistance) {
        if (pilot.unseenTime > kGiveUpPumps)
            ai_GiveUp(pilot);
        return;
    }
    if (ai_TargetInSight(pilot))
        pilot.unseenTime = 0;
    const bool closeEnough = distance < std::min(profile.minChaseDistance, profile.maxChaseDistance);
    pilot.goal.speed = closeEnough ? ai_PaceOf(target) : pilot.combatSpeed;
}

void manoeuvre(AIBlock& pilot, WorldObject& target)
{
    AIGoal& goal = pilot.goal;
    if (ai_FightsBy(pilot, AITactic::FollowRoute))
        ai_GroundFollowRoute(pilot);
    else if (ai_FightsBy(pilot, AITactic::Flee) || pilot.unarmed)
        goal.pose.heading = ai_BearingTo(pilot, target) + kAway;
    else
        chase(pilot, target);
    goal.speed = std::min(std::max(goal.speed, 0), pilot.combatSpeed);
    goal.pose = {{0, 0, goal.pose.position.z}, goal.pose.heading};
    goal.climbLimit = 0;
}

void wreck(WorldObject& vehicle)
{
    if (vehicle.has(ObjectFlag::Husk))
        return;
    wreck_KillObject(&vehicle);
    ai_AnnounceKill(vehicle);
}

void killTurrets(const AIBlock& pilot)
{
    for (const CarriedTurret& turret : pilot.turrets) {
        if (!turret.object || turret.object->health <= 0)
            continue;
        turret.object->health = 0;
        dmg_GetLastHit().damage = 0;
        obj_RunHook(*turret.object, HookReason::Hit);
    }
}

} // namespace

void ai_GroundFollowRoute(AIBlock& pilot)
{
    ai_SteerAlongRoute(pilot, pilot.state == AIState::GroundFollowWp ? pilot.patrolSpeed : pilot.combatSpeed,
                       pilot.state == AIState::GroundCombat);
}

void ai_GroundFollowWpEnter(AIBlock& pilot)
{
    pilot.thinkInterval = kAITickPumps;
}

void ai_GroundFollowWpUpdate(AIBlock& pilot)
{
    if (checkDeath(pilot))
        return;
    WorldObject* target = ai_LookForTarget(pilot, ai_GroundSelectTarget);
    ai_TickFlares(pilot, pilot.thinkInterval);
    if (target)
        engage(pilot, *target);
    else
        ai_GroundFollowRoute(pilot);
}

void ai_GroundFormationEnter(AIBlock& pilot)
{
    ai_TurnCalm(pilot);
    pilot.thinkInterval = kAITickPumps;
}

void ai_GroundFormationUpdate(AIBlock& pilot)
{
    ai_GroundFollowWpUpdate(pilot);
}

void ai_GroundCombatEnter(AIBlock& pilot)
{
    ai_TurnEngaged(pilot);
    pilot.thinkInterval = 1;
}

void ai_GroundCombatUpdate(AIBlock& pilot)
{
    if (!checkDeath(pilot))
        ai_Fight(pilot, {ai_GroundFollowRoute, search, manoeuvre});
}

void ai_GroundCombatExit(AIBlock& pilot)
{
    pilot.muzzle = nullptr;
}

void ai_GroundEvadeEnter(AIBlock& pilot)
{
    ai_TurnEngaged(pilot);
    if (ai_SkipEvasion(pilot, AIState::GroundCombat, AIState::GroundFollowWp) || checkDeath(pilot))
        return;
    pilot.stepState.turning = true;
    steer(pilot, ai_Heading(pilot) + kAboutTurn, pilot.combatSpeed);
    pilot.thinkInterval = kAITickPumps;
}

void ai_GroundEvadeUpdate(AIBlock& pilot)
{
    if (checkDeath(pilot))
        return;
    ai_TickFlares(pilot, pilot.thinkInterval);
    if (!pilot.stepState.turning)
        ai_EndEvasion(pilot, AIState::GroundCombat);
    else if (geo_AngleSize(pilot.goal.pose.heading - ai_Heading(pilot)) < std::uint32_t(pilot.profile->turnRate))
        pilot.stepState.turning = false;
}

void ai_GroundPrettyEnter(AIBlock& pilot)
{
    ai_TurnCalm(pilot);
    pilot.thinkInterval = kParkedThinkPumps;
}

void ai_GroundPrettyUpdate(AIBlock& pilot)
{
    const bool moored = pilot.profile->subtype == AISubtype::Boat;
    if (pilot.object->health <= 0) {
        ai_Tell(pilot, moored ? AIMSG_DYING : AIMSG_DESTROYED);
    } else if (moored) {
        pilot.goal.pose = pilot.object->pose;
        pilot.goal.pose.position.z = env_Settings.waterHeight;
    }
}

void ai_GroundDyingEnter(AIBlock& pilot)
{
    wreck(*pilot.object);
    killTurrets(pilot);
    ai_TurnEngaged(pilot);
    pilot.thinkInterval = kAITickPumps;
    if (isAtRest(pilot))
        ai_Tell(pilot, AIMSG_DEAD);
}

void ai_GroundDyingUpdate(AIBlock& pilot)
{
    if (isAtRest(pilot))
        ai_Tell(pilot, AIMSG_DEAD);
    else
        steer(pilot, pilot.goal.pose.heading, 0);
}

void ai_GroundDeadEnter(AIBlock& pilot)
{
    ai_TurnEngaged(pilot);
    wreck(*pilot.object);
    ai_LayToRest(pilot);
}
