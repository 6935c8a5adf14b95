/*
 * Brings down destroyed aircraft and puts wrecks back to rest when a mission resumes. crash_Start
 * makes the wreck, and crash_FallStep then moves it a pump at a time, tumbling in air and sinking
 * in water. On striking the ground, strikeGround hands the think over to crash_SettleStep, which
 * turns the wreck to the ground's pitch and then clears the think. crash_Resume picks the matching
 * stage from the wreck's position alone.
 */
#include "characters/ai/crashes.h"

#include "characters/ai/ai_block.h"
#include "characters/ai/vehicle_movement.h"
#include "characters/ai/vehicle_weapons.h"
#include "effects/debris.h"
#include "effects/effect.h"
#include "weapons/blasts.h"
#include "world/env_settings.h"
#include "world/game_sound.h"
#include "world/geometry.h"
#include "world/movement.h"
#include "world/object_store.h"
#include "world/render_link.h"
#include "world/session.h"
#include "world/stock_effects.h"
#include "world/wrecks.h"

namespace {

constexpr Fixed kWreckGravity = 2 * kGravity;
constexpr Fixed kFastestSinking = -2048;
constexpr Fixed kCraterDepth = kFixedOne;
constexpr int kCrashMark = 7;
constexpr Angle kSettleStep = 2 * kAIDegree;

void splash(const WorldObject& wreck)
{
    const FixedVec3& at = wreck.pose.position;
    ptcl_SpawnEffectAt(nullptr, nullptr, {at.x, at.y, env_Settings.waterHeight}, ptcl_StockEffects["Effect_MedSplash"]);
    sound_PlayAt(snd_GlobalSets["EXPLO_HELO_WATER"], at, &wreck);
}

void burstOnGround(const WorldObject& wreck, const SoundSet* sound)
{
    ptcl_SpawnEffectAt(nullptr, nullptr, wreck.pose.position, ptcl_StockEffects["Effect_HeloGroundHit"]);
    sound_PlayAt(sound, wreck.pose.position, &wreck);
}

void sink(WorldObject& wreck)
{
    FixedVec3& velocity = wreck.velocity;
    // Taking away the last movement gives the previous height, so this holds in the pump in which
    // the wreck crosses the surface, and the splash comes once. It relies on crash_FallStep having
    // moved the wreck by exactly this velocity.
    if (wreck.pose.position.z - velocity.z >= env_Settings.waterHeight) {
        velocity.z = -1;
        wreck.turnRates = {};
        splash(wreck);
    }
    // Sideways drift halves at each pump while sinking doubles: -2 on entry, then -4, -8 and so
    // on, held at -2048 from the eleventh pump.
    velocity = {velocity.x / 2, velocity.y / 2, std::max(velocity.z * 2, kFastestSinking)};
}

void tumble(WorldObject& wreck)
{
    wreck.pose.roll += wreck.turnRates.roll;
    wreck.pose.pitch += wreck.turnRates.pitch;
    wreck.velocity.z -= kWreckGravity;
}

void strikeGround(WorldObject& wreck, const GroundPose& ground)
{
    FixedVec3& at = wreck.pose.position;
    wreck.think = crash_SettleStep;
    // This exact depth is how resumeCrash later recognises a wreck that struck the ground from the
    // air.
    at.z = ground.height - kCraterDepth;
    wreck.wreck.restPitch = ground.pitch;
    burstOnGround(wreck, snd_GlobalSets["EXPLO_VEHCL_LG"]);
    renderlink_Scene().addTerrainMark(at.x, at.y, kCrashMark);
    // Clients show the burst and the mark but queue no blasts of their own.
    if (net_Session.hosting) {
        rounds_QueueBlast(KillZone::OrganicBlast, at, &wreck);
        rounds_QueueBlast(KillZone::ItemBlast, at, &wreck);
    }
}

// A level without water has its water at height 0, which a wreck on the lowest ground must not sink into.
bool isUnderWater(const WorldObject& wreck)
{
    return env_Settings.waterHeight != 0 && wreck.pose.position.z < env_Settings.waterHeight;
}

// An aircraft that has struck the ground lies in its crater, and turns to the lie of the ground until it rests.
ThinkFn resumeCrash(WorldObject& wreck)
{
    if (isUnderWater(wreck) || wreck.pose.position.z > ai_GetFloorHeight(wreck, 0))
        return crash_FallStep;
    const GroundPose ground = obj_GetGroundPose(wreck, Supports::All);
    // A wreck higher than crater depth never dug itself in, and one already at the ground's pitch
    // has finished settling; neither needs a think.
    if (wreck.pose.position.z > ground.height - kCraterDepth || wreck.pose.pitch == ground.pitch)
        return nullptr;
    wreck.wreck.restPitch = ground.pitch;
    return crash_SettleStep;
}

} // namespace

