/*
 * Holds the steps a soldier goes through in one pump, which the soldier thinks call one by one.
 * All of them work on the WorldObject and its SoldierState. body_UpdateDeath turns lost health
 * into a death animation and, outside squads, a corpse countdown. body_StepAnimation turns the
 * animation's motion into a BodyStep, whose events feed body_PlayEventSounds and whose heights
 * feed body_TouchGround. The previous position must be stored by body_BeginThink before anything
 * moves the soldier.
 */
#include "characters/soldier_body.h"

#include "audio/global_sets.h"
#include "effects/effect.h"
#include "world/character_animation.h"
#include "world/explosions.h"
#include "world/game_sound.h"
#include "world/geometry.h"
#include "world/movement.h"
#include "world/net_link.h"
#include "world/object_store.h"
#include "world/render_link.h"
#include "world/session.h"
#include "world/terrain/terrain_query.h"
#include "world/unit_state.h"

#include <algorithm>

namespace {

constexpr int kRemoteCorpseShortening = 61;
// Compared for equality after the decrement, so the effect starts only if the countdown began at
// 187 or more.
constexpr int kDeathEffectCountdown = 186;
constexpr FixedVec3 kDeathEffectVelocity{0, 0, -kFixedHalf};

// These limits bound the angles in body_LieOnGround. With the short probe, 1.25 is 81920 steps of
// 1/65536, times 0x4000 gives 0x50000000, and 0.3125 across the body gives the same with 0x10000.
// Both still fit a signed 32-bit integer; a larger rise could overflow it.
constexpr Fixed kMaxLengthwiseRise = fixed_FromFloat(1.25);
constexpr Fixed kMaxCrosswiseRise = fixed_FromFloat(0.3125);

constexpr Fixed kSlideSlope = fixed_FromFloat(0.7);
constexpr Fixed kSlideSpeed = fixed_FromFloat(0.1);
constexpr Fixed kJumpDrift = 0x400;
constexpr Fixed kLeastSpeed = 8;
constexpr int kStraightenShift = 4;     // A standing body loses a 16th of its lean, roll and tilt each pump.
constexpr int kLieDownShift = 3;        // A body lying down takes an eighth of the way to the ground's slope.
constexpr int kCrosswiseProbeShare = 4; // Across the body the ground is felt at a quarter of the reach.
constexpr Fixed kFrictionKeeps = 7;     // Friction keeps 7/8 of the speed each pump.
constexpr int kFrictionShift = 3;
constexpr int kSoundCues = kBodySoundCount - kSoundFirstCue;

// How far from a lying body the ground is felt for, and the angle that each 1/65536 of a rise gives it.
struct BodyProbe {
    Fixed reach;
    int rollPerRise;
    int leanPerRise;
};
// The short probe has half the reach and twice the angle for each rise, so an even slope gives the
// same angle with both. Change reach and angles together.
constexpr BodyProbe kLongProbe{fixed_FromFloat(0.6875), 0x8000, 0x2000};
constexpr BodyProbe kShortProbe{fixed_FromFloat(0.34375), 0x10000, 0x4000};

const SoundSet* bodySound(const WorldObject& soldier, int sound)
{
    return soldier.item ? soldier.item->bodySounds[sound].set : nullptr;
}

// A soldier without an item keeps whatever countdown he had, because the length comes from the
// item. One driven by the network starts 61 pumps lower, has no lives left and makes no death
// sound here.
void startCorpseCountdown(WorldObject& soldier)
{
    SoldierState& state = soldier.soldier;
    if (soldier.unit)
        soldier.unit->flags.clear({UnitFlag::Sitting, UnitFlag::Flying});
    if (!soldier.item)
        return;
    state.deathCountdown = soldier.item->kind.get(KindWord::DeathTime);
    if (state.networkDriven) {
        state.deathCountdown -= kRemoteCorpseShortening;
        state.lives = 0;
    } else {
        sound_PlayAt(soldier.item->deathSound.set, soldier.pose.position, &soldier);
    }
}

void die(WorldObject& soldier, SoldierKind kind)
{
    SoldierState& state = soldier.soldier;
    // AnimId::Reset means that no hit has chosen a death yet. The field goes back to Reset below,
    // so that a later death chooses afresh.
    if (state.deathAnimation == AnimId::Reset)
        body_ChoosePlainDeath(soldier);
    body_PlayNow(soldier, soldier.has(ObjectFlag::InWater) ? AnimId::DeathDrown : state.deathAnimation);
    state.deathAnimation = AnimId::Reset;
    state.attachObject = nullptr;
    // This flag keeps body_UpdateDeath from calling die again while the health stays below 1.
    soldier.flags.set(ObjectFlag::Dead);

    // The server watches its players' health itself.
    if (net_Session.isMultiplayerHost() && !soldier.has(ObjectFlag::PlayerControlled))
        netlink_Server().objectDied(soldier);
    if (kind != SoldierKind::Squad)
        startCorpseCountdown(soldier);
}

bool decay(WorldObject& corpse)
{
    SoldierState& state = corpse.soldier;
    // Returns before the decrement, so a corpse that is to be left lying keeps its countdown and
    // is not reported as expired.
    if (obj_HasAttribute(corpse, ItemAttribute::LeaveCorpse) && !state.networkDriven)
        return false;
    --state.deathCountdown;
    if (state.deathCountdown == kDeathEffectCountdown && !state.networkDriven && corpse.item &&
        !corpse.item->deathEffect.empty()) {
        ptcl_DetachObjectEffect(corpse);
        corpse.attachedEffect =
            ptcl_SpawnEffectByName(&corpse, &kDeathEffectVelocity, corpse.pose.position, corpse.item->deathEffect);
    }
    // True in a single pump, since the next decrement takes the countdown below zero.
    return state.deathCountdown == 0;
}

// How much higher the ground is at the offset than opposite it.
Fixed riseAcross(WorldObject& soldier, const FixedVec3& offset, Fixed limit)
{
    const auto heightAt = [&soldier](const FixedVec3& at) {
        return obj_GetSupportHeight(soldier, at.x, at.y, kFixedOne, kFixedOne, Supports::All);
    };
    // Feeling for the ground may change supportObject, which body_RideCarrier and footstepSound
    // depend on, so the real support is put back after both probes.
    WorldObject* const support = soldier.supportObject;
    const Fixed rise = heightAt(offset) - heightAt(-offset);
    soldier.supportObject = support;
    return std::clamp(rise, -limit, limit);
}

void turnWithCarrier(WorldObject& soldier, const PosAngles& before, const PosAngles& now)
{
    // body_RideCarrier has already added the carrier's travel. The old angles are therefore
    // combined with the new position, which leaves only the rotation to apply: the soldier's place
    // is taken into the carrier's old axes and brought out again through its new ones.
    const FixedMatrix was = math_BuildObjectMatrix({now.position, before.heading, before.pitch, before.roll});
    const FixedVec3 onDeck = math_TransformPointInverse(math_FixedInvertRigid(was), soldier.pose.position);
    soldier.pose.position = math_TransformPoint(math_BuildObjectMatrix(now), onDeck);

    SoldierState& state = soldier.soldier;
    for (Angle* heading : {&soldier.pose.heading, &state.bodyHeading, &soldier.desiredHeading})
        *heading += now.heading - before.heading;

    // Shares the carrier's pitch and roll according to how the soldier stands on it. Facing the
    // same way, cos is 1 and sin 0, so pitch goes to pitch and roll to roll. At a quarter turn the
    // carrier's roll becomes his pitch, and its pitch becomes his roll with the sign reversed.
    const SinCos facing = math_SinCos(state.bodyHeading - now.heading);
    const Angle pitched = now.pitch - before.pitch;
    const Angle rolled = now.roll - before.roll;
    for (Angle* pitch : {&state.bodyLean, &soldier.pose.pitch, &soldier.desiredPitch})
        *pitch += math_MulRotation(pitched, facing.cos) + math_MulRotation(rolled, facing.sin);
    soldier.pose.roll += math_MulRotation(rolled, facing.cos) - math_MulRotation(pitched, facing.sin);
}

const SoundSet* footstepSound(const WorldObject& soldier, SoldierKind kind, bool leftFoot)
{
    if (kind == SoldierKind::Squad)
        return leftFoot ? snd_GlobalSets["FS_DIRT_L"] : snd_GlobalSets["FS_DIRT_R"];
    if (soldier.supportObject)
        return bodySound(soldier, leftFoot ? kSoundLeftFootObject : kSoundRightFootObject);
    return bodySound(soldier, leftFoot ? kSoundLeftFootGround : kSoundRightFootGround);
}

} // namespace

