/*
 * Supplies the steps from which a vehicle's movement is put together: drag, turret turning, pushes
 * between neighbours, engine sound, effects and floor heights. The steps change the WorldObject
 * and its AIBlock in place, so their order within a pump matters. motion_Begin belongs first,
 * because it saves the pose that later steps alter. motion_Glide stands apart: it follows a
 * reported pose instead of steering toward a goal.
 */
#include "characters/ai/vehicle_movement.h"

#include "characters/ai/movement_steps.h"
#include "core/base/strings.h"
#include "effects/effect.h"
#include "models/model_object.h"
#include "world/camera.h"
#include "world/env_settings.h"
#include "world/main_loop_flags.h"
#include "world/movement.h"
#include "world/object_store.h"
#include "world/play_state.h"
#include "world/sound_emitters.h"
#include "world/terrain/terrain_query.h"

namespace {

constexpr Fixed kStandstill = 384;
constexpr int kSoundLinger = 10;
constexpr int kGlideShift = 4;

constexpr Fixed kFloorProbeStep = fixed_FromUnits(2);
constexpr int kFloorProbeSteps = 16;
constexpr Fixed kLookAround = fixed_FromUnits(32);

constexpr Fixed kEffectRange = fixed_FromUnits(300);
constexpr Fixed kSparseEffectRange = fixed_FromUnits(600);
constexpr std::uint32_t kSparseEffectInterval = 4; // One pump in so many shows effects out to the sparse range.

// Of the four points at that distance along the axes.
Fixed highestAround(const FixedVec3& at, Fixed distance, Fixed (*heightAt)(Fixed x, Fixed y))
{
    return std::max({heightAt(at.x + distance, at.y), heightAt(at.x - distance, at.y), heightAt(at.x, at.y + distance),
                     heightAt(at.x, at.y - distance)});
}

void glide(std::int32_t& value, std::int32_t toward)
{
    // The shift rounds down, so a gap of 160 closes by 10, a gap of 15 stays as it is, and a gap
    // of -1 closes fully.
    value += (toward - value) >> kGlideShift;
}

} // namespace

AIBlock* motion_Begin(WorldObject& vehicle)
{
    vehicle.previous = vehicle.pose;
    return vehicle.aiBlock;
}

bool motion_IsDue(const WorldObject& vehicle, int period, int offset)
{
    // The object's index staggers the vehicles over the pumps. With a period of 4 and no offset,
    // object 5 is due at frame counts 3, 7 and 11. The period must not be 0.
    return (gameloop_State.frameCounter + offset + obj_IndexOf(&vehicle)) % period == 0;
}

Angle motion_TurnRate(const AIBlock& pilot, Angle wanted)
{
    return motion_Limit(wanted, pilot.profile->turnRate);
}

SinCos motion_Slip(const WorldObject& vehicle)
{
    return math_SinCos(vehicle.pose.heading - geo_Bearing({}, vehicle.velocity));
}

void motion_ApplyDrag(AIBlock& pilot, int share)
{
    FixedVec3& velocity = pilot.object->velocity;
    for (Fixed* speed : {&velocity.x, &velocity.y}) {
        *speed = motion_Keep(*speed, share);
        // Only a vehicle whose goal is to stop is snapped to rest; one that is just pulling away
        // keeps its small speed.
        if (pilot.goal.speed == 0 && fixed_Abs(*speed) < kStandstill)
            *speed = 0;
    }
}

void motion_TurnTurret(AIBlock& pilot, Angle step)
{
    const Angle error = pilot.aimYaw - pilot.turretYaw;
    // Pitch waits until the yaw has arrived. A step above kTurretStep could swing past the aim, as
    // the arrival test does not look at the step.
    if (geo_AngleSize(error) > kTurretStep) {
        pilot.turretYaw += error < 0 ? -step : step;
    } else {
        pilot.turretYaw = pilot.aimYaw;
        pilot.turretPitch = pilot.aimPitch;
    }
}

FixedVec3 motion_PushFrom(const WorldObject& vehicle, const WorldObject& other, Fixed reach, int shift)
{
    const FixedVec3 away = vehicle.pose.position - other.pose.position;
    // The cube also turns away objects far above or below, which the level distance alone would
    // let through.
    if (!geo_WithinCube(away, {}, reach) || geo_LevelLength(away) >= reach)
        return {};
    // The push grows as the two close in: with a reach of 10 units, a distance of 6 and a shift of
    // 2, it is 1 unit.
    return geo_Along(geo_Bearing({}, away), (reach - geo_LevelLength(away)) >> shift);
}

bool motion_IsObstacle(const WorldObject& vehicle, const WorldObject& other)
{
    // Link id 0 means unlinked. Without that test, every unlinked object would pass for a part of
    // an unlinked vehicle.
    return other.inUse() && &other != &vehicle && !other.has(ObjectFlag::Dead) && other.supportObject != &vehicle &&
           (vehicle.linkId == 0 || other.linkId != vehicle.linkId);
}

