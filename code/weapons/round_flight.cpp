/*
 * Advances a round by one pump. rounds_Think picks one way for it: detonate, move by its own
 * controller, lie still, or fly along a straight segment. Flight looks for the nearest thing on
 * that segment, passes it to the hit handlers, moves the round, and then lets gravity, drag and
 * wind change the velocity for the next pump. periodicCountdown is the life left in pumps, and a
 * round that enters with less than one is removed.
 */
#include "weapons/round_flight.h"

#include "effects/effect.h"
#include "effects/weather.h"
#include "models/dynamic_lights.h"
#include "weapons/ammodef.h"
#include "weapons/round_hits.h"
#include "weapons/round_impacts.h"
#include "weapons/rounds.h"
#include "world/contacts.h"
#include "world/env_settings.h"
#include "world/game_sound.h"
#include "world/geometry.h"
#include "world/render_link.h"
#include "world/terrain/terrain_query.h"

namespace {

constexpr Fixed kBelowTheWorld = -kFixedOne;
constexpr Fixed kFarBelowTheWorld = fixed_FromUnits(-16000);
constexpr Fixed kLeastSpeedInWater = kFixedOne / 4;
constexpr Fixed kGrenadeGravityInWater = 20;
constexpr Fixed kGroundMargin = kFixedOne / 4;
constexpr Fixed kLeastSlopeHeight = 0x1999;
constexpr Fixed kImpactGap = kFixedOne / 64;
constexpr Fixed kFlyByRange = fixed_FromUnits(40);
constexpr int kFuseEnd = 10;

enum class Struck { Nothing, Water, Ground, Decoration, Item, Character };

// The trace is a copy, because later tests go on writing to the one they share. Its objectIndex
// belongs to the store that "what" names, and means nothing for water or ground.
struct NearestHit {
    Struck what = Struck::Nothing;
    RoundTrace trace;
};

FlightTargets::Sieves sharedSieves;

bool has(const WorldObject& round, AmmoFlag flag)
{
    return round.round.flags.has(flag);
}

// Takes the blocking point less a small margin if that falls within the segment. Otherwise, with
// the end below the terrain, it divides the segment by height: length 8, start at 5, end at 1 and
// ground at 2 give 8 * 3 / 4 = 6. A nearly level segment keeps its full length, as the divisor
// would be tiny.
Fixed groundDistance(const RoundTrace& trace, const FixedVec3& blockedAt)
{
    const Fixed distance = (rounds_CoarseLength(blockedAt - trace.start) << 8) - kGroundMargin;
    if (distance <= trace.length)
        return distance;
    const Fixed ground = terrain_GetHeight(trace.end.x, trace.end.y);
    if (trace.end.z >= ground)
        return distance;
    const Fixed drop = fixed_Abs(trace.end.z - trace.start.z);
    return drop > kLeastSlopeHeight ? fixed_Mul(trace.length, fixed_Div(fixed_Abs(ground - trace.start.z), drop))
                                    : trace.length;
}

NearestHit findNearestHit(const WorldObject& round, RoundTrace trace, const FlightTargets::Sieves& sieves)
{
    trace.hitDistance = trace.length;
    NearestHit nearest{Struck::Nothing, trace};
    // The test passed as an argument has already written its result into trace when this runs.
    // Only a strictly nearer hit replaces the last, so one exactly at the segment's end does not
    // count.
    const auto consider = [&](bool hit, Struck what) {
        if (hit && trace.hitDistance < nearest.trace.hitDistance)
            nearest = {what, trace};
    };
    consider(env_Settings.waterHeight != 0 && rounds_TestWaterCrossing(trace), Struck::Water);
    if (FixedVec3 blockedAt;
        !has(round, AmmoFlag::NoCollide) && !renderlink_Scene().lineOfSight(trace.start, trace.end, &blockedAt)) {
        nearest.what = Struck::Ground;
        nearest.trace.hitDistance = groundDistance(trace, blockedAt);
    }
    consider(rounds_HitModels(obj_Store.decorations.counted(), trace, &sieves.decorations), Struck::Decoration);
    consider(rounds_HitModels(obj_Store.items.counted(), trace, &sieves.items), Struck::Item);
    consider(rounds_HitCharacters(trace, &sieves.characters), Struck::Character);
    return nearest;
}

// Returns where the round gets to.
FixedVec3 travel(WorldObject& round, const RoundTrace& segment, FlightTargets& targets)
{
    const auto [what, trace] = findNearestHit(round, segment, targets.sieves());
    const FixedVec3 point = trace.pointAt(trace.hitDistance - kImpactGap);
    switch (what) {
    case Struck::Nothing: return trace.end;
    case Struck::Water: rounds_HitWater(round, point, trace.direction); break;
    case Struck::Ground: rounds_HitGround(round, point); break;
    case Struck::Decoration: rounds_HitObject(round, point, obj_Store.decorations[trace.objectIndex], trace); break;
    case Struck::Item: rounds_HitObject(round, point, obj_Store.items[trace.objectIndex], trace); break;
    case Struck::Character: rounds_HitCharacter(round, point, obj_Store.characters[trace.objectIndex], trace); break;
    }
    if (what != Struck::Water && what != Struck::Ground)
        targets.forget();
    // Just past the surface, so that the next segment does not start in front of it and strike it
    // again.
    return trace.pointAt(trace.hitDistance + kImpactGap);
}

void drawTrail(WorldObject& round, int effect)
{
    if (round.attachedEffect || round.periodicCountdown == 0)
        ptcl_UpdateObjectEffect(round);
    else
        round.attachedEffect = ptcl_SpawnEffectAt(&round, &round.velocity, round.pose.position, effect);
}

// Each axis is checked on its own, and either end will do: a start 30 units off on x and an end 10
// off on y pass together. Height is ignored, and the wide type keeps the differences from
// overflowing.
bool passesListener(const FixedVec3& from, const FixedVec3& to)
{
    const auto near = [&](Fixed FixedVec3::*axis) {
        const std::int64_t ear = audio_Listener.pose.position.*axis;
        return std::abs(from.*axis - ear) < kFlyByRange || std::abs(to.*axis - ear) < kFlyByRange;
    };
    return near(&FixedVec3::x) && near(&FixedVec3::y);
}

void fallAndSlow(WorldObject& round)
{
    const bool sinking = has(round, AmmoFlag::TGrenade) && round.pose.position.z <= env_Settings.waterHeight;
    if (!has(round, AmmoFlag::NoGravity))
        round.velocity.z -= sinking ? kGrenadeGravityInWater : kGravity;
    rounds_StepVelocity(round);
}

void fly(WorldObject& round, const AmmoDef& ammunition, FlightTargets& targets)
{
    FixedVec3& position = round.pose.position;
    if (position.z < kBelowTheWorld && !has(round, AmmoFlag::NoCollide))
        return rounds_Remove(round);

    const Fixed speed = geo_Length(round.velocity);
    if (position.z < env_Settings.waterHeight && speed < kLeastSpeedInWater) {
        // With the count at zero here and lowered again below, the next rounds_Think removes the
        // round.
        round.periodicCountdown = 0;
        round.itemIndex = 0;
    }
    // rounds_MakeTrace divides by the speed, so a resting round must not reach it; gravity gives
    // it a velocity for the next pump.
    if (speed == 0) {
        round.velocity.z -= kGravity;
        --round.periodicCountdown;
        return;
    }

    const RoundTrace segment =
        rounds_MakeTrace(position, round.velocity, speed, has(round, AmmoFlag::Shrapnel) ? nullptr : round.owner);
    if (segment.end.z < kFarBelowTheWorld)
        return rounds_Remove(round);
    const FixedVec3 reached = travel(round, segment, targets);

    if (ammunition.moveEffect != 0)
        drawTrail(round, ammunition.moveEffect);
    if (!ammunition.flags.has({AmmoFlag::FGrenade, AmmoFlag::TGrenade}) && passesListener(segment.start, reached))
        rounds_PlayFlyBy(segment, round);
    // Replaces any position that a hit handler has set.
    position = reached;
    if (!obj_IsWorkingThink(round.think))
        fallAndSlow(round);
    --round.periodicCountdown;
    dynlight_Move(round.lightHandle, position);
}

void detonate(WorldObject& round, const AmmoDef& ammunition)
{
    if (ammunition.killZone != KillZone::None) {
        rounds_QueueBlastOf(round, nullptr);
        ammodef_GetSurfaceEffect(ammunition, SurfaceClass::Object, {round.pose.position});
    }
    rounds_Remove(round);
}

// Its controller thus runs twice a pump.
void moveByItself(WorldObject& round)
{
    if (obj_IsWorkingThink(round.think)) {
        round.think(round);
        obj_UpdateIndoorState(round);
    }
    if (--round.periodicCountdown == 0)
        rounds_Remove(round);
}

void lieStill(WorldObject& round, const AmmoDef& ammunition)
{
    // Other rounds just run out their time here. A TGrenade goes off when the count reaches 10:
    // from 11 it drops to 10, which is no longer above kFuseEnd.
    if (--round.periodicCountdown > kFuseEnd || !ammunition.flags.has(AmmoFlag::TGrenade))
        return;
    ammodef_GetSurfaceEffect(ammunition, SurfaceClass::Dirt, {round.pose.position});
    obj_UpdateIndoorState(round);
    rounds_Remove(round);
}

} // namespace

