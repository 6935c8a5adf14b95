/*
 * Moves penguins along their routes on land and through water. The periodic hook on the host picks
 * a heading from the route and steps a cycle of states: Walking, Entering, Swimming, Leaving,
 * Landing and back to Walking. The think function runs the movement that belongs to the current
 * state, then aims, drifts and rolls the body. The two halves meet in the pose and the creature
 * state: the hook sets the state and the jump speed, and later reads the height, vertical speed
 * and pitch that the movement has reached to decide when the next state begins.
 */
#include "world/creatures.h"

#include "core/base/random.h"
#include "world/destruction.h"
#include "world/env_settings.h"
#include "world/game_sound.h"
#include "world/geometry.h"
#include "world/net_link.h"
#include "world/route_followers.h"
#include "world/session.h"
#include "world/steering.h"
#include "world/terrain/terrain_query.h"
#include "world/unit_state.h"

namespace {

constexpr int kPenguinInterval = 8;
constexpr Fixed kWalkingSpeed = kFixedHalf;
constexpr Fixed kSwimmingSpeed = fixed_FromFloat(2.25);
constexpr Fixed kLeapingSpeed = fixed_FromUnits(3);
constexpr Fixed kDiveJump = 4096;
constexpr Fixed kShoreJump = 7168;
constexpr Fixed kStandingHeight = kFixedOne / 16;
constexpr Fixed kSlidingHeight = kFixedOne / 8;
constexpr Fixed kSwimmingDepth = kFixedOne / 16;
constexpr Fixed kLeastWaterDepth = kFixedOne / 4;
constexpr Fixed kPlayDistance = fixed_FromUnits(6);
constexpr int kPlayChance = 8;               // One decision of so many.
constexpr Angle kPlayfulSwerve = 0x10000000; // 22.5 degrees either way.

// Angles are signed and a full turn is 2^32, so these pitches are negative: -78.75, -45 and
// -84.375 degrees. Landing relies on the sign, as it lasts while the pitch is below zero.
constexpr Angle kSwimmingPitch = Angle(0xC8000000);
constexpr Angle kLeapingPitch = Angle(0xE0000000);
constexpr Angle kSlidingPitch = Angle(0xC4000000);
constexpr Angle kDiveRate = 0x2000000;
constexpr Angle kGetUpRate = 0xC000000;
constexpr Angle kKeelOverRate = 0x3000000;

// How far ahead a penguin looks for ground or water: 3/2 of a pump's travel swimming, two pumps' otherwise.
constexpr Fixed kSwimmingLookAhead = 3;
constexpr Fixed kSwimmingLookAheadDivisor = 2;
constexpr Fixed kLookAheadPumps = 2;

// How fast the flippers, feet and head swing, per pump, walking and swimming.
constexpr Fixed kWalkingFlipperBeat = fixed_FromUnits(4);
constexpr Fixed kLeastWalkingPace = kFixedOne / 4;
constexpr Fixed kWalkingStepsPerSpeed = 16;
constexpr Fixed kWalkingHeadBob = fixed_FromUnits(6);
constexpr Fixed kSwimmingFlipperBeatPerSpeed = 4;
constexpr Fixed kSwimmingKickPerSpeed = 8;
constexpr Fixed kIdleSwimmingBeat = fixed_FromUnits(4);

// Indices into the creature's phases.
enum Phase { kFlippers, kFeet, kHead };

Fixed groundAt(const FixedVec3& point)
{
    return terrain_GetHeight(point.x, point.y);
}

void die(WorldObject& penguin)
{
    obj_MarkDestroyed(penguin, kDestroyed);
    sound_PlayAt(sound_FindSet("PENGUIN_DEATH"), penguin.pose.position, &penguin);
    penguin.speed = 0;
}

void followRoute(WorldObject& penguin)
{
    const std::optional<RouteGoal> goal = route_Advance(penguin);
    penguin.wantedSpeed = goal ? kWalkingSpeed : 0;
    if (!goal)
        return;
    // Without a goal the penguin keeps its last desired heading.
    penguin.desiredHeading = goal->heading;
    const bool playful = penguin.creature.waterState == PenguinState::Swimming && goal->distance > kPlayDistance;
    // The random part runs from 0 to 0x1FFFC000, so taking off 0x10000000 centres it on the
    // route's heading. The next decision sets the heading afresh, so a swerve does not build up.
    if (playful && math_Rand() % kPlayChance == 0)
        penguin.desiredHeading += (Angle(math_Rand() & 0x7FFF) << 14) - kPlayfulSwerve;
}

void enter(WorldObject& penguin, PenguinState state)
{
    penguin.creature.waterState = state;
    penguin.flags.set(ObjectFlag::StateChanged);
}

void jump(WorldObject& penguin, PenguinState state, Fixed speed)
{
    enter(penguin, state);
    penguin.creature.verticalSpeed = speed;
}

void splash(const WorldObject& penguin)
{
    netlink_Server().effectAtPoint(penguin.pose.position, ptcl_StockEffects["Effect_BigSplash"],
                                   sound_FindSet("PENGUIN_SPLASH"));
}

void stepWaterState(WorldObject& penguin)
{
    const PenguinState state = penguin.creature.waterState;
    const FixedVec3& position = penguin.pose.position;
    const Fixed water = env_Settings.waterHeight;
    // The multiplication has to come first, since 3 / 2 in whole numbers is 1. At full swimming
    // speed this looks 2.25 * 3 / 2 = 3.375 units ahead, at walking speed 0.5 * 2 = 1 unit.
    const Fixed lookAhead = state == PenguinState::Swimming
                                ? penguin.speed * kSwimmingLookAhead / kSwimmingLookAheadDivisor
                                : penguin.speed * kLookAheadPumps;
    const Fixed groundAhead = groundAt(position + geo_Along(penguin.pose.heading, lookAhead));

    switch (state) {
    case PenguinState::Entering:
        // The water must be deep enough here and the body far enough under. Until both hold, the
        // penguin stays in this state and dive carries it onwards.
        if (groundAt(position) < water - kLeastWaterDepth && position.z <= water - kSwimmingDepth) {
            enter(penguin, PenguinState::Swimming);
            splash(penguin);
            penguin.pose.pitch = kSwimmingPitch;
        }
        break;
    case PenguinState::Swimming:
        if (groundAhead > water) {
            jump(penguin, PenguinState::Leaving, kShoreJump);
            splash(penguin);
        }
        break;
    case PenguinState::Leaving:
        // A leap cannot end while the penguin is still rising, even if it is close to the ground.
        if (penguin.creature.verticalSpeed < 1 && position.z <= groundAt(position) + kStandingHeight) {
            enter(penguin, PenguinState::Landing);
            penguin.pose.pitch = kSlidingPitch;
        }
        break;
    case PenguinState::Landing:
        // The slide is over once slide() has brought the pitch up to zero. The penguin then goes
        // straight on to the walking test, so it can dive again in the same decision if water lies
        // ahead.
        if (penguin.pose.pitch < 0)
            break;
        enter(penguin, PenguinState::Walking);
        [[fallthrough]];
    case PenguinState::Walking:
        if (groundAhead < water)
            jump(penguin, PenguinState::Entering, kDiveJump);
        break;
    }
}

void paceToward(WorldObject& penguin, Fixed speed)
{
    penguin.speed = steer_Approach(penguin.speed, speed, steer_Acceleration(penguin));
}

void flyOn(WorldObject& penguin, Fixed speed)
{
    // The speed is set at once, not approached as in paceToward. The height moves by the present
    // vertical speed before gravity lowers it for the next call.
    penguin.speed = speed;
    penguin.pose.position.z += penguin.creature.verticalSpeed;
    penguin.creature.verticalSpeed -= kGravity;
}

void walk(WorldObject& penguin)
{
    paceToward(penguin, kWalkingSpeed);
    steer_Turn(penguin, steer_TurnRate(penguin) << 16);
    penguin.pose.position.z = groundAt(penguin.pose.position) + kStandingHeight;
    penguin.pose.pitch = 0;
    auto& phases = penguin.creature.phases;
    phases[kFlippers] += kWalkingFlipperBeat;
    // The added quarter keeps the feet moving at a standstill: (0 + 0.25) * 16 = 4 units a pump,
    // against (0.5 + 0.25) * 16 = 12 at walking speed.
    phases[kFeet] += (penguin.speed + kLeastWalkingPace) * kWalkingStepsPerSpeed;
    phases[kHead] += kWalkingHeadBob;
}

void dive(WorldObject& penguin)
{
    flyOn(penguin, kSwimmingSpeed);
    // Stops the sinking at swimming depth, so that a penguin over shallow ground goes forward
    // level until stepWaterState finds deep enough water.
    if (penguin.pose.position.z <= env_Settings.waterHeight - kSwimmingDepth)
        penguin.creature.verticalSpeed = 0;
    penguin.pose.pitch -= kDiveRate;
}

void swim(WorldObject& penguin)
{
    paceToward(penguin, kSwimmingSpeed);
    steer_Turn(penguin, steer_TurnRate(penguin) << 16);
    penguin.pose.pitch = kSwimmingPitch;
    auto& phases = penguin.creature.phases;
    // At 2.25 units of speed the flippers advance 2.25 * 4 + 4 = 13 and the feet 2.25 * 8 + 4 =
    // 22. The fixed part keeps both beating when the penguin is still.
    phases[kFlippers] += penguin.speed * kSwimmingFlipperBeatPerSpeed + kIdleSwimmingBeat;
    phases[kFeet] += penguin.speed * kSwimmingKickPerSpeed + kIdleSwimmingBeat;
    phases[kHead] = 0;
}

void leap(WorldObject& penguin)
{
    flyOn(penguin, kLeapingSpeed);
    // Where the shore rises to meet the leap, the penguin is held on the ground and its fall
    // cancelled. A vertical speed of 0 also lets stepWaterState end the leap.
    if (const Fixed ground = groundAt(penguin.pose.position); penguin.pose.position.z <= ground) {
        penguin.pose.position.z = ground;
        penguin.creature.verticalSpeed = std::max(penguin.creature.verticalSpeed, 0);
    }
    penguin.pose.pitch = kLeapingPitch;
}

void slide(WorldObject& penguin)
{
    paceToward(penguin, kWalkingSpeed);
    penguin.pose.position.z = groundAt(penguin.pose.position) + kSlidingHeight;
    // The penguin gets up only after it has slowed to walking speed. From -0x3C000000, steps of
    // 0xC000000 bring it upright in five calls; the limit below catches a start that is not a
    // whole number of steps away.
    if (penguin.speed <= kWalkingSpeed && penguin.pose.pitch < 0)
        penguin.pose.pitch += kGetUpRate;
    penguin.pose.pitch = std::min(penguin.pose.pitch, 0);
}

// A triangle wave that follows the feet.
Angle waddle(Fixed feetPhase)
{
    // The wave repeats every 0x2000000 of feet phase and swings 0x4000000, or 5.625 degrees, each
    // way. A feet phase of 0 gives 0x1C00000 here, and so (0x1800000 - 0x1C00000) * -8 =
    // 0x2000000, half the full swing.
    const int phase = (feetPhase - 0x400000) & 0x1FF0000;
    return phase > 0x1000000 ? (0x1800000 - phase) * -8 : (0x800000 - phase) * 8;
}

} // namespace