void motion_KeepSounding(WorldObject& vehicle, int loop, Fixed pitch, int volume)
{
    if (state_Loop.lastPump && vehicle.item)
        sound_StartObjectSound(vehicle, vehicle.item->loopSounds[loop].set, vehicle.pose.position, loop, kSoundLinger,
                               pitch, std::min(volume, kFullEmitterVolume), vehicle.velocity);
}

void motion_SoundEngine(WorldObject& vehicle, Fixed speed)
{
    constexpr int kEngineLevelPerSpeed = 512;
    // Speed is capped before the multiplication, which bounds the product; the level is capped
    // again where it serves as pitch and volume.
    const int level = std::min(fixed_Abs(speed), kFullEmitterVolume) * kEngineLevelPerSpeed;
    if (speed != 0 && !vehicle.has(ObjectFlag::Dead))
        motion_KeepSounding(vehicle, 0, std::min(level, kFullEmitterVolume) + 1, level);
}

void motion_Glide(AIBlock& pilot)
{
    WorldObject& vehicle = *pilot.object;
    if (vehicle.has(ObjectFlag::Dead))
        return;
    PosAngles& pose = vehicle.pose;
    PosAngles& reported = pilot.networkPose;
    // The reported pose is itself carried on by the velocity, so the vehicle has a moving mark to
    // follow until the pose is next replaced.
    reported.position += vehicle.velocity;
    glide(pose.position.x, reported.position.x);
    glide(pose.position.y, reported.position.y);
    glide(pose.position.z, reported.position.z);
    glide(pose.heading, reported.heading);
    glide(pose.pitch, reported.pitch);
    glide(pose.roll, reported.roll);
    glide(pilot.turretYaw, pilot.aimYaw);
    glide(pilot.turretPitch, pilot.aimPitch);
}

void ai_StepControlRamps(AIBlock& pilot)
{
    for (AIRamp& ramp : pilot.ramps) {
        if (ramp.direction == 0)
            continue;
        const Fixed value = ramp.value + (ramp.direction == 1 ? ramp.step : -ramp.step);
        ramp.value = std::clamp(value, 0, kFixedOne);
        // A ramp stops only when the clamp has cut something off. From 0.9 with a step of 0.25 it
        // is cut to 1 and stops; one that lands exactly on 1 stops a pump later.
        if (ramp.value != value)
            ramp.direction = 0;
    }
}

void ai_SpawnPointEffects(WorldObject& vehicle, const ModelObject* model, std::string_view pointName, int effect)
{
    const Fixed range = gameloop_State.frameCounter % kSparseEffectInterval == 0 ? kSparseEffectRange : kEffectRange;
    if (!model || geo_LevelLength(vehicle.pose.position - cam_State.pose.position) > range)
        return;
    const FixedMatrix matrix = obj_BuildMatrix(vehicle);
    for (const ModelUserPoint& point : model->points)
        if (str_EqualNoCase(point.name, pointName))
            ptcl_SpawnEffect({.effect = effect,
                              .parent = &vehicle,
                              .position = math_TransformPoint(matrix, point.position),
                              .velocity = math_RotateVector(matrix, point.direction)});
}

Fixed ai_GetFloorHeight(WorldObject& vehicle, Fixed radius)
{
    // A radius of 0 still needs a step to probe with: 2 units, so 32 over the sixteen steps.
    const Fixed step = radius != 0 ? radius : kFloorProbeStep;
    Fixed floor = obj_GetSupportHeight(vehicle, 0, 0, step * kFloorProbeSteps, step, Supports::Landable);
    if (radius != 0)
        floor = std::max(floor, highestAround(vehicle.pose.position, radius, terrain_GetHeight));
    floor = std::max(floor, env_Settings.waterHeight);

    const AIBlock* pilot = vehicle.aiBlock;
    if (!pilot)
        return floor;
    // The wreck's offset applies only where there is a husk model; without one, a dead vehicle
    // rests at its usual height.
    const bool wrecked = (vehicle.has(ObjectFlag::Dead) || vehicle.health <= 0) && vehicle.huskModel;
    return floor + (wrecked ? pilot->wreckFloorOffset : pilot->floorOffset);
}

Fixed ai_GetMaxGroundHeight(WorldObject& vehicle)
{
    const FixedVec3& at = vehicle.pose.position;
    // The floor height already has the pilot's offset in it, so the bare water height is compared
    // as well.
    return std::max({terrain_GetCoarseMaxHeight(at.x, at.y), highestAround(at, kLookAround, terrain_GetCoarseMaxHeight),
                     ai_GetFloorHeight(vehicle, kLookAround), env_Settings.waterHeight});
}
