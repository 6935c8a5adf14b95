// How aircraft attack and evade.

#include "characters/ai/helicopter_states.h"

#include "characters/ai/state_steps.h"
#include "characters/ai/targets.h"
#include "characters/ai/vehicle_movement.h"
#include "characters/ai/vehicle_weapons.h"
#include "core/base/random.h"

namespace {

constexpr Angle kRightAngle = 90 * kAIDegree;
constexpr Angle kAway = 180 * kAIDegree;
constexpr int kAbeam = 64;                       // In 256ths of a turn.
constexpr Angle kReversalTurn = 179 * kAIDegree; // Short of a half turn, so that the side of the turn is kept.
constexpr int kChaseSpeedDivisor = 4;            // Closing in, a fighter flies at most a quarter of combat speed.
constexpr Fixed kAttackCeiling = fixed_FromUnits(50);

constexpr int kPlaneGiveUpPumps = 930;
constexpr int kOvershootPumps = 186;

// Having lost its target, an aircraft turns left, flies straight on, and then turns right.
struct SearchPattern {
    Angle turn;
    int leftUntil;
    int straightUntil;
};
constexpr SearchPattern kHelicopterSearch{kRightAngle, 125, 311};
constexpr SearchPattern kPlaneSearch{35 * kAIDegree, 311, 621};

constexpr int kBreakTurnPumps = 248;
constexpr int kReversalPumps = 434;
constexpr int kSecondTurnPumps = 186;
constexpr int kDoubleTurnPumps = 372;
constexpr int kLeastHoverPumps = 372;
constexpr int kHoverPumps = 744;

// Aircraft take the two sides in turn.
int lastSide = -1;

void chooseSide(AIBlock& pilot)
{
    // A side once chosen is kept for the life of the block. As lastSide starts at -1, the first
    // aircraft gets +1, the next -1.
    if (pilot.side == 0)
        pilot.side = lastSide = -lastSide;
}

bool isPlane(const AIBlock& pilot)
{
    return pilot.profile->subtype == AISubtype::Plane;
}

int patienceOf(const AIBlock& pilot)
{
    return isPlane(pilot) ? kPlaneGiveUpPumps : kGiveUpPumps;
}

// Half as fast again as the combat climb.
Fixed urgentClimb(const AIBlock& pilot)
{
    constexpr Fixed kUrgentClimbHalves = 3;
    return pilot.profile->combatClimb / 2 * kUrgentClimbHalves;
}

void flyLevel(AIGoal& goal)
{
    goal.pose.pitch = goal.pose.roll = 0;
}

void flyAtCombatSpeed(AIBlock& pilot, Fixed aboveHeight)
{
    AIGoal& goal = pilot.goal;
    // Sets height, speed and climb but leaves heading and strafe alone, so callers have to see to
    // those themselves.
    goal.pose.position.z = aboveHeight + pilot.profile->combatAltitude + pilot.altitudeJitter;
    flyLevel(goal);
    goal.speed = pilot.combatSpeed;
    goal.climbLimit = pilot.profile->combatClimb;
}

// An aeroplane's altitude does not follow the ground.
void cruise(AIBlock& pilot, Angle heading, Fixed ground)
{
    flyAtCombatSpeed(pilot, isPlane(pilot) ? 0 : ground);
    pilot.goal.pose.heading = heading;
}

void flee(AIBlock& pilot, Angle heading)
{
    const Fixed ground = ai_GetMaxGroundHeight(*pilot.object);
    cruise(pilot, heading, ground);
    // Fleeing skips AttackRun's limits, so it has to keep clear of obstacles by itself.
    ai_HeloKeepClear(pilot, ground);
}

void hoverLow(AIBlock& pilot)
{
    const FixedVec3& here = ai_Position(pilot);
    // Holding the present x and y keeps the aircraft over one spot, while the height follows the
    // floor below it.
    pilot.goal.pose.position = {here.x, here.y, ai_GetFloorHeight(*pilot.object, kLowFlightHeight) + kLowFlightHeight};
    flyLevel(pilot.goal);
    pilot.goal.speed = 0;
    pilot.goal.climbLimit = urgentClimb(pilot);
}

void flySearchPattern(AIBlock& pilot, const SearchPattern& pattern)
{
    const int time = pilot.unseenTime;
    // The turn is added to the present heading at each think, so the aircraft keeps turning
    // throughout a phase. With kPlaneSearch, an unseen time of 310 still turns left by 35 degrees,
    // 311 to 620 flies straight, and 621 turns right.
    const Angle turn = time < pattern.leftUntil ? pattern.turn : time < pattern.straightUntil ? 0 : -pattern.turn;
    pilot.goal.pose.heading = ai_Heading(pilot) + turn;
    pilot.goal.speed = pilot.patrolSpeed;
    pilot.goal.climbLimit = pilot.profile->patrolClimb;
}

void keepInSight(AIBlock& pilot, bool looking)
{
    // Restarts the clock that giving up depends on. When the pilot is not looking, the line of
    // sight is not even tested, and the clock stands as it is.
    if (looking && ai_TargetInSight(pilot))
        pilot.unseenTime = 0;
}

// What the two attacks know of their target, and the frame that they share.
class AttackRun {
public:
    // Takes bearing and distance once, for a single think, while goal refers to the pilot's own
    // and is written directly. The pilot must have a target, since it is dereferenced here.
    explicit AttackRun(AIBlock& attacker)
        : pilot(attacker), profile(*attacker.profile), goal(attacker.goal), target(*attacker.target),
          bearing(ai_BearingTo(pilot, target)), offNose(geo_FoldedByte(bearing - ai_Heading(pilot))),
          distance(ai_LevelDistanceTo(pilot, target))
    {
    }