void objtype_PengPeriodic(WorldObject& penguin, HookReason reason)
{
    // The long interval is set first so that the early returns keep it; only a penguin on the host
    // that is not yet dead shortens it.
    penguin.periodicCountdown = kDeadInterval;
    if (penguin.has(ObjectFlag::Dead))
        return;
    if (!net_Session.hosting) {
        // Other machines do not judge health themselves: they wait for the host's word before the
        // penguin dies.
        if (reason == HookReason::KilledByHost)
            die(penguin);
        return;
    }
    penguin.periodicCountdown = kPenguinInterval;
    if (penguin.health < 1) {
        die(penguin);
        penguin.flags.set(ObjectFlag::StateChanged);
        return;
    }
    followRoute(penguin);
    stepWaterState(penguin);
    if (penguin.unit)
        penguin.unit->elapsed[0] += kPenguinInterval;
}

void objctl_PengThink(WorldObject& penguin)
{
    if (penguin.has(ObjectFlag::Dead)) {
        penguin.creature.phases = {};
        // Rolls over from whatever lean the waddle left, and stops at a quarter turn.
        penguin.pose.roll = std::min(penguin.pose.roll + kKeelOverRate, kQuarterTurn);
    } else {
        switch (penguin.creature.waterState) {
        case PenguinState::Walking: walk(penguin); break;
        case PenguinState::Entering: dive(penguin); break;
        case PenguinState::Swimming: swim(penguin); break;
        case PenguinState::Leaving: leap(penguin); break;
        case PenguinState::Landing: slide(penguin); break;
        }
        // The state's own movement has to run first, since it settles the speed used here. Only
        // walking and swimming advance the feet, so the roll below holds still in the other
        // states.
        steer_AimVelocity(penguin);
        steer_Drift(penguin);
        penguin.pose.roll = waddle(penguin.creature.phases[kFeet]);
    }
    obj_RefreshStaticMatrix(penguin);
}
