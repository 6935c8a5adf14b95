/*
 * Decides on the host, every 16 pumps, what a living soldier of the computer wants: mainly a
 * desired heading and pitch and a requested animation, which his think carries out pump by pump. A
 * squad soldier takes his heading from his route and then answers to his squad. An independent
 * soldier gets a fresh Decision, whose steps run in a fixed order over a shared request, mode and
 * destination, later ones overruling earlier ones; a destination left standing becomes a heading
 * and a gait. What must outlast a decision, such as the last enemy and the counters, lives in
 * SoldierState and UnitState.
 */
#include "characters/soldier_ai.h"

#include "characters/bearings.h"
#include "characters/path_following.h"
#include "characters/soldier_body.h"
#include "characters/squads.h"
#include "core/input/command_switches.h"
#include "effects/wind_zones.h"
#include "net/server/sending.h"
#include "world/line_of_sight.h"
#include "world/local_player.h"
#include "world/movement.h"
#include "world/net_link.h"
#include "world/object_net_state.h"
#include "world/object_store.h"
#include "world/route_followers.h"
#include "world/routes.h"
#include "world/session.h"
#include "world/unit_state.h"

#include <utility>

namespace {

using enum AnimId;
using Mode = SoldierMode;

constexpr int kDecisionPumps = 16;
// Must stay a multiple of kDecisionPumps, because the scan is tested for only inside a decision;
// at 64 every fourth decision scans.
constexpr int kScanPumps = 64;
constexpr Fixed kWashRange = fixed_FromUnits(17);
constexpr Fixed kClimbStep = fixed_FromFloat(0.75);

constexpr Fixed kMarkerLift = kFixedOne / 4;
constexpr Fixed kSearchPointReach = fixed_FromUnits(2);
constexpr Fixed kCautiousDistance = fixed_FromUnits(4);
constexpr Fixed kPointBlank = fixed_FromUnits(3);
constexpr Fixed kShortRange = fixed_FromUnits(9);
constexpr Fixed kHoldPointReach = kFixedOne;

// In scans.
constexpr int kAlertAfterSighting = 12;
constexpr int kAlertWhenLost = 5;

// An eighth of a degree, to which each point of aimSpread adds a tenth of a degree: a spread of 10
// makes 1.125 degrees.
constexpr Angle kLeastAimError = 0x16C16C;
constexpr Angle kAimErrorPerSpread = 0x123456;

// The aim sweeps across the target from one side to the other in this many steps and then starts again; a step lasts
// this many pumps, and up and down the sweep also drifts with a slower rhythm.
constexpr int kAimSweepSteps = 64;
constexpr std::uint32_t kAimStepPumps = 32;
constexpr std::uint32_t kAimDriftPumps = 512;

// A soldier's head rests a little up or down, by the low bits of his number: one of 32 tilts of 1/512 turn, within
// 11.25 degrees either way.
constexpr int kRestingTiltBits = 5;
constexpr int kRestingTiltShift = 23;

// Where a soldier whose route is shut goes to look about: some way off, in a direction his phase chooses.
constexpr int kWanderTurnShift = 21;
constexpr Fixed kLeastWander = fixed_FromUnits(4);
constexpr std::uint32_t kWanderSpread = 65536;
constexpr Fixed kWanderScale = 16;

// The first six idle animations leave the hands free; the three after them address the player.
constexpr int kLastPlainIdle = 5;
constexpr int kFirstAddressingIdle = 6;

bool isDecisionDue(const WorldObject& soldier, std::uint32_t phase)
{
    // Callers rely on the unit test here and use soldier.unit without another.
    return net_Session.hosting && phase % kDecisionPumps == 0 && soldier.unit && !soldier.has(ObjectFlag::Dead);
}

// So that no two soldiers carry their heads alike.
Angle restingPitch(int number)
{
    constexpr int kToTop = 32 - kRestingTiltBits;
    // The left shift puts the low five bits at the top, where the highest acts as the sign, and
    // the right shift brings them down with it. Number 3 gives 3/512 of a turn, number 17 gives
    // -15/512.
    return (number << kToTop) >> (kToTop - kRestingTiltShift);
}

bool isInRotorWash(const WorldObject& soldier)
{
    return windzone_FindInRange(soldier.pose.position, kWashRange) != 0;
}

// Height counts half.
Fixed reachTo(const FixedVec3& from, const FixedVec3& to)
{
    const FixedVec3 way = to - from;
    return geo_Length({way.x, way.y, way.z / 2});
}

void followSquadRoute(WorldObject& soldier)
{
    route_Advance(soldier);
    if (const std::optional<RouteGoal> goal = obj_FollowRoute(soldier))
        soldier.desiredHeading = goal->heading;
    else
        soldier.unit->route.mode = RouteMode::None;
}

void climb(WorldObject& soldier)
{
    soldier.flags.clear(ObjectFlag::Airborne);
    soldier.velocity.z = 0;
    soldier.pose.position.z += kClimbStep;
    // ClimbUp is set directly, not requested, so a gait asked for later in the same decision is
    // queued behind it.
    soldier.soldier.animation = ClimbUp;
}

AnimId suitSquadSoldier(const WorldObject& soldier, AnimId request)
{
    const auto swap = [&request](std::initializer_list<AnimId> from, AnimId to) {
        if (anim_IsAmong(request, from))
            request = to;
    };
    // Each swap changes the request that the next ones look at, so the order sets the rank: a
    // swimmer no longer matches the cover or wash swaps, and cover beats wash.
    if (soldier.has(ObjectFlag::InWater)) {
        swap({RunForward, WalkForward}, SwimForward);
        swap({Idle, Idle2}, SwimIdle);
        swap({Attack, Attack2}, SwimAttack);
    }
    if (soldier.has(ObjectFlag::Airborne))
        request = JumpLoop;
    if (soldier.soldier.damageFlash != 0) {
        swap({RunForward, WalkForward}, CoverRun);
        swap({Idle, Idle2}, CoverIdle);
    }
    if (isInRotorWash(soldier)) {
        swap({WalkForward}, WashWalk);
        swap({RunForward}, WashRun);
        swap({Idle}, WashIdle);
    }
    return request;
}

bool leavesHandsFree(AnimId playing)
{
    return (playing >= Attack && playing <= Attack5) || (playing >= Idle && playing <= Idle + kLastPlainIdle) ||
           anim_IsAmong(playing,
                        {PostAttack, CoverAttack, CoverAttack2, PreAttack, SwimAttack, CoverIdle, SwimIdle, WashIdle});
}

// One decision of a soldier who thinks for himself. Each step may overrule those before it.
class Decision {
public:
    Decision(WorldObject& who, std::uint32_t when)
        : soldier(who), state(who.soldier), unit(*who.unit), phase(when), previousMode(state.mode),
          request(isAlert() ? Idle2 : Idle)
    {
    }