    void fly()
    {
        if (pilot.unarmed) {
            flee(pilot, bearing + kAway);
            return;
        }
        // Being out of radar range is not enough to give up: the target must also have been unseen
        // for longer than the pilot's patience.
        const bool lost = distance > profile.radarDistance;
        if (lost && pilot.unseenTime > patienceOf(pilot)) {
            ai_GiveUp(pilot);
            return;
        }
        // A plane that has just passed its target holds its heading to gain room before it comes
        // round. With the target abeam or behind, makePass does not reset the unseen time, so
        // after 186 pumps the plane turns back towards it.
        const bool overshoots = isPlane(pilot) && offNose >= kAbeam && pilot.unseenTime <= kOvershootPumps;
        const Fixed ground = ai_GetMaxGroundHeight(*pilot.object);
        // Saved because cruise overwrites it with combat speed; a pilot that has lost its target
        // carries on at the speed it had.
        const Fixed speed = goal.speed;
        cruise(pilot, overshoots ? ai_Heading(pilot) : bearing, ground);
        if (lost)
            goal.speed = speed;
        else if (isPlane(pilot))
            makePass();
        else
            circle();
        applyLimits(ground);
    }

private:
    bool descendsToTarget()
    {
        // Replaces the combat altitude that cruise has set with the target's own height, the
        // jitter still keeping attackers apart.
        if (distance < profile.maxChaseDistance)
            goal.pose.position.z = target.pose.position.z + pilot.altitudeJitter;
        return distance < profile.maxChaseDistance;
    }

    void circle()
    {
        const bool facing = offNose <= kAbeam;
        if (!descendsToTarget()) {
            keepInSight(pilot, facing);
            return;
        }
        goal.strafe = pilot.side * kStrafeRate;
        if (distance >= profile.minChaseDistance) {
            // Dividing the gap by the think interval keeps the helicopter from overrunning the
            // least distance before it thinks again. With a combat speed of 400, a least distance
            // of 1000, a distance of 1090 and an interval of 1, it takes the smaller of 100 and
            // 90.
            goal.speed = std::min(pilot.combatSpeed / kChaseSpeedDivisor,
                                  (distance - profile.minChaseDistance) / pilot.thinkInterval);
            keepInSight(pilot, facing);
            return;
        }
        // The bearing plus a half turn points from the target back to the pilot, so this asks
        // whether the two face each other to within a quarter turn. If so, the helicopter backs
        // away at the target's pace; otherwise it moves forward at that pace.
        const bool headOn = facing && geo_FoldedByte(bearing + kHalfTurn - target.pose.heading) <= kAbeam;
        goal.speed = headOn ? -ai_PaceOf(target) : ai_PaceOf(target);
        // This close, a clear view counts in whatever direction the target lies.
        keepInSight(pilot, true);
    }

