/*
 * Runs a hunting fish in two layers. On the host, the periodic hook decides: it takes or drops
 * prey, heads for it or along a route, and leaves the result in desiredHeading, wantedSpeed, burst
 * and depthPush. The think hook turns those fields into motion, so each choice stays in force
 * until the next decision. A fish out of health is marked dead by the periodic hook; from then on
 * the same depth control floats it to the surface while the think hook rolls it over.
 */
#include "world/creatures.h"

#include "core/base/random.h"
#include "world/destruction.h"
#include "world/env_settings.h"
#include "world/game_sound.h"
#include "world/geometry.h"
#include "world/line_of_sight.h"
#include "world/net_link.h"
#include "world/route_followers.h"
#include "world/segment_collision.h"
#include "world/session.h"
#include "world/sim_link.h"
#include "world/steering.h"
#include "world/target_scoring.h"
#include "world/terrain/terrain_query.h"
#include "world/unit_state.h"

namespace {

constexpr int kFishInterval = 8;
constexpr int kFloatingInterval = 16;
constexpr int kLookInterval = 372;
constexpr int kPauseAfterWound = 256;
constexpr int kLeastAttackDelay = 32;
constexpr int kAttackDelaySpread = 64; // A power of two.
constexpr int kWoundChance = 8;        // Bites of so many.
constexpr int kTailFlickChance = 32;   // Decisions of so many.

constexpr Fixed kCruisingDepth = kFixedHalf;
constexpr Fixed kDepthBand = kFixedOne / 4;
constexpr Fixed kFloatingBand = kFixedOne / 256;
constexpr Fixed kDepthPush = 64;
constexpr Fixed kTopVerticalSpeed = 256;

constexpr Angle kCirclingOffset = 0x11000000;
constexpr Fixed kRushDistance = fixed_FromUnits(4);
constexpr Fixed kBiteDistance = fixed_FromFloat(0.75);
constexpr Fixed kRecoilSpeed = fixed_FromUnits(-4);

constexpr int kTailFlick = 256;
constexpr int kSlowlyFadingBurst = 225;
constexpr int kRushBurst = 112;
constexpr int kRushStep = 32;
constexpr int kChaseBurst = 97;
constexpr Fixed kSpeedPerBurst = 4096;
constexpr int kSlowBurstFade = 2; // A strong burst fades by so much a pump, a weak one faster.
constexpr int kFastBurstFade = 8;
constexpr int kHuntingTurnFactor = 4; // A hunting fish turns so many times faster.
constexpr Fixed kTailBeatPerSpeed = 4;
constexpr Fixed kIdleTailBeat = fixed_FromUnits(2);
constexpr Fixed kSlowDepthDivisor = 8; // A fish that keeps its depth slowly pushes an eighth as hard.

constexpr Angle kKeelOverRate = 0x1000000;
constexpr Fixed kTailCycleMask = 0x1FF0000;
constexpr Fixed kTailSettleStep = 0x100000;

bool isOnCourse(const WorldObject& fish)
{
    return geo_AngleSize(fish.desiredHeading - fish.pose.heading) < kQuarterTurn;
}

void choosePrey(WorldObject& fish, UnitState& unit)
{
    // This comes before the blindness test, so a blind fish also gives up prey that has left the
    // water; blindness only stops a new choice.
    if (unit.target && !unit.target->has(ObjectFlag::InWater))
        unit.target = nullptr;
    if (unit.target || unit.flags.has(UnitFlag::Blind))
        return;
    const auto [prey, score] = prnh_FindPrey(fish);
    // The score is matched against a random number, so good prey is taken sooner and poor prey may
    // be passed over for several decisions.
    if (!prey || score <= math_Rand())
        return;
    obj_MarkSeen(fish, *prey);
    unit.target = prey;
    unit.targetPosition = prey->pose.position;
    // The mask yields 0 to 63, so the delay is 32 to 95. At 8 off for each attack decision, a
    // delay of 32 allows the first bite at the fifth.
    fish.creature.attackTimer = kLeastAttackDelay + (math_Rand() & (kAttackDelaySpread - 1));
}

void cruise(WorldObject& fish)
{
    const std::optional<RouteGoal> goal = route_Advance(fish);
    // With no goal the fish keeps its last heading and asks for no speed of its own.
    fish.wantedSpeed = goal ? kFixedOne : 0;
    if (goal) {
        fish.desiredHeading = goal->heading;
        if (math_Rand() % kTailFlickChance == 0)
            fish.creature.burst = kTailFlick;
    }
    // With these values the fish is pushed down above a quarter unit below the surface, and up
    // below half a unit.
    obj_KeepDepth(fish, env_Settings.waterHeight - kCruisingDepth, kDepthBand, DepthRate::Slow);
}

void watchPrey(const WorldObject& fish, UnitState& unit)
{
    const WorldObject& prey = *unit.target;
    // The count also runs while cruising, so new prey may be looked for at once. After a reset,
    // steps of 8 first pass 372 at 376, which is 47 decisions later.
    if (unit.elapsed[0] > kLookInterval) {
        unit.elapsed[0] = 0;
        const bool seen = collide_SegmentObject(fish, prnh_EyePoint(fish), prey, prey.pose.position) >= kSightClear;
        unit.flags.set(UnitFlag::TargetSeen, seen);
        if (seen)
            obj_MarkSeen(fish, prey);
    }
    if (!unit.flags.has(UnitFlag::TargetSeen))
        return;
    // Reached only while the last look succeeded; otherwise the fish goes on hunting the place
    // where it last saw the prey.
    unit.targetPosition = prey.pose.position;
    if (prey.has(ObjectFlag::Dead))
        unit.flags.set(UnitFlag::TargetDead);
}

// Most bites only draw blood.
void bite(WorldObject& fish, const FixedVec3& prey)
{
    const FixedVec3 mouth = fish.pose.position + geo_Scaled(prey - fish.pose.position, kFixedHalf);
    netlink_Server().effectAtPoint(mouth, ptcl_StockEffects["Effect_BullVFlesh"], sound_FindSet("PIRANHA_BITE"));
    // Only a bite that wounds resets the timer. After the others it stays below 1, so the fish may
    // bite again at its next decision in reach.
    if (math_Rand() % kWoundChance == 0) {
        simlink_Sim().queueBlast(KillZone::Bite, mouth, &fish);
        fish.creature.attackTimer = kPauseAfterWound;
    }
}

void prnh_Attack(WorldObject& fish, UnitState& unit)
{
    watchPrey(fish, unit);
    const FixedVec3& prey = unit.targetPosition;
    const Fixed distance = math_ApproxDistPoints(fish.pose.position, prey);
    const Angle offset = unit.flags.has(UnitFlag::CirclesLeft) ? kCirclingOffset : -kCirclingOffset;
    fish.desiredHeading = geo_Bearing(fish.pose.position, prey) + offset;

    CreatureState& state = fish.creature;
    // From 0 the burst grows 32, 64, 96, 128 over four decisions. Above 112 nothing is added until
    // swim has let it fade.
    if (distance <= kRushDistance && isOnCourse(fish) && state.burst < kRushBurst)
        state.burst += kRushStep;
    if (distance <= kBiteDistance) {
        if (state.attackTimer < 1)
            bite(fish, prey);
        // The fish is thrown back whenever it is this close, whether or not it could bite, and
        // swim then brings it up to speed again.
        fish.speed = kRecoilSpeed;
        fish.flags.set(ObjectFlag::StateChanged);
    }
    obj_KeepDepth(fish, std::min(prey.z, env_Settings.waterHeight - kCruisingDepth), kDepthBand, DepthRate::Full);
    state.attackTimer -= kFishInterval;
}

void floatBellyUp(WorldObject& fish)
{
    fish.pose.roll = std::min(fish.pose.roll + kKeelOverRate, kQuarterTurn);
    Fixed& tail = fish.creature.tailPhase;
    // The mask drops the fraction and whole cycles. The largest value left, 0x1FF0000, comes to
    // rest at 0xF0000 after 31 steps.
    tail &= kTailCycleMask;
    if (tail > kTailSettleStep)
        tail -= kTailSettleStep;
}

void swim(WorldObject& fish)
{
    CreatureState& state = fish.creature;
    const bool hunting = fish.unit && fish.unit->target;
    // A hunter on course stops fading below 97 and so keeps its pace. Otherwise a tail flick of
    // 256 loses 2 a pump down to 224, then 8 a pump, and is gone after 44.
    if (state.burst >= (hunting && isOnCourse(fish) ? kChaseBurst : 1))
        state.burst -= state.burst >= kSlowlyFadingBurst ? kSlowBurstFade : kFastBurstFade;

    // An attack never sets wantedSpeed, so the value from the last cruise still counts here.
    fish.speed = steer_Approach(fish.speed, fish.wantedSpeed + state.burst * kSpeedPerBurst, steer_Acceleration(fish));
    steer_AimVelocity(fish);
    steer_Drift(fish);
    steer_Turn(fish, steer_TurnRate(fish) * (hunting ? kHuntingTurnFactor : 1) << 16);
    state.tailPhase += fish.speed * kTailBeatPerSpeed + kIdleTailBeat;
}

} // namespace