    void make()
    {
        followRoute();
        relax();
        if (unit.target)
            fight(*unit.target);
        else
            searchForEnemy();
        faceEnemy();
        facePlayer();
        // A soldier who holds goes on holding, whatever the steps above chose, until move finds
        // him nowhere to go and storeMode ends it.
        if (previousMode == Mode::Hold)
            go(Mode::Hold, position());
        reload();
        // The scan follows the fight, so an enemy first seen now is fought from the next decision
        // on. It precedes standGuard because a sighting makes the soldier stand up.
        if (phase % kScanPumps == 0)
            scan();
        standGuard();
        holdOn();
        if (destination)
            move(*destination);
        // storeMode looks for Idle and Idle2 in the request, so it must run before
        // suitSurroundings swaps them for other idles.
        storeMode();
        suitSurroundings();
        org_RequestAnimation(soldier, SoldierKind::Independent, request);
    }

private:
    const FixedVec3& position() const { return soldier.pose.position; }
    bool isAlert() const { return state.shake != 0 || unit.alert != AlertLevel::Green; }
    bool isUnderFire() const { return state.damageFlash != 0; }
    bool leavesItsPost() const { return unit.closeDistance < unit.sightDistance; }
    bool knows(AnimId animation) const { return animmap_HasAnim(soldier.animPlayer, animation); }

    void prefer(AnimId animation, bool when = true)
    {
        // An animation the model lacks leaves the earlier choice standing, so callers list the
        // general ones first and the special ones last.
        if (when && knows(animation))
            request = animation;
    }

    void go(Mode why, const FixedVec3& where)
    {
        mode = why;
        destination = where;
    }

    // A destination makes move replace the request with a gait, so a step that wants its own
    // animation shown must leave none.
    void stay(Mode why)
    {
        mode = why;
        destination.reset();
    }

    void forgetEnemy()
    {
        state.lastEnemy = nullptr;
        state.hasSearchPoint = false;
    }

    const WorldObject* routeMarker()
    {
        RouteOrder& order = unit.route;
        const WorldObject* marker = order.mode != RouteMode::None ? route_GetMarker(order.route, order.node) : nullptr;
        if (!marker)
            order.mode = RouteMode::None;
        return marker;
    }

