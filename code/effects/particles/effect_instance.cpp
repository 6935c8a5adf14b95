/*
 * Runs a live effect from spawning to its end by passing each operation on to its particle
 * systems. Spawning puts the instance in the manager's list, starts its systems and then aims
 * them; destruction tells the holder and the owner before the instance goes.
 */
#include "effects/particles/effect_instance.h"

#include "effects/particles/particle_birth.h"
#include "effects/particles/particle_manager.h"
#include "world/world_object.h"

#include <cmath>

using platform::Mat4;
using platform::Vec3;

EffectInstance* ptclmgr_SpawnInstance(ParticleManager& manager, EffectDef* definition, Vec3 position, Vec3 direction,
                                      bool timeLimited)
{
    std::unique_ptr<EffectInstance> made = definition ? effect_CreateInstance(*definition) : nullptr;
    if (!made)
        return nullptr;
    EffectInstance& instance = ptcllist_Append(manager.instances, std::move(made));
    // Handlers hear of the instance while it is already listed but before its systems are started.
    ptclmgr_Send(manager, ParticleMessage::InstanceMade, &instance);

    // A system adds its child to the list, started, as it starts.
    for (const auto& system : instance.systems) {
        // Children that join the list during this loop are reached by it too, and starting them
        // twice is what this test prevents.
        if (!system->started)
            system->Start({.position = position, .direction = direction, .timeLimited = timeLimited}, instance);
    }
    // Comes after the loop so that the children are aimed as well.
    effect_Orient(instance, direction);
    return &instance;
}

void effect_Move(EffectInstance& instance, Vec3 position)
{
    for (const auto& system : instance.systems) {
        // Taken for each system before its position is overwritten, so that its bounds shift by
        // exactly its own movement.
        const Vec3 displacement = position - system->position;
        system->position = position;
        system->bounds.min += displacement;
        system->bounds.max += displacement;
    }
}

void effect_Orient(EffectInstance& instance, Vec3 direction)
{
    const Vec3 axis = normalize(direction);
    // No frame is built around a zero direction or one straight up or down, such as (0, -3, 0);
    // those use the identity.
    const Mat4 orientation = axis == Vec3{} || std::abs(axis.y) == 1 ? Mat4::identity() : ptcl_FrameAround(axis);
    for (const auto& system : instance.systems) {
        if (!system->has(ParticleFlag::EmitVector))
            continue;
        system->direction = direction;
        system->orientation = orientation;
        // For a pure rotation the transpose is the inverse.
        system->inverseOrientation = transpose(orientation);
    }
}

void effect_Emit(EffectInstance& instance, Vec3 position, Vec3 direction)
{
    for (const auto& system : instance.systems) {
        if (!system->isChild)
            system->EmitParticle({.origin = position, .direction = direction});
    }
}

void effect_StopEmitting(EffectInstance& instance)
{
    for (const auto& system : instance.systems) {
        if (!system->isChild)
            system->StopEmitting();
    }
}

void effect_SetCallback(EffectInstance& instance, EffectEndCallback onEnd, void* argument)
{
    instance.onEnd = onEnd;
    instance.argument = argument;
}

void effect_RemoveSystemNode(EffectInstance& instance, PtclListNode<ParticleSystem> node)
{
    std::unique_ptr<ParticleSystem> system = ptcllist_Remove(instance.systems, node);
    // An answer of 0 means the handler now owns the system; after any other answer it is freed on
    // return.
    if (ptclmgr_Send(instance.manager, ParticleMessage::SystemEnding, system.get()) == 0)
        system.release(); // NOLINT(bugprone-unused-return-value): the handler has taken it over.
}

void effect_DestroySystems(EffectInstance& instance)
{
    // Starts from the front each time, since the removed node can't be stepped from.
    while (!instance.systems.empty())
        effect_RemoveSystemNode(instance, instance.systems.begin());
}

void effect_Destroy(EffectInstance& instance)
{
    // Runs first, while the systems and the owner's link are still in place for the callback to
    // look at.
    if (instance.onEnd)
        instance.onEnd(&instance, instance.argument);
    ptcllist_Clear(instance.systems);
    // The owner may carry a different effect by now, and that link must stay.
    if (instance.owner && instance.owner->attachedEffect == &instance)
        instance.owner->attachedEffect = nullptr;
}
