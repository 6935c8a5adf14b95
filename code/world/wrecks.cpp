/*
 * Turns a destroyed object into a wreck and runs it until it rests. wreck_KillObject looks up the
 * unit type in kDeaths, lets wreck_DefaultDeath set off the blast and throw the pieces, installs
 * the row's update as the think and runs its start, then lights the effects. From then on the
 * update moves the wreck, and wreck_TrackDeadEffects keeps smoke and fire on the husk's points.
 * The effect slots and the list live in object.wreck. After a load, wreck_Resume uses the same
 * table to decide whether the wreck still moves.
 */
#include "world/wrecks.h"

#include "characters/ai/ai_block.h"
#include "core/base/random.h"
#include "models/dynamic_lights.h"
#include "models/model_object.h"
#include "world/effects_link.h"
#include "world/game_sound.h"
#include "world/render_link.h"
#include "world/sim_link.h"
#include "world/terrain/terrain_query.h"
#include "world/timed_sounds.h"
#include "world/wrecks/wreck_support.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kFlashColour = 0xFFFFC080;
constexpr int kFlashLife = 31;
constexpr DynLightFlag kWreckFlash{0x200};
constexpr Fixed kLeastKick = kFixedOne / 16;
constexpr int kFlareUpChance = 16; // In 65536, each pump.
// A bounce keeps 3/4 of the wreck's sideways speed and throws it back up at a tenth of its fall.
constexpr Fixed kBounceKeeps = 3;
constexpr Fixed kBounceKeepsDivisor = 4;
constexpr Fixed kReboundDivisor = -10;

// Multiplies before dividing, so that whole-number rounding costs little: a sideways speed of 400
// becomes 300, and a fall of -500 becomes a rise of 50. A fall slower than 10 rounds to no rise at
// all.
void bounce(WorldObject& wreck)
{
    --wreck.bounceCount;
    wreck.turnRates.heading /= 2;
    wreck.turnRates.pitch /= 2;
    wreck.velocity = {wreck.velocity.x * kBounceKeeps / kBounceKeepsDivisor,
                      wreck.velocity.y * kBounceKeeps / kBounceKeepsDivisor, wreck.velocity.z / kReboundDivisor};
}

// Runs on the landing that finds bounceCount at zero. Since wreck_DefaultDeath sets the count to
// 1, that is normally the second landing.
void settle(WorldObject& wreck)
{
    wreck_StopObject(wreck);
    renderlink_Scene().addTerrainMark(wreck.pose.position.x, wreck.pose.position.y, kScorchImpact);
    wreck_Play("IMP_VCL_DROP", wreck);
    wreck_QueueBlast(wreck.pose.position, &wreck);
}

// Where the bottom of the husk meets the ground.
Fixed restHeight(const WorldObject& wreck)
{
    const FixedVec3& position = wreck.pose.position;
    return terrain_GetHeight(position.x, position.y) - fixed_Abs(wreck.huskModel->lowestHeight());
}

void wreck_UpdateGeneric(WorldObject& wreck)
{
    FixedVec3& position = wreck.pose.position;
    if (wreck_Fall(position, wreck.velocity)) {
        obj_ShowEffect("Effect_MedSplash", wreck_AtSurface(position));
        sound_PlayAt(snd_GlobalSets["IMP_DEBLRG_WATER"], wreck_AtSurface(position), &wreck);
    }
    wreck_TrackDeadEffects(wreck);

    const Fixed rest = restHeight(wreck);
    if (position.z <= rest) {
        // Tested before the position is moved to the rest height, because the move could lift the
        // wreck out of the water and change the answer. A sunk wreck just loses its thinks: it
        // leaves no scorch mark and sets off no second blast.
        const bool sunk = wreck_IsUnderWater(position);
        position.z = rest;
        if (sunk)
            wreck_ClearThinks(wreck);
        else if (wreck.bounceCount != 0)
            bounce(wreck);
        else
            settle(wreck);
    }
    // Comes last so that the matrix is made from the corrected height, not from the one the fall
    // reached.
    obj_RefreshStaticMatrix(wreck);
}

void wreck_StartGeneric(WorldObject&) {}

// A settled wreck lies at its rest height, and one that lies there and rises has just bounced: any other in the air
// is taken to be on its first fall.
bool wreck_ResumeGeneric(WorldObject& wreck)
{
    const FixedVec3& position = wreck.pose.position;
    const Fixed rest = restHeight(wreck);
    // The exact comparison works because the update sets a landed wreck to precisely this height.
    // Such a wreck has used its one bounce, so it resumes with a count of 0 and settles at the
    // next landing.
    const bool justBounced = position.z == rest && wreck.velocity.z > 0 && !wreck_IsUnderWater(position);
    wreck.bounceCount = justBounced ? 0 : 1;
    return position.z > rest || justBounced;
}

// What one unit type does when it dies. start runs once at death, update on each pump while the
// wreck moves, and resume after a load, where it restores what it can and tells whether update is
// still needed.
struct DeathRow {
    int unitType;
    ObjectFlags flags;
    void (*start)(WorldObject& wreck);
    ThinkFn update;
    bool (*resume)(WorldObject& wreck);
};

