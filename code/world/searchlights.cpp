/*
 * Sweeps searchlights about a rest direction and turns them on targets they find. The periodic
 * hook makes the decisions on the host: it starts the sweep, searches, tracks and handles
 * destruction, writing the desired heading and pitch. The think hook moves the lamp toward those
 * angles and reverses the sweep when the turn is done. SearchlightState holds the rest direction,
 * the sweep's side and the turn rate that the two share.
 */
#include "world/searchlights.h"

#include "core/base/random.h"
#include "world/destruction.h"
#include "world/geometry.h"
#include "world/line_of_sight.h"
#include "world/session.h"
#include "world/steering.h"
#include "world/target_scoring.h"
#include "world/unit_state.h"

namespace {

constexpr Angle kSweepHalfWidth = kQuarterTurn / 2;
constexpr Angle kPitchLimit = 0x8000000;
constexpr int kSearchInterval = 16;
constexpr int kTrackInterval = 32;
constexpr int kTrackingCalls = 8;
// The lamp speeds up while it is more than this many pumps of full rate from its aim, by an eighth of full rate a pump.
constexpr int kTurnEasingPumps = 8;

void shatter(WorldObject& light)
{
    // The desired heading is set to the present one and the rates to zero, so nothing is left to
    // turn the wreck.
    obj_MarkDestroyed(light, kDestroyed | ObjectFlag::StateChanged);
    light.desiredHeading = light.pose.heading;
    obj_Explode(light, 0);
    light.velocity = {};
    light.turnRates = {};
}

void startSweep(WorldObject& light)
{
    SearchlightState& state = light.searchlight;
    // The low bit keeps the heading from being 0, which both hooks take to mean that the sweep has
    // not started. The change in angle is far too small to see.
    state.restHeading = light.pose.heading | 1;
    state.restPitch = light.pose.pitch;
    state.sweepHalfWidth = kSweepHalfWidth;
    light.desiredHeading = state.restHeading + kSweepHalfWidth;
    light.desiredPitch = state.restPitch;
}

// A 16-bit random number about its middle, scaled: the beam wavers by less than a fifth of a degree either way.
constexpr int kRandomMiddle = 32768;
constexpr int kJitterScale = 64;

Angle shakyAim(Angle aim, Angle rest, Angle limit)
{
    const Angle jitter = (math_Rand() - kRandomMiddle) * kJitterScale;
    // The limit applies to the offset from rest, after the jitter, so wavering cannot carry the
    // aim past it: with rest at 10 degrees and a limit of 45, an aim of 70 becomes 55.
    return rest + std::clamp(aim + jitter - rest, -limit, limit);
}

void track(WorldObject& light, UnitState& unit)
{
    // Read at the next periodic call, which drops the target; this call still aims at its last
    // position.
    unit.targetLost = unit.target->has(ObjectFlag::Dead) || !unit.target->inUse();
    unit.targetPosition = unit.target->pose.position;
    const FixedVec3& from = light.pose.position;
    const SearchlightState& state = light.searchlight;
    light.desiredHeading = shakyAim(geo_Bearing(from, unit.targetPosition), state.restHeading, kSweepHalfWidth);
    light.desiredPitch = shakyAim(geo_Elevation(from, unit.targetPosition), state.restPitch, kPitchLimit);
    light.flags.set(ObjectFlag::StateChanged);
    light.periodicCountdown = kTrackInterval;
}

void search(WorldObject& light, UnitState& unit)
{
    const auto [candidate, score] = slgt_FindTarget(light);
    if (!candidate) {
        // The score is set against a 16-bit random number, so a score of 16384 succeeds about one
        // time in four. A failed draw leaves unit.target as it was.
        unit.target = nullptr;
    } else if (score > math_Rand()) {
        obj_MarkSeen(light, *candidate);
        unit.target = candidate;
        unit.targetLost = false;
        // The count is lowered before it is tested, so 8 allows seven tracking calls and the
        // eighth searches again.
        unit.trackingCount = kTrackingCalls;
    }
}

// The lamp is heavy: it gathers speed while it has far to go, and slows before it arrives.
void slgt_Turn(WorldObject& light)
{
    const int limit = steer_TurnRate(light);
    const int remaining = (light.desiredHeading - light.pose.heading) >> 16;
    int& rate = light.searchlight.turnRate;
    // Taken before the rate changes, so a new rate takes effect at the next pump.
    const Angle step = rate << 16;
    // With a limit of 80, the rate climbs by 10 a pump up to 80 while more than 640 remains, then
    // falls by 10 a pump to 10. It stays at 10 rather than 0, so the lamp can still cover the last
    // stretch.
    if (std::abs(remaining) > kTurnEasingPumps * limit)
        rate += rate < limit ? limit / kTurnEasingPumps : 0;
    else if (rate > limit / kTurnEasingPumps)
        rate -= limit / kTurnEasingPumps;

    steer_Turn(light, step);
    // The pitch has no easing: it may move by the full limit at once.
    light.pose.pitch = steer_Approach(light.pose.pitch, light.desiredPitch, limit << 16);
    obj_RefreshStaticMatrix(light);
}

void flipSweep(WorldObject& light)
{
    SearchlightState& state = light.searchlight;
    state.sweepHalfWidth = -state.sweepHalfWidth;
    light.desiredHeading = state.restHeading + state.sweepHalfWidth;
    light.desiredPitch = state.restPitch;
    light.flags.set(ObjectFlag::StateChanged);
}

} // namespace

void objtype_SlgtPeriodic(WorldObject& light, HookReason)
{
    // Set first, so that the early returns for a client, a dead light and one just shattered keep
    // this interval.
    light.periodicCountdown = kDeadInterval;
    if (!net_Session.hosting)
        return;
    if (light.has(ObjectFlag::Dead)) {
        light.flags.set(ObjectFlag::StateChanged);
        return;
    }
    if (light.health < 1) {
        shatter(light);
        return;
    }
    if (light.searchlight.restHeading == 0)
        startSweep(light);

    light.periodicCountdown = kSearchInterval;
    UnitState* unit = light.unit;
    if (!unit)
        return;
    if (unit->target && --unit->trackingCount > 0) {
        if (!unit->targetLost) {
            track(light, *unit);
            return;
        }
        unit->target = nullptr;
    }
    search(light, *unit);
}

void objctl_SlgtThink(WorldObject& light)
{
    // The host waits for the first periodic call to set the rest direction, without which the lamp
    // would turn toward an unset heading.
    if (light.has(ObjectFlag::Dead) || (net_Session.hosting && light.searchlight.restHeading == 0))
        return;
    slgt_Turn(light);
    // A light with a target must not reverse, or the sweep would overwrite the aim that track has
    // set.
    if (net_Session.hosting && !(light.unit && light.unit->target) && light.turnRates.heading == 0)
        flipSweep(light);
}
