/*
 * Lets game code start, steer and end particle effects using its own fixed-point vectors and
 * objects. The spawning functions all lead to ptcl_SpawnEffect, which finds the definition,
 * converts the vectors and ties the new instance to its parent. Effects are named either by text
 * or by an index that counts from 1 in the manager's handles, with 0 for none. When particles are
 * off or there is no manager, lookups give 0 and spawns give null, so callers must accept both.
 */
#include "effects/effect.h"

#include "core/base/maths.h"
#include "core/base/strings.h"
#include "core/settings/switches.h"
#include "effects/particles/particle_manager.h"
#include "models/model_object.h"
#include "world/item_def.h"
#include "world/object_store.h"
#include "world/render_link.h"
#include "world/stock_effects.h"

namespace {

// Lookup and spawning pass through here, so the switch turns off both at once.
ParticleManager* activeManager()
{
    return main_Switches.noParticles ? nullptr : ptcl_State.manager;
}

// An index of 1 or more wins over the name. With 3 handles, index 3 reads data[2] and index 4
// gives null.
EffectDef* definitionFor(const ParticleManager& manager, const EffectSpawn& request)
{
    if (request.effect < 1)
        return request.name.empty() ? nullptr : ptclmgr_FindDef(manager, request.name);
    return request.effect <= manager.handles.count ? manager.handles.data[request.effect - 1] : nullptr;
}

// The zones under the rotors place each particle of these themselves.
bool isRotorWash(int effect)
{
    // The test takes in all indices between these two, so the rotor wash effects must be
    // registered in one unbroken run. A first index of 0 means they are not registered.
    const int first = ptcl_StockEffects["Effect_RwDust"];
    const int last = ptcl_StockEffects["Effect_RwSand"];
    return first != 0 && effect >= first && effect <= last;
}

// The first match wins. Null, for want of a model, an item or a matching point, makes
// ptcl_UpdateObjectEffect use the object's position.
const ModelUserPoint* effectPointOf(const WorldObject& object)
{
    if (!object.model || !object.item)
        return nullptr;
    for (const ModelUserPoint& point : object.model->points) {
        if (str_EqualNoCase(point.name, object.item->effectPoint))
            return &point;
    }
    return nullptr;
}

} // namespace

// Registers the name on first use: with 5 handles in place a new name gets 6, and the search finds
// it there afterwards.
int ptcl_GetEffectIndex(std::string_view name)
{
    ParticleManager* manager = activeManager();
    if (!manager || name.empty())
        return 0;
    for (int i = 0; i < manager->handles.count; ++i) {
        if (str_EqualNoCase(manager->handles.data[i]->id, name))
            return i + 1;
    }

    EffectDef* definition = ptclmgr_FindDef(*manager, name);
    if (!definition) {
        // An unknown name gets its own copy of the stock effect, and so an index of its own; 0 is
        // left for when there is no stock effect either.
        const EffectDef* stock = ptclmgr_FindDef(*manager, "stockeffect");
        if (!stock)
            return 0;
        definition = &stock->Clone(name);
    }
    // After the append the count is also the new entry's index, since indices start at 1.
    return ptclarray_Append(manager->handles, definition) ? manager->handles.count : 0;
}

EffectInstance* ptcl_SpawnEffect(const EffectSpawn& request)
{
    ParticleManager* manager = activeManager();
    if (!manager)
        return nullptr;
    // The last argument is false only for rotor wash, which is recognised by index; a request by
    // name does not count as such.
    EffectInstance* effect =
        ptclmgr_SpawnInstance(*manager, definitionFor(*manager, request), math_FixedToD3DVector(request.position),
                              math_FixedToD3DVector(request.velocity), !isRotorWash(request.effect));
    if (!effect)
        return nullptr;
    effect->owner = request.parent;
    ptcl_SetEffectCallback(effect, request.onEnd, request.argument);
    // These are the parent's rooms at launch; ptcl_IsOwnerVisible brings them up to date later.
    if (request.parent)
        effect->ownerRooms = request.parent->indoorRefs;
    return effect;
}

// A null velocity means none, and the effect starts with a zero vector.
EffectInstance* ptcl_SpawnEffectAt(WorldObject* parent, const FixedVec3* velocity, const FixedVec3& position,
                                   int effect)
{
    return ptcl_SpawnEffect(
        {.effect = effect, .parent = parent, .position = position, .velocity = velocity ? *velocity : FixedVec3{}});
}