// A unit type without a row still gets the default death, but with a null update, so its wreck
// does not move. The functions of these rows read huskModel unchecked; die and wreck_Resume call
// them only when there is one.
constexpr DeathRow kDeaths[] = {
    {5, ObjectFlag::Dead, wreck_StartType5, wreck_UpdateType5, wreck_ResumeType5},
    {6, kDestroyed, wreck_StartType6, wreck_UpdateType6, wreck_ResumeType6},
    {7, kDestroyed, wreck_StartType7, wreck_UpdateType7, wreck_ResumeType7},
    {8, kDestroyed, wreck_StartType8, wreck_UpdateType8, wreck_ResumeType8},
    {1, kDestroyed, wreck_StartGeneric, wreck_UpdateGeneric, wreck_ResumeGeneric},
    {2, kDestroyed, wreck_StartGeneric, wreck_UpdateGeneric, wreck_ResumeGeneric},
    {10, kDestroyed, wreck_StartGeneric, wreck_UpdateGeneric, wreck_ResumeGeneric},
};

// The update that moves the wreck, wherever it is kept.
ThinkFn runningUpdate(const WorldObject& wreck)
{
    return wreck.think == simlink_Sim().turretThink && wreck.aiBlock ? wreck.aiBlock->carriedThink : wreck.think;
}

// A wreck that carries turrets keeps the think that carries them, and moves through the slot it keeps: left behind,
// its dead turrets would hang where it died, keep the speed they had, and never come to rest.
void installUpdate(WorldObject& object, const DeathRow& row)
{
    // Has to follow wreck_DefaultDeath, which writes the plain update into think. For a turret
    // carrier that is replaced here by the turret think, with the row's update in the carried
    // slot.
    AIBlock* pilot = object.aiBlock;
    if (object.item->parent && pilot && pilot->carriedThink) {
        pilot->carriedThink = row.update;
        object.think = simlink_Sim().turretThink;
    } else {
        object.think = row.update;
    }
    object.subStepThink = nullptr;
}

// The order matters: start comes after wreck_DefaultDeath because the ship types cancel the upward
// kick given there, and the flags come last because wreck_DefaultDeath turns back at an object
// that already has the Husk flag.
void die(WorldObject& object)
{
    const auto row = std::ranges::find(kDeaths, object.item->unitType, &DeathRow::unitType);
    if (row == std::end(kDeaths)) {
        wreck_DefaultDeath(object, nullptr);
        object.flags.set(kDestroyed);
        return;
    }
    wreck_DefaultDeath(object, row->update);
    if (object.huskModel) {
        installUpdate(object, *row);
        row->start(object);
    }
    object.flags.set(row->flags);
}

// Gives the number of points of that name.
int lightAtPoints(WorldObject& wreck, std::string_view point, std::string_view effect, WreckEffects& slots)
{
    if (effect.empty())
        return 0;
    const int points = fxlink_Effects().spawnAtModelPointsEx(wreck, *wreck.huskModel, point, effect, slots);
    // The spawn call writes the slots directly, so each is passed through wreck_Keep afterwards to
    // be held like an effect that was spawned singly.
    for (EffectInstance*& slot : slots)
        wreck_Keep(slot, slot);
    return points;
}

void trackSmoke(WorldObject& wreck, std::string_view pointName, int n, EffectInstance*& slot)
{
    // An empty slot skips the lookup, so smoke that has drowned is not lit again, even if its
    // point comes back above water. trackFire differs in this.
    const auto point = slot ? fxlink_Effects().debrisAttachPoint(wreck, *wreck.huskModel, pointName, n) : std::nullopt;
    if (point && wreck_IsUnderWater(*point))
        wreck_Release(slot);
    else if (point)
        fxlink_Effects().setEffectPosition(*slot, *point);
}

void trackFire(WorldObject& wreck, int n, EffectInstance*& slot)
{
    // Looked up even for an empty slot, since a point above water may flare up or take a new fire.
    const std::optional<FixedVec3> point = fxlink_Effects().debrisAttachPoint(wreck, *wreck.huskModel, "FIRE", n);
    if (!point)
        return;
    if (wreck_IsUnderWater(*point)) {
        // Steam rises only where a fire was burning, and the release that follows empties the
        // slot's claim, so it shows once for each drowning.
        if (slot)
            obj_ShowEffect("Effect_Boat01Steam", *point);
        wreck_Release(slot);
        return;
    }
    // 16 draws out of 65536 make one flare-up in 4096 pumps on average, for each fire point above
    // water and whether or not a fire burns there.
    if (math_RandC() < kFlareUpChance) {
        obj_ShowEffect("Effect_BoatExpSec", *point);
        wreck_Play("EXPLO_SHIP_SM", wreck);
    }
    if (slot)
        fxlink_Effects().setEffectPosition(*slot, *point);
    else if (wreck.item && !wreck.item->fireEffect.empty())
        wreck_Keep(slot, fxlink_Effects().spawnEffectByName(&wreck, nullptr, *point, wreck.item->fireEffect));
}

} // namespace