    void followRoute()
    {
        const WorldObject* marker = routeMarker();
        if (!marker)
            return;
        if (const FixedVec3 point = geo_Raised(marker->pose.position, kMarkerLift);
            reachTo(position(), point) > marker->radius) {
            go(Mode::Route, point);
            return;
        }
        if (!route_PassNode(soldier, unit.route.route, unit.route.node))
            unit.route = {};
        if (const WorldObject* next = routeMarker())
            go(Mode::RouteAfterNode, geo_Raised(next->pose.position, kMarkerLift));
    }

    void relax()
    {
        soldier.desiredPitch = restingPitch(soldier.id);
        if (unit.flags.has(UnitFlag::Sitting))
            soldier.desiredHeading += fixed_Share(state.bodyHeading - soldier.desiredHeading, 2);
        // The enemy's object may be gone by now, so this must come before the steps below read it.
        if (state.lastEnemy && !state.lastEnemy->inUse())
            forgetEnemy();
    }

    void searchForEnemy()
    {
        if (state.shake == 0)
            forgetEnemy();
        if (!leavesItsPost() || (!state.lastEnemy && !state.hasSearchPoint))
            return;
        const bool foundDead = state.lastEnemy && state.lastEnemy->has(ObjectFlag::Dead);
        if (foundDead && !knows(PostAttack)) {
            forgetEnemy();
            return;
        }
        if (foundDead)
            state.lastSeenPosition = state.lastEnemy->pose.position;

        if (reachTo(position(), state.lastSeenPosition) > kSearchPointReach) {
            go(Mode::Search, state.lastSeenPosition);
        } else {
            stay(Mode::AtSearchPoint);
            request = foundDead ? PostAttack : Idle2;
        }
    }

    void fight(const WorldObject& target)
    {
        const Fixed distance = reachTo(position(), target.pose.position);
        const bool stationary = unit.flags.has(UnitFlag::Stationary);
        // An enemy this close is attacked without waiting, unless a route is leading the soldier
        // on.
        if (distance < kPointBlank && !destination)
            state.attackDelay = 0;

        if (!stationary && distance < unit.attackRange && state.attackDelay == 0) {
            attack(target, distance);
        } else if (leavesItsPost()) {
            if (stationary || isUnderFire()) {
                go(Mode::Hold, position());
            } else if (distance > unit.closeDistance) {
                go(Mode::Chase, target.pose.position);
            } else {
                stay(Mode::Attack);
                request = Idle3;
            }
        }
        // The count runs on in the decision that sets it. With a unit delay of 64 attack stores 4,
        // this leaves 3, and the fourth decision after, 64 pumps later, may attack again.
        state.attackDelay = std::max(state.attackDelay - 1, 0);
    }

    void attack(const WorldObject& target, Fixed distance)
    {
        const bool pointBlank = distance < kPointBlank;
        // Each line overrules those above it if the model has the animation. At 2 units and under
        // fire, Attack, CoverAttack, Attack3, Attack2 and CoverAttack2 follow one another and the
        // last stands, unless PreAttack or PostAttack applies.
        prefer(Attack);
        prefer(CoverAttack, isUnderFire());
        prefer(Attack4, soldier.item && soldier.health < soldier.item->hp / 2);
        prefer(Attack3, distance < kShortRange);
        prefer(Attack2, pointBlank);
        prefer(CoverAttack2, pointBlank && isUnderFire());
        prefer(PreAttack,
               previousMode == Mode::Idle || previousMode == Mode::Route || previousMode == Mode::RouteAfterNode);
        prefer(PostAttack, pointBlank && target.has(ObjectFlag::Dead));
        state.attackDelay = unit.attackDelay / kDecisionPumps;
        stay(Mode::Attack);
    }

    // The aim sweeps across the target, more widely the worse the shot.
    Angle aimError(std::uint32_t sweep) const
    {
        const std::int64_t widest = std::int64_t(unit.aimSpread) * kAimErrorPerSpread + kLeastAimError;
        constexpr int kMiddle = kAimSweepSteps / 2;
        // Step 0 is the full error to one side, step 32 hits the middle, and step 63 is 31/32 of
        // the error to the other side.
        return Angle((kMiddle - int(sweep % kAimSweepSteps)) * widest / kMiddle);
    }

    void aimAt(const FixedVec3& point)
    {
        const FixedVec3 way = point - position();
        soldier.desiredHeading = geo_Bearing(position(), point);
        soldier.desiredPitch = math_Atan2(way.z, geo_Length({way.x, way.y, 0}));
    }