void crash_Start(WorldObject& aircraft, bool falling)
{
    wreck_DefaultDeath(aircraft, nullptr);
    wreck_StartEffects(aircraft);
    if (falling) {
        obj_UpdateMatrix(aircraft);
        aircraft.think = crash_FallStep;
    } else if (aircraft.pose.position.z > env_Settings.waterHeight) {
        burstOnGround(aircraft, snd_GlobalSets["EXPLO_HELO_LAND"]);
    } else {
        splash(aircraft);
    }
    aircraft.flags.set({ObjectFlag::Dead, ObjectFlag::Husk});
    // Degrees a pump: a crashing aircraft rolls over and noses down.
    constexpr float kLeastCrashRoll = 0.45f;
    constexpr float kMostCrashRoll = 0.65f;
    constexpr float kLeastCrashDive = 0.15f;
    constexpr float kMostCrashDive = 0.35f;
    // Added to the pose at each pump by tumble, so a roll of 0.5 comes to 50 degrees in 100 pumps.
    aircraft.turnRates.roll = debris_RandomAngle(kLeastCrashRoll, kMostCrashRoll);
    aircraft.turnRates.pitch = -debris_RandomAngle(kLeastCrashDive, kMostCrashDive);
}

void crash_Resume(WorldObject& wreck)
{
    AIBlock& pilot = *wreck.aiBlock;
    const bool flies = ai_GetProfileKind(pilot) == AIProfileKind::Helicopter;
    // Setting both states together leaves no change of state pending. The wreck must still have
    // its AI block.
    pilot.state = pilot.nextState = flies ? AIState::HeloDead : AIState::GroundDead;
    pilot.alert = pilot.requestedAlert = AlertLevel::Red;
    // The mission's restart gave the vehicle its living movement, which would float a sunk boat back up.
    if (flies) {
        wreck.think = resumeCrash(wreck);
        wreck.subStepThink = nullptr;
    } else {
        wreck_Resume(wreck);
    }
}

void crash_FallStep(WorldObject& wreck)
{
    isUnderWater(wreck) ? sink(wreck) : tumble(wreck);
    wreck.pose.position += wreck.velocity;
    wreck_TrackDeadEffects(wreck);

    const GroundPose ground = obj_GetGroundPose(wreck, Supports::All);
    // The height is tested after the move, so the wreck may be below ground for a moment before
    // strikeGround places it. Under water there is no strike, and so no burst, mark or blast.
    if (!isUnderWater(wreck) && wreck.pose.position.z < ground.height)
        strikeGround(wreck, ground);
    obj_UpdateMatrix(wreck);
}

void crash_SettleStep(WorldObject& wreck)
{
    const Angle tilt = wreck.pose.pitch - wreck.wreck.restPitch;
    if (tilt == 0) {
        wreck.think = nullptr;
        wreck_StopObject(wreck);
        return;
    }
    // Steps of 2 degrees, with anything under 4 taken at once so that the tilt ends at exactly 0,
    // which the test above needs. A tilt of 9 goes to 7, 5, 3 and 0.
    wreck.pose.pitch -= geo_AngleSize(tilt) < 2 * kSettleStep ? tilt : std::clamp(tilt, -kSettleStep, kSettleStep);
    wreck_TrackDeadEffects(wreck);
}

// By now the slot may hold a later effect, or belong to another object.
void ai_NullPartHook(EffectInstance* ended, void* holder)
{
    // The holder is the address of the slot that keeps the effect pointer, so that slot must
    // outlive the effect. The pointers are compared but the ended effect is not read.
    if (EffectInstance*& held = *static_cast<EffectInstance**>(holder); held == ended)
        held = nullptr;
}
