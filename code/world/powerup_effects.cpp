/*
 * Ties the placed items marked as power-ups to the simulation's definitions and starts their
 * attached effects. effect_SpawnAll walks the item store, deletes a power-up that has no
 * definition and binds the others. Binding stores the effect's number and its point on the model
 * before it calls effect_StartObject, which reads both.
 */
#include "world/draw_types.h"

#include "models/model_object.h"
#include "weapons/powerup.h"
#include "world/effects_link.h"
#include "world/objdata.h"
#include "world/object_store.h"
#include "world/sim_link.h"

namespace {

constexpr int kNotRespawning = -1;

void bindPowerUp(WorldObject& object, PowerUpDef& definition)
{
    object.think = simlink_Sim().powerUpRespawnThink;
    PowerUpState& powerUp = object.powerUp;
    powerUp.definition = &definition;
    powerUp.pickupAction = definition.pickupAction;
    powerUp.respawnAction = definition.respawnAction;
    powerUp.respawnCountdown = kNotRespawning;
    powerUp.defaultEffectPoint = obj_FindPointNumber(object.model, "EFFECT");

    const ItemDef& item = *object.item;
    // Cleared before the early return, so an item that names no effect ends up with none attached.
    object.attachedEffect = nullptr;
    if (item.effect.empty())
        return;
    powerUp.effectIndex = fxlink_Effects().effectIndex(item.effect);
    powerUp.effectPoint = obj_FindPointNumber(object.model, item.effectPoint);
    effect_StartObject(object);
}

} // namespace

void effect_SpawnAll()
{
    for (WorldObject& object : obj_Store.items) {
        if (!obj_HasAttribute(object, ItemAttribute::PowerUp))
            continue;
        if (PowerUpDef* definition = simlink_Sim().findPowerUp(object.item->kind.powerUpName()))
            bindPowerUp(object, *definition);
        else
            obj_Delete(&object);
    }
}

void effect_StartObject(WorldObject& powerUp)
{
    EffectSpawn request{.effect = powerUp.powerUp.effectIndex, .parent = &powerUp, .position = powerUp.pose.position};
    const int number = powerUp.powerUp.effectPoint;
    // Point numbers count from 1, so number 3 is points[2]. With no model, or a number out of
    // range, the effect starts at the object's own position and the request's velocity keeps its
    // default.
    if (powerUp.model && number > 0 && number <= std::ssize(powerUp.model->points)) {
        const ModelUserPoint& point = powerUp.model->points[number - 1];
        const FixedMatrix& matrix = obj_UpdateMatrix(powerUp);
        request.position = math_TransformPoint(matrix, point.position);
        request.velocity = math_RotateVector(matrix, point.direction);
    }
    powerUp.attachedEffect = fxlink_Effects().spawnEffect(request);
}