    void makePass()
    {
        const bool ahead = offNose < kAbeam;
        keepInSight(pilot, ahead);
        // The order matters: descendsToTarget also sets the height, which must happen at distances
        // beyond the least one too.
        if (descendsToTarget() && distance < profile.minChaseDistance) {
            goal.pose.heading = ai_Heading(pilot);
            goal.speed = ahead ? ai_PaceOf(target) : pilot.combatSpeed;
        }
    }

    void applyLimits(Fixed ground)
    {
        FixedVec3& place = goal.pose.position;
        // Drops a hovering place that hoverLow may have left in the goal.
        place.x = place.y = 0;
        ai_HeloKeepClear(pilot, ground);
        // Comes after the keep-clear step, so the ceiling has the last word on height. With ground
        // at 10 units and a jitter of 3, a goal of 75 becomes 63.
        if (place.z > ground + kAttackCeiling)
            place.z = ground + kAttackCeiling + pilot.altitudeJitter;

        // Limits the size of the speed and keeps its direction, as a helicopter may fly backwards
        // but a plane may not. With a least speed of 50, a helicopter's -30 becomes -50 and a
        // plane's becomes 50. If the limits cross, combat speed wins.
        const int sign = goal.speed < 0 && !isPlane(pilot) ? -1 : 1;
        goal.speed = sign * std::min(std::max(sign * goal.speed, profile.minSpeed), pilot.combatSpeed);
    }