const FlightTargets::Sieves& FlightTargets::sieves()
{
    if (!current) {
        sharedSieves.decorations.build(obj_Store.decorations.counted());
        sharedSieves.items.build(obj_Store.items.counted());
        sharedSieves.characters.build(obj_Store.characters.counted());
        current = true;
    }
    return sharedSieves;
}

void rounds_Think(WorldObject& round, FlightTargets& targets)
{
    const int ammoIndex = round.round.ammoIndex;
    if (ammoIndex < 0 || ammoIndex >= ammodef_Count() || round.periodicCountdown < 1)
        return rounds_Remove(round);
    const AmmoDef& ammunition = *ammodef_Get(ammoIndex);
    // Runs before the flags are read, so that a DetonateNow set by the controller takes effect in
    // this same pump.
    if (obj_IsWorkingThink(round.think))
        round.think(round);

    if (has(round, AmmoFlag::DetonateNow))
        detonate(round, ammunition);
    else if (ammunition.flags.has(AmmoFlag::UseOwnMove))
        moveByItself(round);
    else if (has(round, AmmoFlag::Ignore))
        lieStill(round, ammunition);
    else
        fly(round, ammunition, targets);
}

// Drag acts on the velocity with the wind added, and the wind is then taken off again. Velocity
// 10, wind 2 and drag 0.5 give 12 * 0.5 - 2 = 4, and repeated steps settle at -2. At or below the
// water's height there is no wind, and without ammunition the velocity stays as it is.
void rounds_StepVelocity(WorldObject& round)
{
    const AmmoDef* ammunition = ammodef_Get(round.round.ammoIndex);
    const FixedVec3 wind = round.pose.position.z > env_Settings.waterHeight ? weather_State.wind : FixedVec3{};
    round.velocity = geo_Scaled(round.velocity + wind, ammunition ? ammunition->drag : kFixedOne) - wind;
}

// The length in steps of 256 raw units, hence the shift by 8 in groundDistance. Doubles hold
// squares that would overflow a Fixed.
int rounds_CoarseLength(const FixedVec3& v)
{
    const double square = double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z;
    return math_FloatToInt(std::sqrt(std::floor(square / kFixedOne)) + 0.5);
}
