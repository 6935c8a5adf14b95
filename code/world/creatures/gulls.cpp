#include "world/creatures.h"

#include "core/base/random.h"
#include "world/destruction.h"
#include "world/game_sound.h"
#include "world/geometry.h"
#include "world/session.h"
#include "world/steering.h"
#include "world/terrain/terrain_query.h"

namespace {

constexpr int kFlockInterval = 16;
constexpr Fixed kCruisingHeight = fixed_FromUnits(64);
constexpr Fixed kCruisingSpeed = fixed_FromUnits(3);
constexpr Fixed kTopSpeed = fixed_FromUnits(6);
constexpr Fixed kLoiteringSpeed = fixed_FromFloat(0.375);
constexpr Fixed kInPlaceDistance = fixed_FromUnits(3);
constexpr Fixed kOvershotDistance = fixed_FromUnits(6);
constexpr Angle kCirclingStep = 0x1000000;
constexpr int kCallChance = 16; // One decision of so many.
constexpr Angle kLeaderTurnRate = 0x80000;
constexpr Angle kFollowerTurnRate = 0x800000;

constexpr Angle kWingStroke = 0x18000000;
constexpr Angle kQuickWingStep = 0x3000000;
constexpr Angle kSlowWingStep = 0x2000000;
constexpr Angle kPlummetingWings = 0x30000000;
constexpr Fixed kBodyHeight = kFixedOne / 16;
constexpr Fixed kThudSpeed = kFixedOne / 16;
constexpr Fixed kThudBounce = 8; // A landing gull bounces back at an eighth of its fall,
constexpr Fixed kThudSkid = 4;   // and slides on at a quarter of its speed.
// A follower out of place flies at four times its distance from its place, up to top speed; one that has got
// ahead halves its speed while its place is nearer than four times that speed.
constexpr Fixed kCatchUpFactor = 4;
constexpr Fixed kDropBackFactor = 4;
constexpr Fixed kFollowerSlack = 64; // In place, a follower flies a 64th slower than its leader.
constexpr Fixed kClimbShare = 512;   // A gull climbs or sinks by this fraction of its speed a pump.

void cry(const WorldObject& gull, std::string_view sound)
{
    sound_PlayAt(sound_FindSet(sound), gull.pose.position, &gull);
}

// Finds the gull's place in its flock, and gives the leader.
const WorldObject& takePlace(WorldObject& gull)
{
    const WorldObject* leader = nullptr;
    int place = 0;
    for (const WorldObject& other : obj_Store.items) {
        if (&other == &gull)
            break;
        if (other.item != gull.item || other.group != gull.group || other.has(ObjectFlag::Dead))
            continue;
        if (place++ == 0)
            leader = &other;
    }
    gull.creature.flockPlace = place;
    return leader ? *leader : gull;
}

void lead(WorldObject& gull)
{
    gull.desiredHeading += kCirclingStep;
    gull.wantedSpeed = kCruisingSpeed;
    gull.creature.bandBottom = kCruisingHeight;
    if (math_Rand() % kCallChance == 0)
        cry(gull, "GULL_CALL");
}

// On one arm of the V, where it will be at the next decision.
FixedVec3 formationPoint(const WorldObject& leader, int place)
{
    const Fixed vx = leader.velocity.x, vy = leader.velocity.y;
    const FixedVec3 arm = place % 2 == 0 ? FixedVec3{vy - vx, -(vx + vy), 0} : FixedVec3{-(vx + vy), vx - vy, 0};
    const int spread = kPumpsPerSpeedUnit * ((place + 1) / 2);
    return leader.pose.position + FixedVec3{vx * kFlockInterval + arm.x * spread, vy * kFlockInterval + arm.y * spread};
}

// A gull that has got ahead of its place glides and lets the flock catch up, rather than turning about.
void dropBack(WorldObject& gull, const WorldObject& leader, Fixed distance)
{
    gull.creature.turning = true;
    for (int i = 0; i < 2 && distance < kDropBackFactor * gull.wantedSpeed; ++i) {
        gull.wantedSpeed /= 2;
        gull.desiredHeading = leader.pose.heading;
    }
    if (distance < kOvershotDistance) {
        gull.wantedSpeed = kLoiteringSpeed;
        gull.desiredHeading = leader.pose.heading;
    }
}

void follow(WorldObject& gull, const WorldObject& leader)
{
    gull.creature.bandBottom = leader.creature.bandBottom;
    const FixedVec3 point = formationPoint(leader, gull.creature.flockPlace);
    const Fixed distance = math_ApproxDistPoints(gull.pose.position, point);
    if (distance <= kInPlaceDistance) {
        gull.desiredHeading = leader.pose.heading;
        gull.wantedSpeed = leader.speed - leader.speed / kFollowerSlack;
        return;
    }
    gull.wantedSpeed = kCatchUpFactor * std::min(distance, kTopSpeed / kCatchUpFactor);
    gull.desiredHeading = geo_Bearing(gull.pose.position, point);
    if (geo_AngleSize(gull.desiredHeading - gull.pose.heading) > kQuarterTurn)
        dropBack(gull, leader, distance);
}

void fall(WorldObject& gull)
{
    CreatureState& state = gull.creature;
    FixedVec3& position = gull.pose.position;
    const Fixed floor = terrain_GetHeight(position.x, position.y) + kBodyHeight;
    if (position.z >= floor) {
        position.z += state.verticalSpeed;
        state.verticalSpeed -= kGravity;
        steer_Drift(gull);
    }
    if (position.z <= floor) {
        position.z = floor;
        if (state.verticalSpeed < -kThudSpeed)
            cry(gull, "GULL_THUD");
        state.verticalSpeed /= -kThudBounce;
        gull.velocity = {gull.velocity.x / kThudSkid, gull.velocity.y / kThudSkid, 0};
    }
    const Angle wings = state.verticalSpeed > -2 * kGravity ? 0 : kPlummetingWings;
    state.wingAngle = steer_Approach(state.wingAngle, wings, kSlowWingStep);
}

void fly(WorldObject& gull)
{
    const CreatureState& state = gull.creature;
    const bool leads = state.flockPlace == 0;
    Fixed& height = gull.pose.position.z;
    const Fixed climb = gull.speed / kClimbShare;
    gull.pose.position += gull.velocity;
    if (height < state.bandBottom)
        height += climb;
    else if (height > state.bandBottom + gull.speed)
        height -= climb;
    steer_Turn(gull, leads ? kLeaderTurnRate : kFollowerTurnRate);
    if (leads && height < state.bandBottom)
        height += climb;
}

void beatWings(WorldObject& gull)
{
    CreatureState& state = gull.creature;
    const Angle step = gull.speed < kCruisingSpeed ? kQuickWingStep : kSlowWingStep;
    if (state.turning) {
        state.wingAngle = steer_Approach(state.wingAngle, 0, step);
        return;
    }
    state.wingAngle += state.wingsFalling ? -step : step;
    if (fixed_Abs(state.wingAngle) > kWingStroke)
        state.wingsFalling = state.wingAngle > 0;
}

} // namespace

void objtype_SgulPeriodic(WorldObject& gull, HookReason)
{
    gull.periodicCountdown = kDeadInterval;
    if (!net_Session.hosting)
        return;
    gull.flags.set(ObjectFlag::StateChanged);
    if (gull.has(ObjectFlag::Dead))
        return;
    gull.periodicCountdown = kFlockInterval;
    if (gull.health < 1) {
        obj_MarkDestroyed(gull, kDestroyed);
        gull.speed = gull.wantedSpeed = 0;
        cry(gull, "GULL_DEATH");
        return;
    }

    gull.creature.turning = false;
    if (const WorldObject& leader = takePlace(gull); &leader == &gull)
        lead(gull);
    else
        follow(gull, leader);
    gull.speed = steer_Approach(gull.speed, gull.wantedSpeed, kFixedHalf);
    steer_AimVelocity(gull);
}

void objctl_SgulThink(WorldObject& gull)
{
    if (gull.has(ObjectFlag::Dead)) {
        fall(gull);
    } else {
        fly(gull);
        beatWings(gull);
    }
    obj_RefreshStaticMatrix(gull);
}