void body_BeginThink(WorldObject& soldier)
{
    soldier.previous.position = soldier.pose.position;
    soldier.flags.set(ObjectFlag::StateChanged);
}

void body_PlayNow(WorldObject& soldier, AnimId animation)
{
    soldier.soldier.animation = animation;
    soldier.soldier.queuedAnimation = AnimId::Reset;
}

void body_ChoosePlainDeath(WorldObject& soldier)
{
    // The choice is stored before the hook runs, and die reads the field afterwards, so what
    // stands there after the hook is what plays.
    soldier.soldier.deathAnimation = obj_PickDeathAnim(0, 0, DeathKind::Spikes);
    obj_RunHook(soldier, HookReason::Hit);
}

bool body_UpdateDeath(WorldObject& soldier, SoldierKind kind)
{
    // Death and the first count fall in the same pump: with a DeathTime of 3 and no shortening,
    // the third call returns true. Squad soldiers get no countdown, so for them the result is
    // false.
    if (soldier.health < 1 && !soldier.has(ObjectFlag::Dead))
        die(soldier, kind);
    return soldier.has(ObjectFlag::Dead) && kind != SoldierKind::Squad && decay(soldier);
}

void body_Straighten(WorldObject& soldier)
{
    soldier.soldier.bodyLean -= fixed_Share(soldier.soldier.bodyLean, kStraightenShift);
    soldier.pose.roll -= fixed_Share(soldier.pose.roll, kStraightenShift);
}

