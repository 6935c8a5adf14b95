/*
 * Finds the pitch at which a lobbed round lands where the shooter is looking. charattr_AutoLobAim
 * first flies a round straight along the view to get the aim point, then searchPitch flies trial
 * rounds under gravity and corrects the pitch by how far each one misses. Both kinds of flight
 * share step and fly, and differ in the model test and in whether the round falls. The rounds are
 * local WorldObjects that are never added to the object store.
 */
#include "characters/auto_lob.h"

#include "characters/char_attr.h"
#include "weapons/ammodef.h"
#include "weapons/round_hits.h"
#include "weapons/rounds.h"
#include "weapons/weapon_def.h"
#include "world/env_settings.h"
#include "world/geometry.h"
#include "world/object_store.h"
#include "world/render_link.h"

#include <optional>

namespace {

constexpr Flags<AmmoFlag> kLobbed{AmmoFlag::M406He, AmmoFlag::FGrenade, AmmoFlag::TGrenade};
constexpr int kAimTraceLife = 100;
constexpr int kLeastLobHalfUnits = 60;
constexpr int kTrials = 12;
// About 8 degrees, with the full circle at 2 to the power of 32.
constexpr Angle kFirstPitchStep = 0x05B05B00;

constexpr Fixed kBelowTheWorld = -kFixedOne;
constexpr Fixed kFarBelowTheWorld = fixed_FromUnits(-1000);
constexpr Fixed kLeastSpeedInWater = kFixedOne / 4;
constexpr Fixed kContactGap = kFixedOne / 64;
constexpr Fixed kGrenadeContactGap = kFixedOne / 8;
constexpr Fixed kGravityInWater = 20;

using ModelTest = bool (*)(std::span<WorldObject> objects, RoundTrace& trace);

int halfUnitsBetween(const FixedVec3& a, const FixedVec3& b)
{
    // A shift of 15 leaves two steps to the unit: a difference of 10.7 units counts as 21.
    // Differences below half a unit count as 0, which lets the search end early.
    const auto halves = [](Fixed difference) { return fixed_Abs(difference) >> 15; };
    return geo_Length({halves(a.x - b.x), halves(a.y - b.y), halves(a.z - b.z)});
}

// To the nearest 1/256.
Fixed speedOf(const FixedVec3& velocity)
{
    // A length of 300 becomes 256, and one below 128 becomes 0. The caller must test for 0,
    // because fly divides by this speed.
    return (geo_Length(velocity) + 128) & ~0xFF;
}

bool isThrown(const WorldObject& round)
{
    return round.round.flags.has(AmmoFlag::TGrenade);
}

void endLife(WorldObject& round)
{
    round.periodicCountdown = 0;
}

SimContact findContact(const WorldObject& round, RoundTrace& trace, ModelTest testModels, Fixed& distance)
{
    SimContact contact;
    const auto consider = [&](bool hit, SimContactKind kind, const ObjectArray* array) {
        // The distance starts at the length of the step and shrinks with each nearer hit, so the
        // nearest contact wins whatever the order of the tests. On a tie the earlier one stays.
        if (!hit || trace.hitDistance >= distance)
            return;
        distance = trace.hitDistance;
        contact.kind = kind;
        contact.object = array ? array->at(trace.objectIndex) : nullptr;
    };

    if (!round.round.flags.has(AmmoFlag::NoCollide) && !round.has(ObjectFlag::Indoors) &&
        !renderlink_Scene().testSegmentStub(trace.start, trace.end))
        contact.kind = SimContactKind::Ground;
    consider(testModels(obj_Store.decorations.counted(), trace), SimContactKind::Decoration, &obj_Store.decorations);
    consider(testModels(obj_Store.items.counted(), trace), SimContactKind::Item, &obj_Store.items);
    consider(rounds_HitCharacters(trace), SimContactKind::Character, &obj_Store.characters);
    // A water height of 0 stands for no water.
    if (env_Settings.waterHeight != 0)
        consider(rounds_TestWaterCrossing(trace), SimContactKind::Water, nullptr);
    return contact;
}

// Moves the round by its velocity, or up to what it meets on the way.
SimContact fly(WorldObject& round, Fixed speed, ModelTest testModels)
{
    FixedVec3& position = round.pose.position;
    const FixedVec3& velocity = round.velocity;
    RoundTrace trace;
    trace.start = position;
    trace.end = position + velocity;
    trace.direction = {fixed_Div(velocity.x, speed), fixed_Div(velocity.y, speed), fixed_Div(velocity.z, speed)};
    trace.length = speed;
    trace.box = {geo_Min(trace.start, trace.end), geo_Max(trace.start, trace.end)};
    // The shooter is left out, or the round could hit the one it starts from.
    trace.skip = round.owner;
    if (trace.end.z < kFarBelowTheWorld) {
        endLife(round);
        return {};
    }

    Fixed distance = speed;
    SimContact contact = findContact(round, trace, testModels, distance);
    if (distance >= speed) {
        position = trace.end;
        return {};
    }
    // The round stops a little short of what it met, and that position, not the surface itself, is
    // reported as the contact point.
    position += geo_Scaled(trace.direction, distance - (isThrown(round) ? kGrenadeContactGap : kContactGap));
    contact.point = position;
    return contact;
}

void fallAndSlow(WorldObject& round)
{
    const bool sinking = isThrown(round) && round.pose.position.z <= env_Settings.waterHeight;
    if (!round.round.flags.has(AmmoFlag::NoGravity))
        round.velocity.z -= sinking ? kGravityInWater : kGravity;
    rounds_StepVelocity(round);
}

SimContact step(WorldObject& round, bool lobbed)
{
    const Fixed height = round.pose.position.z;
    // Rounds that collide end one unit below zero; those that do not may fall on until fly ends
    // them at -1000.
    if (round.periodicCountdown < 1 || (height < kBelowTheWorld && !round.round.flags.has(AmmoFlag::NoCollide))) {
        endLife(round);
        return {};
    }
    const Fixed speed = speedOf(round.velocity);
    // The round still flies this one last step and can report a contact from it.
    if (height < env_Settings.waterHeight && !isThrown(round) && speed < kLeastSpeedInWater)
        endLife(round);

    SimContact contact;
    if (speed != 0)
        contact = fly(round, speed, lobbed ? rounds_SimLobHitModels : rounds_SimAimHitModels);
    // The drag step is skipped for a round at rest, but gravity still applies, so it starts to
    // fall instead of hanging where it is.
    if (lobbed && speed != 0)
        fallAndSlow(round);
    else if (lobbed)
        round.velocity.z -= kGravity;
    --round.periodicCountdown;
    return contact;
}

std::optional<FixedVec3> flyToContact(WorldObject& round, SimContact (*stepRound)(WorldObject&))
{
    // Each step lowers the countdown, so the loop ends even if nothing is ever met.
    while (round.periodicCountdown > 0) {
        const SimContact contact = stepRound(round);
        if (contact.kind != SimContactKind::None)
            return contact.point;
    }
    return std::nullopt;
}

std::optional<FixedVec3> findAimPoint(WorldObject& shooter)
{
    WorldObject round;
    // The straight trace uses ammunition 0 whatever the shooter carries, and its life is then set
    // to 100 pumps, which limits how far away an aim point can be.
    if (!charattr_SimRoundInit(round, shooter.pose, shooter, 0))
        return std::nullopt;
    round.periodicCountdown = kAimTraceLife;
    return flyToContact(round, charattr_TraceAimStep);
}

// Steps the pitch on while the round lands nearer, and back by half as much when it does not.
Angle searchPitch(WorldObject& shooter, int ammoIndex, const FixedVec3& aimPoint)
{
    PosAngles launch = shooter.pose;
    Angle best = launch.pitch;
    Angle pitchStep = kFirstPitchStep;
    // With this start the first trial counts as nearer, so its pitch becomes the first best.
    int lastMiss = INT32_MAX;
    // Say the trials start at 10 degrees and miss by 40. 18 misses by 30, and 26 by 34, which is
    // worse, so the step turns to -4. 22 then misses by 12 and becomes the best, and 18 is tried
    // next.
    for (int trial = 0; trial < kTrials && lastMiss != 0; ++trial) {
        WorldObject round;
        // The result can be ignored, because charattr_AutoLobAim has already checked that this
        // ammunition exists.
        charattr_SimRoundInit(round, launch, shooter, ammoIndex);
        const auto landing = flyToContact(round, charattr_SimLobStep);
        if (!landing)
            break; // The next trial would be the same one.

        const int miss = halfUnitsBetween(*landing, aimPoint);
        if (miss < lastMiss)
            best = launch.pitch;
        else
            pitchStep = -(pitchStep >> 1);
        launch.pitch += pitchStep;
        lastMiss = miss;
    }
    return best;
}

} // namespace