    AIBlock& pilot;
    const AIProfile& profile;
    AIGoal& goal;
    const WorldObject& target;
    const Angle bearing;
    const int offNose;
    const Fixed distance;
};

// A helicopter closes in, and then circles its target with its nose on it.
void ai_HeloAttackStep0(AIBlock& pilot)
{
    // Circling sets the strafe only within chase distance, so without this an old strafe would
    // persist in the other cases.
    pilot.goal.strafe = 0;
    if (pilot.target) {
        AttackRun(pilot).fly();
    } else if (pilot.unarmed) {
        hoverLow(pilot);
        // Measured from the present heading at each think, so the helicopter keeps turning round
        // as it hovers.
        pilot.goal.pose.heading = ai_Heading(pilot) + kAway;
    } else {
        flySearchPattern(pilot, kHelicopterSearch);
    }
}

// An aeroplane flies over its target, and comes round again.
void ai_HeloAttackStep5(AIBlock& pilot)
{
    if (pilot.target)
        AttackRun(pilot).fly();
    else
        flySearchPattern(pilot, kPlaneSearch);
}

void attack(AIBlock& pilot)
{
    isPlane(pilot) ? ai_HeloAttackStep5(pilot) : ai_HeloAttackStep0(pilot);
}

void search(AIBlock& pilot)
{
    pilot.goal.pose.position = {};
    // Gives the search its height, which flySearchPattern leaves untouched when it replaces speed
    // and climb.
    flyAtCombatSpeed(pilot, ai_GetMaxGroundHeight(*pilot.object));
    if (ai_FightsBy(pilot, AITactic::FollowRoute)) {
        ai_HeloFollowRoute(pilot);
    } else if (ai_FightsBy(pilot, AITactic::Flee)) {
        flee(pilot, ai_Heading(pilot));
    } else {
        attack(pilot);
        // Looks for a target after steering, so one found now shapes the flight from the next
        // think on.
        if (WorldObject* target = ai_HeloSelectTarget(*pilot.object))
            ai_Engage(pilot, *target, AIState::HeloCombat, math_RandB);
    }
    if (pilot.unseenTime >= patienceOf(pilot))
        ai_GiveUp(pilot);
}

void manoeuvre(AIBlock& pilot, WorldObject& target)
{
    if (ai_FightsBy(pilot, AITactic::FollowRoute))
        ai_HeloFollowRoute(pilot);
    else if (ai_FightsBy(pilot, AITactic::Flee) || pilot.unarmed)
        flee(pilot, ai_BearingTo(pilot, target) + kAway);
    else
        attack(pilot);
}

void startStep(AIBlock& pilot, EvadeStep step)
{
    pilot.stepState.step = step;
    pilot.stepState.timer = 0;
}

// The farther round the threat lies, the harder the turn; from behind, the ground is the best cover.
void chooseEvasion(AIBlock& pilot, const WorldObject* threat)
{
    constexpr int kDeadAhead = 10;
    const Angle bearing = threat ? ai_BearingTo(pilot, *threat) - ai_Heading(pilot) : kHalfTurn;
    // In 256ths of a turn, up to 10 (about 14 degrees) gives the double turn, 11 to 31 the break
    // turn, 32 to 63 the reversal, and 64 or more the low hover. Without a threat the bearing is a
    // half turn, which also means the hover.
    const int offAxis = geo_FoldedByte(bearing);
    if (offAxis >= kAbeam) {
        startStep(pilot, EvadeStep::HoverLow);
        return;
    }
    const bool reverses = offAxis >= kAbeam / 2;
    startStep(pilot, reverses               ? EvadeStep::Reversal
                     : offAxis > kDeadAhead ? EvadeStep::BreakTurn
                                            : EvadeStep::DoubleTurn);
    const Angle turn = reverses ? kReversalTurn : kRightAngle;
    pilot.stepState.threatOnRight = bearing < 0;
    // Positive angles are to the left, so the turn goes towards the threat's side. A threat 30
    // degrees to the left gives a heading 90 degrees left; one 60 degrees to the right gives 179
    // degrees right.
    pilot.goal.pose.heading = ai_Heading(pilot) + (bearing < 0 ? -turn : turn);
}

// False when the step's time is up.
bool diveFor(AIBlock& pilot, int pumps)
{
    if (pilot.stepState.timer >= pumps) {
        // Makes the hover the current step before reporting the end, so an update that still finds
        // the pilot evading goes on with ai_HeloEvadeStep3.
        startStep(pilot, EvadeStep::HoverLow);
        return false;
    }
    pilot.goal.pose.position.z = ai_GetMaxGroundHeight(*pilot.object) + kLowFlightHeight;
    return true;
}

const WorldObject* findThreat(AIBlock& pilot)
{
    // Whoever attacked the pilot comes before a target of its own choosing. An existing target is
    // left alone.
    if (!pilot.target && !ai_FightsBy(pilot, AITactic::NoAction))
        ai_SetTarget(*pilot.object, pilot.attacker ? pilot.attacker : ai_HeloSelectTarget(*pilot.object));
    return pilot.target;
}

// The steps are false when the evasion is over.
bool ai_HeloEvadeStep0(AIBlock& pilot)
{
    return diveFor(pilot, kBreakTurnPumps);
}

bool ai_HeloEvadeStep1(AIBlock& pilot)
{
    const AIStepState& state = pilot.stepState;
    pilot.goal.speed = pilot.combatSpeed;
    if (!diveFor(pilot, kDoubleTurnPumps))
        return false;
    if (state.timer >= kSecondTurnPumps) {
        if (const WorldObject* threat = findThreat(pilot))
            pilot.goal.pose.heading = ai_BearingTo(pilot, *threat);
    } else if (state.timer + pilot.thinkInterval >= kSecondTurnPumps) {
        // Runs in the one think whose interval reaches the 186th pump, as a repeat would turn the
        // heading again. With an interval of 10 that is at timer 180, since 190 is past the mark.
        // It undoes the first turn: heading 100 with the threat on the right became 10, and is now
        // 100 again.
        pilot.goal.pose.heading += state.threatOnRight ? kRightAngle : -kRightAngle;
    }
    return true;
}

bool ai_HeloEvadeStep2(AIBlock& pilot)
{
    return diveFor(pilot, kReversalPumps);
}

bool ai_HeloEvadeStep3(AIBlock& pilot)
{
    AIGoal& goal = pilot.goal;
    goal.speed = 0;
    if (pilot.stepState.timer >= kHoverPumps)
        return false;
    hoverLow(pilot);
    goal.pose.heading = ai_Heading(pilot) + (pilot.unarmed ? 0 : kAboutTurn);
    goal.strafe = pilot.unarmed ? pilot.side * kStrafeRate : 0;

    const WorldObject* threat = findThreat(pilot);
    if (!threat || pilot.unarmed || ai_FightsBy(pilot, AITactic::NoAction))
        return true;
    goal.pose.heading = ai_BearingTo(pilot, *threat);
    // An armed pilot facing a threat leaves the hover once 372 pumps are past. The returns above
    // let the others stay until 744.
    return pilot.stepState.timer <= kLeastHoverPumps;
}

// Indexed by EvadeStep, so the order must match that enum.
constexpr bool (*kEvadeSteps[])(AIBlock&) = {ai_HeloEvadeStep0, ai_HeloEvadeStep1, ai_HeloEvadeStep2,
                                             ai_HeloEvadeStep3};

} // namespace