void body_EaseTilt(WorldObject& soldier)
{
    soldier.soldier.bodyTilt -= fixed_Share(soldier.soldier.bodyTilt, kStraightenShift);
}

void body_LieOnGround(WorldObject& soldier, SoldierKind kind)
{
    const BodyProbe& probe = kind == SoldierKind::Squad ? kLongProbe : kShortProbe;
    SoldierState& state = soldier.soldier;
    const FixedVec3 along = geo_Along(state.bodyHeading, probe.reach);
    const Fixed lengthwise = riseAcross(soldier, along, kMaxLengthwiseRise);
    // Swapping x and y and negating one turns the offset a quarter, so this pair of probes lies
    // across the body.
    const Fixed crosswise =
        riseAcross(soldier, {-along.y / kCrosswiseProbeShare, along.x / kCrosswiseProbeShare, 0}, kMaxCrosswiseRise);

    // Moves an eighth of the remaining gap each pump, so the body settles quickly at first and
    // then more slowly, without snapping to the slope.
    soldier.pose.roll += fixed_Share(crosswise * probe.rollPerRise - soldier.pose.roll, kLieDownShift);
    state.bodyLean += fixed_Share(lengthwise * probe.leanPerRise - state.bodyLean, kLieDownShift);
    soldier.desiredPitch = 0;
}

void body_RideCarrier(WorldObject& soldier)
{
    const WorldObject* carrier = soldier.supportObject;
    if (!carrier || !carrier->inUse())
        return;
    // The carrier's movement is the difference between its previous and present pose, so its
    // previous pose must still be the one from before that movement.
    const PosAngles& before = carrier->previous;
    const PosAngles& now = carrier->pose;
    soldier.pose.position += now.position - before.position;
    if (now.heading != before.heading || now.pitch != before.pitch || now.roll != before.roll)
        turnWithCarrier(soldier, before, now);
}

std::optional<FixedVec3> body_Slide(WorldObject& soldier)
{
    constexpr ObjectFlags kOffTheTerrain{ObjectFlag::Climbing, ObjectFlag::InWater, ObjectFlag::Airborne,
                                         ObjectFlag::Indoors};
    // The rises stay zero for a soldier on an object, climbing, in water, in the air or indoors.
    // He then counts as not steep, and the Sliding flag is cleared as well.
    Fixed riseEast = 0;
    Fixed riseSouth = 0;
    if (!soldier.supportObject && !soldier.has(kOffTheTerrain))
        renderlink_Scene().surfaceInfo(soldier.pose.position.x, soldier.pose.position.y, riseEast, riseSouth);

    // Each axis is judged by itself: a rise of 0.8 to the east slides, while 0.6 to the east with
    // 0.6 to the south does not.
    const bool steep = fixed_Abs(riseEast) >= kSlideSlope || fixed_Abs(riseSouth) >= kSlideSlope;
    soldier.flags.set(ObjectFlag::Sliding, steep);
    if (!steep)
        return std::nullopt;
    // Gives at least one pump's worth of fall, so the soldier follows the ground down instead of
    // being left above it.
    soldier.velocity.z = std::min(soldier.velocity.z, -kGravity);
    return geo_Scaled({-riseEast, riseSouth, 0}, kSlideSpeed);
}