void obj_KeepDepth(WorldObject& fish, Fixed lowest, Fixed band, DepthRate rate)
{
    CreatureState& state = fish.creature;
    const FixedVec3& position = fish.pose.position;
    state.groundClearance = position.z - terrain_GetHeight(position.x, position.y);
    // The speed limit is tested only here, while the push is added at every think, so
    // verticalSpeed can overshoot it between calls. Inside the band, or at the limit, half a push
    // works against the motion.
    if (position.z > lowest + band && state.verticalSpeed > -kTopVerticalSpeed)
        state.depthPush = -kDepthPush;
    else if (position.z < lowest && state.verticalSpeed < kTopVerticalSpeed)
        state.depthPush = kDepthPush;
    else
        state.depthPush = state.verticalSpeed > 0 ? -kDepthPush / 2 : state.verticalSpeed < 0 ? kDepthPush / 2 : 0;
    if (rate == DepthRate::Slow)
        state.depthPush /= kSlowDepthDivisor;
}

void objtype_PrnhPeriodic(WorldObject& fish, HookReason)
{
    fish.periodicCountdown = net_Session.hosting ? kFishInterval : kDeadInterval;
    if (!net_Session.hosting)
        return;
    if (fish.has(ObjectFlag::Dead)) {
        obj_KeepDepth(fish, env_Settings.waterHeight - kFloatingBand, kFloatingBand, DepthRate::Slow);
        fish.flags.set(ObjectFlag::StateChanged);
        fish.periodicCountdown = kFloatingInterval;
        return;
    }
    if (fish.health < 1) {
        // Both flags of kDestroyed are set together, so the next call takes the branch for dead
        // fish above.
        obj_MarkDestroyed(fish, kDestroyed | ObjectFlag::StateChanged);
        fish.speed = 0;
        return;
    }

    UnitState* unit = fish.unit;
    if (unit)
        choosePrey(fish, *unit);
    if (unit && unit->target)
        prnh_Attack(fish, *unit);
    else
        cruise(fish);
    if (unit)
        unit->elapsed[0] += kFishInterval;
}

void objctl_PrnhThink(WorldObject& fish)
{
    CreatureState& state = fish.creature;
    fish.pose.position.z += state.verticalSpeed;
    state.verticalSpeed += state.depthPush;
    // The nose follows the vertical speed: 256 upward gives a pitch of -0x4000000, and a level
    // course gives 0.
    fish.pose.pitch = -state.verticalSpeed << 18;
    if (fish.has(ObjectFlag::Dead))
        floatBellyUp(fish);
    else
        swim(fish);
    obj_RefreshStaticMatrix(fish);
}