void ai_HeloCombatEnter(AIBlock& pilot)
{
    ai_TurnEngaged(pilot);
    pilot.goal.speed = pilot.combatSpeed;
    chooseSide(pilot);
    pilot.thinkInterval = 1;
}

void ai_HeloCombatUpdate(AIBlock& pilot)
{
    if (!ai_HeloCheckDeath(pilot))
        ai_Fight(pilot, {ai_HeloFollowRoute, search, manoeuvre});
}

void ai_HeloCombatExit(AIBlock& pilot)
{
    pilot.goal.strafe = 0;
    pilot.muzzle = nullptr;
}

void ai_HeloEvadeEnter(AIBlock& pilot)
{
    ai_TurnEngaged(pilot);
    pilot.goal.speed = pilot.combatSpeed;
    if (!pilot.target)
        ai_SetTarget(*pilot.object, pilot.attacker);
    // The target is set before this, and an early return leaves side, think interval and evasion
    // step as they were.
    if (ai_SkipEvasion(pilot, AIState::HeloCombat, AIState::HeloFollowWp) || ai_HeloCheckDeath(pilot))
        return;

    pilot.unseenTime = std::max(pilot.unseenTime, 0);
    chooseSide(pilot);
    if (isPlane(pilot)) {
        // Planes have no evasive steps: they are sent straight on to combat and set up for it at
        // once.
        pilot.nextState = AIState::HeloCombat;
        ai_HeloCombatEnter(pilot);
        return;
    }
    pilot.thinkInterval = kAITickPumps;
    chooseEvasion(pilot, pilot.target ? pilot.target : pilot.attacker);
}

void ai_HeloEvadeUpdate(AIBlock& pilot)
{
    if (!isPlane(pilot) && ai_HeloCheckDeath(pilot))
        return;
    ai_TickFlares(pilot, pilot.thinkInterval);
    if (isPlane(pilot))
        return;

    pilot.goal.strafe = 0;
    flyLevel(pilot.goal);
    pilot.goal.climbLimit = urgentClimb(pilot);
    if (kEvadeSteps[int(pilot.stepState.step)](pilot))
        pilot.stepState.timer += pilot.thinkInterval;
    else
        ai_EndEvasion(pilot, AIState::HeloCombat);
    // Runs after the step, because the steps write the goal height that this may have to correct.
    ai_HeloKeepClear(pilot, ai_GetMaxGroundHeight(*pilot.object));
}

void ai_HeloEvadeExit(AIBlock& pilot)
{
    pilot.goal.strafe = 0;
}