BodyStep body_StepAnimation(WorldObject& soldier, bool sprinting)
{
    if (!soldier.animPlayer)
        return {};
    AnimMotion motion = animmap_UpdateCharacter(*soldier.animPlayer, soldier);
    if (sprinting) {
        // The second step's motion replaces the first's and is doubled to stand for both. The
        // upward travel and the heights are taken from the second step as they are.
        motion = animmap_UpdateCharacter(*soldier.animPlayer, soldier);
        motion.forward *= 2;
        motion.sideways *= 2;
    }
    // Set after the doubling, so a sprint does not lengthen the drift of a jump.
    if (soldier.soldier.animation == AnimId::JumpLoop)
        motion.forward = kJumpDrift;

    const Angle heading = soldier.soldier.bodyHeading;
    const FixedVec3 level = geo_Along(heading, motion.forward) + geo_Along(heading + kQuarterTurn, motion.sideways);
    return {geo_Raised(level, motion.up), motion.stepHeight, motion.bodyHeight, animmap_LastEvents()};
}

void body_PlayEventSounds(WorldObject& soldier, SoldierKind kind, const BodyStep& step)
{
    const FixedVec3 feet = geo_Raised(soldier.pose.position, -step.stepHeight);
    for (AnimEvent foot : {AnimEvent::LeftFoot, AnimEvent::RightFoot}) {
        if (step.events.has(foot))
            sound_PlayAt(footstepSound(soldier, kind, foot == AnimEvent::LeftFoot), feet, &soldier);
    }
    if (kind == SoldierKind::Squad)
        return;
    // Cue n pairs the event bit FirstSoundCue << n with the sound kSoundFirstCue + n, so the
    // events and the sounds must keep the same order.
    for (int cue = 0; cue < kSoundCues; ++cue) {
        if (step.events.has(AnimEvent(int(AnimEvent::FirstSoundCue) << cue)))
            sound_PlayAt(bodySound(soldier, kSoundFirstCue + cue), soldier.pose.position, &soldier);
    }
}

void body_ApplyFriction(WorldObject& soldier)
{
    // Without the cut-off, small speeds could linger: 800 becomes 700, and 8 becomes 7, which is
    // under the least speed and turns to 0. The vertical speed is left to gravity.
    for (Fixed* speed : {&soldier.velocity.x, &soldier.velocity.y}) {
        *speed = fixed_Share(*speed * kFrictionKeeps, kFrictionShift);
        if (fixed_Abs(*speed) < kLeastSpeed)
            *speed = 0;
    }
}

void body_ApplyGravity(WorldObject& soldier, int pumps)
{
    if (!soldier.has(ObjectFlag::Climbing))
        soldier.velocity.z -= kGravity * pumps;
    // Falling speeds are negative, so the larger value is the slower fall. This limit also holds
    // while climbing.
    soldier.velocity.z = std::max(soldier.velocity.z, kTerminalFallSpeed);
}

Fixed body_TouchGround(WorldObject& soldier, const BodyStep& step)
{
    Fixed& height = soldier.pose.position.z;
    // The collision test works from the feet, so the position is lowered by the step height for
    // the call and raised again afterwards.
    height -= step.stepHeight;
    const Fixed clearance = obj_MoveAndCollide(soldier, step.stepHeight, step.bodyHeight);
    height += step.stepHeight;
    // A clearance of -0x300 means sunk in by that much: the soldier is lifted 0x300 and stops
    // falling. The caller still gets -0x300, the value from before the lift.
    if (clearance <= 0) {
        height -= clearance;
        soldier.velocity.z = 0;
    }
    return clearance;
}

void body_Land(WorldObject& soldier)
{
    // Clearing the flag below makes the thud sound once for each fall, however often this is
    // called on the ground.
    if (!soldier.has(ObjectFlag::Airborne))
        return;
    const BodySound thud = soldier.has(ObjectFlag::Dead) ? kSoundFallDead : kSoundFallAlive;
    sound_PlayAt(bodySound(soldier, thud), soldier.pose.position, &soldier);
    soldier.flags.clear(ObjectFlag::Airborne);
}
