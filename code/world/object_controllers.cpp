/*
 * Moves and animates objects through think functions: sound sources, rail cars, a sinking object,
 * mounted parts, machines and a falling crane jib. A think may hand the object on by replacing its
 * think pointer, as objctl_GenxThink does when its support dies and objctl_CraneFall does on
 * landing. Things that must happen once are guarded by bits in classState.stagesDone, and train
 * cars pass their motion along through the velocity of the car they are linked to.
 */
#include "world/object_controllers.h"

#include "audio/audio.h"
#include "models/model_object.h"
#include "world/destruction.h"
#include "world/effects_link.h"
#include "world/movement.h"
#include "world/render_link.h"
#include "world/session.h"
#include "world/sound_emitters.h"
#include "world/steering.h"
#include "world/terrain/terrain_query.h"

#include <algorithm>

namespace {

constexpr int kLongLingeringLoops = 2;
constexpr int kLongLinger = 372;
constexpr int kShortLinger = 124;
constexpr int kMachineLinger = 30;

constexpr int kRockingPerUnit = 2048;
constexpr int kRockingAmplitude = 4;

constexpr Fixed kSunkDepth = fixed_FromUnits(-16);
constexpr int kSunkCountdown = 0xFFFFFFF; // Long enough that the class hook is never called again.
constexpr int kFirmlyMountedItems[] = {1415, 1416};

// The caller must have checked that the object has an item.
void keepLoop(WorldObject& object, int slot, int linger)
{
    if (const SoundSet* loop = object.item->loopSounds[slot].set)
        sound_StartObjectSound(object, loop, object.pose.position, slot, linger, kFixedOne, kFullEmitterVolume);
}

// An unlinked car gets 0 and stands still. A car that thinks before its lead copies the velocity
// of the lead's previous think.
Fixed leadVelocity(const WorldObject& car)
{
    const WorldObject* lead = car.vehicle.trainLinks[0];
    return lead ? lead->velocity.y : 0;
}

void rollAlongTrack(WorldObject& car, Fixed velocity)
{
    car.velocity = {0, velocity, 0};
    car.pose.position.y += velocity;
}

// True the first time only.
bool takeStage(WorldObject& object, StageDone stage)
{
    const bool done = object.classState.stagesDone.has(stage);
    object.classState.stagesDone.set(stage);
    return !done;
}

void fireDeathEffects(WorldObject& object, float progress)
{
    for (std::size_t i = 0; i < object.item->deathEffects.size(); ++i) {
        const DeathEffect& effect = object.item->deathEffects[i];
        // The stage is taken last, so an effect that is unused or not yet due does not spend its
        // bit. Effect 2 uses FirstDeathEffect shifted by 2, so the bits above FirstDeathEffect
        // must stay free for as many effects as an item can have.
        if (effect.used && progress > effect.progress &&
            takeStage(object, StageDone(int(StageDone::FirstDeathEffect) << i)))
            fxlink_Effects().spawnAtModelPoints(object, *object.huskModel, effect.pointName, effect.effectName);
    }
}

void stageDestruction(WorldObject& object)
{
    const float progress = renderlink_Scene().setDestroyStages(object);
    if (net_Session.isMultiplayerHost() && takeStage(object, StageDone::KillReported))
        obj_ReportKill(object);
    // Death effects belong to progress below 1. The collapse blasts wait until it reaches 1, or
    // come at once when there is no husk model.
    if (object.huskModel && progress < 1)
        fireDeathEffects(object, progress);
    else if (net_Session.hosting && obj_Category(object) == ItemCategory::Building &&
             takeStage(object, StageDone::BlastsQueued))
        obj_QueueCollapseBlasts(object);
}

} // namespace

void objctl_EnvsThink(WorldObject& object)
{
    for (int slot = 0; object.item && slot < kItemLoopSounds; ++slot)
        keepLoop(object, slot, slot < kLongLingeringLoops ? kLongLinger : kShortLinger);
}

void objctl_CargThink(WorldObject& object)
{
    object.turnRates.heading = 0;
    rollAlongTrack(object, leadVelocity(object));
    // The roll follows the distance travelled, not time, so a standing car does not rock.
    object.pose.roll = kRockingAmplitude * math_SinCosFast(object.pose.position.y * kRockingPerUnit).cos;
    obj_RefreshStaticMatrix(object);
}

