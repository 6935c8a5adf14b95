/*
 * Gives wrecks their shared steps: holding and dropping effects through slots that the caller
 * owns, comparing points with the water height, playing sounds at a wreck, and moving falling
 * pieces one pump at a time.
 */
#include "world/wrecks/wreck_support.h"

#include "world/effects_link.h"
#include "world/env_settings.h"
#include "world/game_sound.h"
#include "world/session.h"
#include "world/sim_link.h"

namespace {

constexpr Fixed kSettlingSpeed = kFixedOne / 16;

} // namespace

void wreck_Keep(EffectInstance*& slot, EffectInstance* effect)
{
    slot = effect;
    // The hook gets the slot's own address, so the slot must stay in place while the effect runs.
    fxlink_Effects().setEffectCallback(effect, simlink_Sim().nullPartHook, &slot);
}

void wreck_Release(EffectInstance*& slot)
{
    if (slot)
        fxlink_Effects().stopEffect(*slot);
    slot = nullptr;
}

FixedVec3 wreck_AtSurface(const FixedVec3& point)
{
    return {point.x, point.y, env_Settings.waterHeight};
}

bool wreck_IsUnderWater(const FixedVec3& point)
{
    return point.z < env_Settings.waterHeight;
}

void wreck_Play(GlobalSetName sound, const WorldObject& wreck)
{
    sound_PlayAt(snd_GlobalSets[sound], wreck.pose.position, &wreck);
}

void wreck_QueueBlast(const FixedVec3& point, WorldObject* owner)
{
    if (net_Session.hosting)
        simlink_Sim().queueBlast(KillZone::OrganicBlast, point, owner);
}

bool wreck_Fall(FixedVec3& position, FixedVec3& velocity)
{
    const bool wasUnder = wreck_IsUnderWater(position);
    // The medium is chosen before the move, so the pump that crosses the surface still falls as in
    // air. The next one halves x and y and sinks at 1/16.
    if (wasUnder)
        velocity = {velocity.x / 2, velocity.y / 2, -kSettlingSpeed};
    else
        velocity.z -= kWreckGravity;
    position += velocity;
    return !wasUnder && wreck_IsUnderWater(position);
}

void wreck_ClearThinks(WorldObject& wreck)
{
    wreck.think = nullptr;
    wreck.subStepThink = nullptr;
}