    void faceEnemy()
    {
        // The test is on the animation now playing, not on the request, so a running soldier is
        // not turned away from his course.
        if (!state.lastEnemy || !leavesHandsFree(state.animation))
            return;
        aimAt(state.lastEnemy->pose.position);
        soldier.desiredHeading += aimError(phase / kAimStepPumps);
        // The drift adds a step every 512 pumps, so height and heading slowly move apart and the
        // aim does not keep to one line.
        soldier.desiredPitch += aimError(phase / kAimDriftPumps + phase / kAimStepPumps);
        // A route or a search loses its destination here; only holding and chasing go on while he
        // faces the enemy.
        if (mode != Mode::Hold && mode != Mode::Chase)
            stay(Mode::Attack);
    }

    // These animations address the player.
    void facePlayer()
    {
        if (player_State.object &&
            anim_IsAmong(state.animation, {Hover, Idle + kFirstAddressingIdle, Idle + (kFirstAddressingIdle + 1),
                                           Idle + (kFirstAddressingIdle + 2)})) {
            aimAt(player_State.object->pose.position);
            mode = Mode::Idle;
        }
    }

    void reload()
    {
        const int clipSize = soldier.item ? soldier.item->kind.get(KindWord::ClipSize) : 0;
        if (clipSize == 0 || state.reloadCounter >= 1 || !knows(Reload))
            return;
        request = Reload;
        destination.reset();
        // Filled when the animation is asked for, not when it ends, or the next decision would ask
        // again.
        state.reloadCounter = clipSize;
    }

    void scan()
    {
        state.damageFlash = std::max(state.damageFlash - 1, 0);
        state.shake = std::max(state.shake - 1, 0);
        WorldObject* seen = obj_ScanForward(soldier, unit.sightDistance);
        if (seen != unit.target) {
            unit.target = seen;
            if (net_Session.isMultiplayerHost())
                netlink_Server().sendObjectState(kClientsInGame, soldier, kTargetPart, net_RepeatedFor());
        }
        if (seen) {
            state.lastEnemy = seen;
            state.hasSearchPoint = false;
            state.lastSeenPosition = seen->pose.position;
            unit.flags.clear(UnitFlag::Sitting);
            // Kept in sight, an enemy holds the alert between 12 and 23: at 11 it jumps to 23,
            // then falls by one a scan. Twelve scans are 768 pumps.
            if (state.shake < kAlertAfterSighting)
                state.shake += kAlertAfterSighting;
        }
        soldier.flags.clear(ObjectFlag::Firing);
    }

    void standGuard()
    {
        if (!unit.flags.has(UnitFlag::Sitting))
            return;
        request = knows(Guard) ? Guard : Idle;
        destination.reset();
    }

    void holdOn()
    {
        const std::optional<FixedVec3> point = org_HoldPoint(soldier, SoldierKind::Independent);
        if (!point)
            return;
        // The think begins to pull him in at 2 units, so cling covers the last stretch even while
        // this still asks for a walk.
        if (geo_LevelLength(*point - position()) > kHoldPointReach) {
            go(Mode::GoToHoldPoint, *point);
            return;
        }
        request = HoldRope;
        destination.reset();
        soldier.desiredHeading = state.attachObject->pose.heading;
        soldier.desiredPitch = 0;
    }

    void move(FixedVec3 target)
    {
        state.wantedHeight = target.z;
        request = isAlert() || isUnderFire() ? RunForward : WalkForward;
        if (mode == Mode::Search && reachTo(position(), target) < kCautiousDistance)
            request = JogForward;

        const MoveRequest move{target, mode == previousMode, mode == Mode::Hold};
        const bool moving = cmd_Switches.nodesOff ? moveWithoutNodes(move) : org_MoveAlongPath(soldier, move, request);
        // The exchange stands first so that blocked is cleared even when the move has failed
        // anyway.
        if (std::exchange(state.blocked, false) || !moving)
            giveUp();
        // This Idle is what lets storeMode end a hold that has found no way to go.
        if (!moving && mode == Mode::Hold)
            request = Idle;
    }

    bool moveWithoutNodes(const MoveRequest& move)
    {
        // Sight is checked only when a move begins; one that continues goes straight on. Cover is
        // not sought without nodes.
        if (move.seeksCover || (!move.continuing && !los_CanSee(&soldier, nullptr, position(), move.target)))
            return false;
        soldier.desiredHeading = geo_Bearing(position(), move.target);
        return true;
    }