// The name is looked up on each call. Unlike ptcl_GetEffectIndex, this makes no stock copy for an
// unknown name.
EffectInstance* ptcl_SpawnEffectByName(WorldObject* parent, const FixedVec3* velocity, const FixedVec3& position,
                                       std::string_view name)
{
    return ptcl_SpawnEffect(
        {.name = name, .parent = parent, .position = position, .velocity = velocity ? *velocity : FixedVec3{}});
}

int ptcl_SpawnAtModelPoints(WorldObject& object, const ModelObject& model, std::string_view pointName,
                            std::string_view effectName)
{
    return ptcl_SpawnAtModelPointsEx(object, model, pointName, effectName, {});
}

// Returns the number of matching points, not of effects started. With 3 matches and room for 2, it
// starts all three, stores two and returns 3, so the caller must not read spawned up to the count
// unchecked; stored entries may also be null.
int ptcl_SpawnAtModelPointsEx(WorldObject& object, const ModelObject& model, std::string_view pointName,
                              std::string_view effectName, std::span<EffectInstance*> spawned)
{
    int count = 0;
    for (const ModelUserPoint& point : model.points) {
        if (!str_EqualNoCase(point.name, pointName))
            continue;
        const FixedMatrix& matrix = obj_UpdateMatrix(object);
        // The direction is only rotated, while the position below is also moved to the object's
        // place; the direction then serves as the velocity.
        const FixedVec3 direction = math_RotateVector(matrix, point.direction);
        EffectInstance* effect =
            ptcl_SpawnEffectByName(&object, &direction, math_TransformPoint(matrix, point.position), effectName);
        if (count < std::ssize(spawned))
            spawned[count] = effect;
        ++count;
    }
    return count;
}

// A null callback changes nothing, so this cannot be used to remove one.
void ptcl_SetEffectCallback(EffectInstance* effect, EffectEndCallback onEnd, void* argument)
{
    if (effect && onEnd)
        effect_SetCallback(*effect, onEnd, argument);
}

void ptcl_SetEffectPosition(EffectInstance& effect, const FixedVec3& position)
{
    effect_Move(effect, math_FixedToD3DVector(position));
}

void ptcl_EmitAt(EffectInstance& effect, const FixedVec3& position)
{
    effect_Emit(effect, math_FixedToD3DVector(position), kParticleUp);
}

void ptcl_StopEffect(EffectInstance& effect)
{
    effect_StopEmitting(effect);
}

// Does the same as ptcl_StopEffect; destroying the particle systems is left to ptcl_KillEffect.
void ptcl_FinishEffect(EffectInstance& effect)
{
    effect_StopEmitting(effect);
}

// Stops every matching effect of the owner, not just the first. It reads the manager directly, so
// it still works while the noParticles switch is on.
void ptcl_StopObjectEffectByName(const WorldObject& owner, std::string_view name)
{
    if (!ptcl_State.manager)
        return;
    for (const auto& effect : ptcl_State.manager->instances) {
        if (effect->owner == &owner && str_EqualNoCase(effect->definition.id, name))
            effect_StopEmitting(*effect);
    }
}

void ptcl_KillEffect(EffectInstance& effect)
{
    effect_DestroySystems(effect);
}

void ptcl_UpdateObjectEffect(WorldObject& object)
{
    if (!object.attachedEffect)
        return;
    const ModelUserPoint* point = effectPointOf(object);
    // Without a point only the position follows the object, and the effect's orientation is left
    // alone.
    if (!point)
        return ptcl_SetEffectPosition(*object.attachedEffect, object.pose.position);
    ptcl_SetEffectPosition(*object.attachedEffect, math_TransformPoint(obj_UpdateMatrix(object), point->position));
    effect_Orient(*object.attachedEffect, math_FixedToD3DVector(point->direction));
}

// An effect whose owner is another object is neither stopped nor cleared from this one.
void ptcl_DetachObjectEffect(WorldObject& object)
{
    if (!object.attachedEffect || object.attachedEffect->owner != &object)
        return;
    effect_StopEmitting(*object.attachedEffect);
    object.attachedEffect = nullptr;
}

// An effect without an owner always counts as visible. Otherwise the rooms are refreshed first, so
// the answer follows an owner that has moved between rooms.
bool ptcl_IsOwnerVisible(EffectInstance& effect)
{
    if (!effect.owner)
        return true;
    effect.ownerRooms = effect.owner->indoorRefs;
    return renderlink_Scene().roomsVisible(effect.ownerRooms);
}