void objctl_LocoThink(WorldObject& object)
{
    const bool northbound = object.pose.heading >= 0;
    // Snaps to one of the two track directions, keeping only the sign of the heading; a heading of
    // 0 counts as northbound.
    object.pose.heading = northbound ? kQuarterTurn : -kQuarterTurn;
    object.turnRates.heading = 0;
    const Fixed ownVelocity = (northbound ? object.speed : -object.speed) / kPumpsPerSpeedUnit;
    // At zero speed it is pulled like a car by whatever it is linked to.
    rollAlongTrack(object, object.speed == 0 ? leadVelocity(object) : ownVelocity);

    // A dead engine changes speed twice as fast. The new speed is stored after the move, so it
    // first shows in the next think.
    const Fixed acceleration = steer_Acceleration(object) * (object.has(ObjectFlag::Dead) ? 2 : 1);
    object.speed = steer_Approach(object.speed, object.wantedSpeed, acceleration);
    obj_RefreshStaticMatrix(object);
}

void objctl_ParaThink(WorldObject& object)
{
    constexpr int kLevellingPumps = kFixedOne / 300;
    constexpr Angle kPitchPerPump = 3 * 1638400;
    constexpr Fixed kFloatingSinkRate = kFixedOne / 64;
    constexpr int kDivingSinkFactor = 3;

    // The class countdown serves as the clock: above kLevellingPumps the object dives, and below
    // it the pitch falls in step with the count, from 491520000 at 100 to 0 at 0. The large
    // kSunkCountdown therefore also puts a sunk object back into the dive.
    const bool diving = object.periodicCountdown > kLevellingPumps;
    object.pose.pitch = diving ? kQuarterTurn : object.periodicCountdown * kPitchPerPump;
    object.pose.position.z -= (diving ? kDivingSinkFactor : 1) * kFloatingSinkRate;
    if (object.pose.position.z < kSunkDepth)
        object.periodicCountdown = kSunkCountdown;
    obj_RefreshStaticMatrix(object);
}

void objctl_GenxThink(WorldObject& object)
{
    obj_UpdateMatrix(object);
    // The matrix is brought up to date before it is declared static.
    object.flags.set(ObjectFlag::StaticMatrix);
    const WorldObject* parent = object.supportObject;
    // Without a support, or while it lives, the part stays put. The two firmly mounted items stay
    // even when it is dead.
    if (!parent || !parent->has(ObjectFlag::Dead) || std::ranges::count(kFirmlyMountedItems, obj_ItemId(object)))
        return;
    object.velocity.z -= kGravity;
    object.bounceCount = 1;
    object.think = obj_ThinkBallistic;
    object.subStepThink = nullptr;
}

void objctl_UpfxThink(WorldObject& object)
{
    if (!object.item)
        return;
    // Has to come before the kDestroyed test, which would otherwise end the think before a husk
    // could play its stages.
    if (object.has(ObjectFlag::Husk))
        stageDestruction(object);
    if (object.has(kDestroyed))
        return;
    if (object.model && !object.item->powerUpEffect.empty() && takeStage(object, StageDone::ParticleSpawned))
        fxlink_Effects().spawnAtModelPoints(object, *object.model, "pfx0", object.item->powerUpEffect);
    if (audio_IsOn())
        keepLoop(object, 0, kMachineLinger);
}

void objctl_CraneFall(WorldObject& jib)
{
    // The jib is modelled where it sits on the base, so it has the base's height to fall.
    FixedVec3& position = jib.pose.position;
    Fixed ground = terrain_GetHeight(position.x, position.y);
    // Lowers the resting height by the base's extent: with terrain at 5 and a box from -2 to 10,
    // the jib stops at 5 + 2 - 10 = -3.
    if (const WorldObject* base = jib.building.cranePartner; base && base->model)
        ground += fixed_Abs(base->model->collision.box.min.z) - fixed_Abs(base->model->collision.box.max.z);

    // The speed grows before the move, so a jib starting from rest has dropped 1, 3 and then 6
    // units after three calls.
    jib.velocity.z -= kFixedOne;
    position.z += jib.velocity.z;
    if (position.z <= ground) {
        position.z = ground;
        // Negative health and a countdown of 0 let the class hook take the jib through its death
        // without further waiting.
        jib.health = -1;
        jib.periodicCountdown = 0;
        jib.think = objctl_UpfxThink;
        jib.subStepThink = nullptr;
    }
    obj_RefreshStaticMatrix(jib);
}