    void giveUp()
    {
        switch (mode) {
        // lastEnemy is kept, so the next decision without a target can search where he was last
        // seen.
        case Mode::Chase: unit.target = nullptr; break;
        case Mode::Search: forgetEnemy(); break;
        case Mode::Route:
        case Mode::RouteAfterNode: wander(); break;
        default: return;
        }
        mode = Mode::Idle;
        request = Idle2;
    }

    // Some 4 to 20 units away, from where the route may be open again.
    void wander()
    {
        const Fixed reach = kLeastWander + Fixed(phase % kWanderSpread) * kWanderScale;
        // Decisions come 16 pumps apart, and 16 shifted by 21 is a 128th of a turn, so attempts at
        // successive decisions fan out by 2.8 degrees.
        state.lastSeenPosition = position() + geo_Along(Angle(phase << kWanderTurnShift), reach);
        state.lastEnemy = nullptr;
        state.hasSearchPoint = true;
        // If shake were zero, searchForEnemy would forget the new search point at the next
        // decision.
        state.shake = kAlertWhenLost;
    }

    void storeMode()
    {
        if (state.shake != 0) {
            mode = mode == Mode::Idle             ? Mode::AlertIdle
                   : mode == Mode::Route          ? Mode::AlertRoute
                   : mode == Mode::RouteAfterNode ? Mode::AlertRouteAfterNode
                                                  : mode;
        }
        if (mode == Mode::Hold && anim_IsAmong(request, {Idle, Idle2}))
            mode = Mode::Idle;
        state.mode = mode;
    }

    void suitSurroundings()
    {
        const auto swap = [this](std::initializer_list<AnimId> from, AnimId to) {
            prefer(to, anim_IsAmong(request, from));
        };
        if (soldier.has(ObjectFlag::InWater)) {
            swap({WalkForward, RunForward, JogForward}, SwimForward);
            swap({Idle, Idle2, Idle3}, SwimIdle);
            swap({Attack, Attack2}, SwimAttack);
        }
        if (isUnderFire()) {
            swap({Idle, Idle2}, CoverIdle);
            swap({RunForward, JogForward}, CoverRun);
        }
        if (mode == Mode::Chase || mode == Mode::Hold)
            swap({RunForward}, mode == Mode::Chase ? RunAttack : RunAway);
        if (isInRotorWash(soldier)) {
            swap({WalkForward}, WashWalk);
            swap({RunForward, JogForward}, WashRun);
            swap({Idle, Idle2}, WashIdle);
        }
        // A burn is asked for once, as the exchange resets it. Kind 1 gives Burn, and a kind that
        // would lead past Burn4 is dropped.
        if (const int burn = std::exchange(state.burnKind, 0); burn >= 1 && Burn + (burn - 1) <= Burn4)
            prefer(Burn + (burn - 1));
        // Last, so that falling overrules even burning.
        prefer(JumpLoop, soldier.has(ObjectFlag::Airborne) && !unit.flags.has(UnitFlag::Sitting));
    }

    // request is initialised through isAlert, which reads state and unit, so those must stay
    // declared above it.
    WorldObject& soldier;
    SoldierState& state;
    UnitState& unit;
    const std::uint32_t phase;
    const Mode previousMode;

    AnimId request;
    Mode mode = Mode::Idle;
    std::optional<FixedVec3> destination;
};

} // namespace

void org_DecideOrg0(WorldObject& soldier)
{
    if (!isDecisionDue(soldier, org_Phase(soldier, SoldierKind::Squad)) || soldier.has(ObjectFlag::Airborne))
        return;
    followSquadRoute(soldier);
    AnimId request = RunForward;
    squad_UpdateMember(soldier, request);
    if (soldier.has(ObjectFlag::Climbing))
        climb(soldier);
    soldier.desiredPitch = restingPitch(obj_IndexOf(&soldier));
    org_RequestAnimation(soldier, SoldierKind::Squad, suitSquadSoldier(soldier, request));
}

void org_DecideOrg1(WorldObject& soldier)
{
    const std::uint32_t phase = org_Phase(soldier, SoldierKind::Independent);
    // A flier decides in the air; anyone else waits until he has landed. Decision needs the
    // animation player to ask which animations the model has.
    if (isDecisionDue(soldier, phase) && soldier.animPlayer &&
        (!soldier.has(ObjectFlag::Airborne) || soldier.unit->flags.has(UnitFlag::Flying)))
        Decision(soldier, phase).make();
}
