/*
 * Gathers the small steps by which objects die: telling the stage from flags and health, setting
 * the flags, stamping the time, and passing reports, blasts, effects and sounds on to the network,
 * simulation, effects and sound systems. The functions keep no state of their own; what lasts is
 * in the object's flags and destructionTime. Elapsed time means something only once the object has
 * been stamped.
 */
#include "world/destruction.h"

#include "core/base/random.h"
#include "world/effects_link.h"
#include "world/explosions.h"
#include "world/game_sound.h"
#include "world/net_link.h"
#include "world/play_state.h"
#include "world/render_link.h"
#include "world/sim_link.h"

LifeStage obj_LifeStage(const WorldObject& object)
{
    // The flags are tested before health, so an object already marked dead never counts as dying
    // again, though its health is still below 1.
    if (object.has(ObjectFlag::Dead))
        return object.has(ObjectFlag::Husk) ? LifeStage::Settled : LifeStage::Unreported;
    return object.health < 1 ? LifeStage::Dying : LifeStage::Alive;
}

void obj_MarkDestroyed(WorldObject& object, ObjectFlags flags)
{
    obj_RemoveMarks(object);
    object.flags.set(flags);
}

void obj_StampDestruction(WorldObject& object)
{
    // Zero stands for not yet stamped, which lets callers repeat this call without moving the
    // time.
    if (object.destructionTime == 0)
        obj_RestartDestruction(object);
}

void obj_RestartDestruction(WorldObject& object)
{
    object.destructionTime = int(gameloop_State.frameCounter);
}

int obj_PumpsSinceDestruction(const WorldObject& object)
{
    // Stamped at frame 1000 and asked at 1064, this gives 64. Without a stamp it gives the whole
    // frame counter.
    return int(gameloop_State.frameCounter) - object.destructionTime;
}

void obj_ReportKill(WorldObject& object)
{
    // The part comes from the latest hit on record, so report before another hit is dealt with.
    netlink_Server().broadcastObjectKilled(object, dmg_GetLastHit().part);
}

void obj_PlayDeathSound(const WorldObject& object)
{
    if (object.item)
        sound_PlayAt(object.item->deathSound.set, object.pose.position, &object);
}

void obj_PlayAmbientSound(const WorldObject& object)
{
    if (object.item)
        sound_PlayAt(object.item->interruptSound.set, object.pose.position, &object);
}

int obj_AmbientInterval()
{
    constexpr int kLeastSteps = 5;
    constexpr int kRandomStepShift = 14; // Up to three steps more.
    constexpr int kPumpsPerStep = 64;
    // The shift leaves 0 to 3, so the result runs from 5 * 64 = 320 to 8 * 64 = 512 pumps.
    return (kLeastSteps + (math_Rand() >> kRandomStepShift)) * kPumpsPerStep;
}

void obj_SpawnDeathEffect(const WorldObject& object, const FixedVec3& position, WorldObject* parent)
{
    if (object.item && !object.item->deathEffect.empty())
        fxlink_Effects().spawnEffectByName(parent, nullptr, position, object.item->deathEffect);
}

void obj_ShowEffect(StockEffectName effect, const FixedVec3& position, WorldObject* parent)
{
    fxlink_Effects().spawnEffectAt(parent, nullptr, position, ptcl_StockEffects[effect]);
}

void obj_Explode(WorldObject& object, int size)
{
    PosAngles point = object.pose;
    point.position.z += kFixedOne;
    netlink_Server().explosionAt(object.killer, point, size);
}

void obj_QueueCollapseBlasts(WorldObject& building)
{
    simlink_Sim().queueBlast(KillZone::OrganicBlast, building.pose.position, &building);
    simlink_Sim().queueBlast(KillZone::ItemBlast, building.pose.position, &building);
}

void obj_RepaintGround(const WorldObject& object)
{
    // A radius of 10 repaints 20 to each side but only 10 up and down.
    const FixedVec3 reach{2 * object.radius, 2 * object.radius, object.radius};
    renderlink_Scene().invalidateTerrainArea(object.pose.position - reach, object.pose.position + reach);
}