void wreck_KillObject(WorldObject* object)
{
    if (!object)
        return;
    // die reads the item's unit type, so an object without an item skips it and gets only its
    // death sound and cleared effect slots.
    if (object->item)
        die(*object);
    wreck_StartEffects(*object);
}

void wreck_DefaultDeath(WorldObject& object, ThinkFn update)
{
    wreck_QueueBlast(object.pose.position, &object);
    // The pieces start at points found through this matrix, so it must be up to date before
    // wreck_LaunchPieces runs.
    obj_UpdateMatrix(object);
    if (!object.huskModel || object.has(ObjectFlag::Husk))
        return;

    const DynLightHandle flash = dynlight_Create(object.pose.position, 2 * object.huskModel->radius, kFlashColour,
                                                 DynLightKind::Fading, kFlashLife);
    dynlight_SetFlags(flash, kWreckFlash);
    // The parts that flew off as debris are hidden on the husk; otherwise they would be drawn
    // twice.
    object.hiddenNodes = wreck_LaunchPieces(object);
    object.think = update;
    object.subStepThink = nullptr;
    object.bounceCount = 1;
    // Adds to the speed the object had, so a falling aircraft may go on falling. The random part
    // is between 0 and 4095.
    object.velocity.z += kLeastKick + (math_RandC() >> 4);
}

void wreck_StartEffects(WorldObject& object)
{
    obj_PlayDeathSound(object);
    WreckState& slots = object.wreck;
    slots.deadEffects = slots.fireEffects = slots.otherEffects = slots.bubbles = {};
    if (!object.huskModel || !object.item)
        return;

    const ItemDef& item = *object.item;
    if (!item.deathEffect.empty()) {
        fxlink_Effects().detachObjectEffect(object);
        // A model without "Dead" points burns at its centre instead, in slot 0. As long as no
        // point is reported for that slot, trackSmoke neither moves nor releases the effect.
        if (lightAtPoints(object, "Dead", item.deathEffect, slots.deadEffects) == 0)
            wreck_Keep(slots.deadEffects[0],
                       fxlink_Effects().spawnEffectByName(&object, nullptr, object.pose.position, item.deathEffect));
    }
    wreck_QueueBlast(object.pose.position, nullptr);
    lightAtPoints(object, "Fire", item.fireEffect, slots.fireEffects);
    lightAtPoints(object, "Other", item.otherEffect, slots.otherEffects);
}

void wreck_TrackDeadEffects(WorldObject& object)
{
    if (!object.huskModel)
        return;
    WreckState& slots = object.wreck;
    // One index serves all three sets of slots, which share the type WreckEffects and so have the
    // same length.
    for (int n = 0; n < std::ssize(slots.deadEffects); ++n) {
        trackSmoke(object, "DEAD", n, slots.deadEffects[n]);
        trackSmoke(object, "OTHER", n, slots.otherEffects[n]);
        trackFire(object, n, slots.fireEffects[n]);
    }
}

void wreck_KeepListInTurnRates(WorldObject& copy)
{
    // Looks through the turret think, so a ship that carries turrets is recognised as well. Other
    // wrecks keep their own turn rates, which the generic bounce still uses. takeList reads the
    // three values back as heading, pitch and roll, so both places must keep the same order.
    const ThinkFn update = runningUpdate(copy);
    if (update == wreck_UpdateType6 || update == wreck_UpdateType7 || update == wreck_UpdateType8)
        copy.turnRates = {copy.wreck.listRate, copy.wreck.pitchAcceleration, copy.wreck.listTarget};
}

void wreck_Resume(WorldObject& object)
{
    if (!object.item || !object.has(ObjectFlag::Husk))
        return;
    const auto row = std::ranges::find(kDeaths, object.item->unitType, &DeathRow::unitType);
    // The husk is tested first because the resume functions read it. A null update here means that
    // the wreck rests.
    const bool moves = object.huskModel && row != std::end(kDeaths) && row->resume(object);
    const ThinkFn update = moves ? row->update : nullptr;
    if (object.think == simlink_Sim().turretThink && object.aiBlock)
        object.aiBlock->carriedThink = update; // The wreck still holds its dead turrets on their mounts.
    else
        object.think = update;
    object.subStepThink = nullptr;
}

// Releases the fires and bubbles but leaves the "Dead" and "Other" effects in their slots, so
// smoke can go on over a wreck that no longer moves.
void wreck_StopObject(WorldObject& object)
{
    if (object.item && !object.item->finaleEffect.empty())
        fxlink_Effects().spawnEffectByName(nullptr, nullptr, object.pose.position, object.item->finaleEffect);
    emitter_RemoveByObject(object);
    wreck_ClearThinks(object);
    std::ranges::for_each(object.wreck.bubbles, wreck_Release);
    std::ranges::for_each(object.wreck.fireEffects, wreck_Release);
}