bool charattr_SimRoundInit(WorldObject& round, const PosAngles& launch, WorldObject& shooter, int ammoIndex)
{
    const AmmoDef* ammunition = ammodef_Get(ammoIndex);
    if (!ammunition)
        return false;
    round = {};
    round.owner = &shooter;
    round.pose = {launch.position, launch.heading, launch.pitch, 0};

    // Only the upper 16 bits of the angles shape the velocity, while the pose keeps them whole.
    constexpr Angle kCoarse = ~0xFFFF;
    const Fixed speed = fixed_FromUnits(ammunition->velocity) / kPumpsPerSecond;
    const SinCos rise = math_SinCos(launch.pitch & kCoarse);
    // At a pitch of 30 degrees, a speed of 2 units a pump splits into 1.73 along the heading and 1
    // upward.
    round.velocity = geo_Raised(geo_Along(launch.heading & kCoarse, math_MulRotation(speed, rise.cos)),
                                math_MulRotation(speed, rise.sin));

    round.round.ammoIndex = ammoIndex;
    round.round.flags = ammunition->flags;
    round.round.initialAge = ammunition->maxAge;
    round.round.penetration = ammunition->penetration;
    round.round.mass = ammunition->bulletMass;
    // A thrown round's life is shortened by 0 to 127 pumps, taken from the heading and not from
    // chance: 0x12345678 gives 52. The trials of one search share a heading, so they share this
    // life too.
    round.periodicCountdown = ammunition->maxAge - (isThrown(round) ? launch.heading >> 16 & 0x7F : 0);
    return true;
}

SimContact charattr_TraceAimStep(WorldObject& round)
{
    return step(round, false);
}

SimContact charattr_SimLobStep(WorldObject& round)
{
    return step(round, true);
}

bool charattr_AutoLobAim(WorldObject& shooter, Angle& pitch)
{
    // Set before any test, so after a false return the caller still has the shooter's own pitch.
    pitch = shooter.pose.pitch;
    const int ammoIndex = weapon_GetRoundType(shooter.currentWeapon);
    const AmmoDef* ammunition = ammodef_Get(ammoIndex);
    if (!ammunition || !ammunition->flags.has(kLobbed) || !charattr_HasAbility(shooter.kindValue, CharAbility::AutoLob))
        return false;
    const auto aimPoint = findAimPoint(shooter);
    // Sixty half units are 30 units; nearer targets are left to the shooter's own aim.
    if (!aimPoint || halfUnitsBetween(*aimPoint, shooter.pose.position) < kLeastLobHalfUnits)
        return false;
    pitch = searchPitch(shooter, ammoIndex, *aimPoint);
    return true;
}
