/*
 * Turns the objects of a running mission into records for a saved game, and puts the records back
 * into a mission started afresh. One set of field functions, with a writer or a reader passed in,
 * fixes the layout for both directions. Pointers are not stored: capturing replaces them with ids,
 * and restoring looks the ids up again, so the objects must exist before records are restored.
 * Times that hang on the frame counter are kept as pumps elapsed. Placed charges do not exist in a
 * fresh mission, so they have a shorter record and are built anew.
 */
#include "mission/save/object_records.h"

#include "characters/ai/crashes.h"
#include "characters/player.h"
#include "models/anim_id.h"
#include "net/payload.h"
#include "weapons/powerup.h"
#include "weapons/rounds.h"
#include "world/behaviour_tables.h"
#include "world/item_ids.h"
#include "world/movement.h"
#include "world/object_classes.h"
#include "world/object_ops.h"
#include "world/object_store.h"
#include "world/object_update.h"
#include "world/play_state.h"
#include "world/routes.h"
#include "world/sides.h"
#include "world/wrecks.h"

#include <algorithm>

namespace {

constexpr int kThrownCountdown = 128;
constexpr int kLastTeam = 4;

// Part of both kinds of record, so a change here shifts the layout of each.
void motionFields(auto& io, WorldObject& object)
{
    io.point(object.pose.position).i32(object.pose.heading).i32(object.pose.pitch).i32(object.pose.roll);
    io.point(object.velocity).i32(object.turnRates.heading).i32(object.turnRates.pitch).i32(object.turnRates.roll);
}

// The order of a record, for writing it, for reading it and, through the two, for copying it.
void objectFields(auto& io, WorldObject& object)
{
    io.i32(object.id).u32(object.flags).i32(object.soldier.mode).u8(object.team).spare(1).i16(object.group);
    io.i16(object.health).i16(object.secondCondition);
    motionFields(io, object);

    io.i16(object.soldier.animation).i16(object.weaponCategory);
    io.u8(object.classState.stagesDone).u8(object.building.collapseStep).spare(2).i32(object.removalCountdown);

    GunshipState& gunship = object.gunship;
    io.template each<std::uint8_t>(gunship.stations).u16(gunship.gunRounds).u32(gunship.heliFlags);
    io.i16(gunship.collective).u8(gunship.flareCount).u8(object.lift.motion);
    // Order and width make up the saved layout, so a field that is moved or resized makes existing
    // saved games read wrongly. The spare bytes hold places open.
    io.i32(object.powerUp.respawnCountdown); // In a record, the pumps that a taken power-up stays hidden.

    io.i32(object.desiredHeading).i32(object.desiredPitch).i32(object.speed).i32(object.wantedSpeed).u32(object.input);
    io.u32(object.lostParts).u32(object.hiddenNodes).i32(object.destructionTime).i32(object.destroyDelay);
    io.i32(object.periodicCountdown).i32(object.lift.heightOffset).u32(gunship.rotorSpeed);
}

// The target goes through a separate id, because the unit itself holds a pointer.
void unitFields(auto& io, UnitState& unit, int& targetId)
{
    RouteOrder& route = unit.route;
    io.u32(unit.flags).i32(route.objectId).i32(route.mode).spare(4).i32(route.route).i32(route.node);
    io.i32(unit.alertTimer).i32(unit.trackingCount).i32(unit.alert).i32(targetId);
    io.point(unit.spawnPosition).i32(unit.spawnHeading);
}

void closingFields(auto& io, WorldObject& object, int& carriedId)
{
    io.i32(object.soldier.bodyHeading).i32(object.soldier.deathCountdown).i32(object.soldier.lives);
    io.i32(object.currentWeapon).i32(carriedId).i32(object.itemIndex);
}

void recordFields(auto& io, WorldObject& object, UnitState& unit, int& targetId, int& carriedId)
{
    objectFields(io, object);
    unitFields(io, unit, targetId);
    closingFields(io, object, carriedId);
}

void thrownFields(auto& io, SaveThrownRecord& record)
{
    WorldObject& object = record.object;
    // The item is kept by its id, not by its index, and the index is looked up again on loading.
    io.i32(record.ownerId).i32(object.team).i32(record.itemId).u32(object.flags).i32(object.round.ammoIndex);
    motionFields(io, object);
    io.i32(object.periodicCountdown).spare(4);
}

// An errand is not kept: the unit will go back to what it did before.
RouteOrder orderToKeep(const UnitState& unit)
{
    RouteOrder order = unit.route;
    // Following an object leaves an empty order, and going to a point gives way to the whole order
    // that was to be resumed. A standing unit keeps its own route and node but takes the mode it
    // would resume with. Other modes are kept as they are.
    switch (order.mode) {
    case RouteMode::None:
    case RouteMode::FollowObject: return {};
    case RouteMode::GoToPoint: return unit.resumeRoute;
    case RouteMode::Stand: order.mode = unit.resumeRoute.mode; break;
    default: break;
    }
    return order;
}

// The frame counter starts again with a load, so the time of a destruction is kept as the pumps since. 0 is never.
int pumpsSince(int frame)
{
    // Destroyed at frame 440 and saved at 500 gives 60. Something destroyed in the very frame of
    // the save would give 0, which reads as never, so it is raised to 1.
    return frame == 0 ? 0 : std::max(int(gameloop_State.frameCounter) - frame, 1);
}

WorldObject* findById(std::span<WorldObject> objects, int id)
{
    // Entries without an item are passed over even if their id matches.
    const auto found = std::ranges::find_if(objects, [id](auto& object) { return object.item && object.id == id; });
    return found != objects.end() ? &*found : nullptr;
}

WorldObject* findOwnerOf(const SaveObjectRecord& record)
{
    const int id = record.object.id;
    WorldObject* object = obj_FindById(id);
    // An id of 0 is no id, so the table of rounds is not searched for it.
    return object || id == 0 ? object : findById(rounds_GetTable(), id);
}

// Copies the fields of the record, and no others.
void copyFields(const SaveObjectRecord& record, WorldObject& object)
{
    // The record is written to bytes and read back over the live object. Whatever the field
    // functions do not list, such as pointers and hooks, therefore keeps its live value, which
    // assigning the whole object would destroy.
    ByteWriter bytes;
    save_WriteObjectRecord(bytes, record);
    PayloadReader in(bytes.written());
    // An object without a unit still has to read past the unit's fields to reach the closing ones,
    // so they go into a throwaway.
    UnitState noUnit;
    int unused = 0;
    // The live index is put back because it has to match the live item pointer.
    const int itemIndex = object.itemIndex;
    recordFields(in, object, object.unit ? *object.unit : noUnit, unused, unused);
    object.itemIndex = itemIndex;
}

void relinkUnit(UnitState& unit, int targetId)
{
    // An id that is not found leaves null. With kSaveNoTarget the unit's present target is left
    // alone.
    unit.route.object = obj_FindById(unit.route.objectId);
    if (targetId != kSaveNoTarget)
        unit.target = findById(obj_Store.characters.counted(), targetId);
}

// A hidden power-up shows on the pump that takes its countdown below 0, so the one that has reached 0 still has a pump
// to wait. A record keeps the pumps, which leaves its 0 to those that lie there to be taken, as older games have it.
int pumpsHidden(const WorldObject& object)
{
    const int countdown = object.powerUp.respawnCountdown;
    return obj_HasAttribute(object, ItemAttribute::PowerUp) && countdown >= 0 ? countdown + 1 : 0;
}

// A power-up that was taken waits to come back for as long as it had left.
void resumePowerUp(WorldObject& object, int liveCountdown)
{
    // copyFields has just put the record's pumps into the countdown, so they are taken out and the
    // live value goes back first. A countdown of 29 was saved as 30 and is hidden again with 29; a
    // saved 0 hides nothing.
    const int pumps = object.powerUp.respawnCountdown;
    object.powerUp.respawnCountdown = liveCountdown;
    if (pumps > 0 && obj_HasAttribute(object, ItemAttribute::PowerUp))
        powerup_Hide(object, pumps - 1);
}

void resumeVehicle(WorldObject& vehicle)
{
    // The reverse of save_CaptureObject, which keeps the vehicle's rotor speed in the gunship's
    // field.
    vehicle.vehicle.rotorSpeed = Angle(vehicle.gunship.rotorSpeed);
    if (vehicle.has(ObjectFlag::Husk))
        crash_Resume(vehicle);
}

bool isCharge(int itemId)
{
    return std::ranges::count(kItemPlacedCharges, itemId) != 0;
}

} // namespace

bool save_IsRecorded(const WorldObject& object)
{
    // Objects under a player's control are left out here, though save_CaptureObject can take one,
    // with the id of what it carries.
    return object.id != 0 && object.item && !object.has(ObjectFlag::PlayerControlled);
}

SaveObjectRecord save_CaptureObject(const WorldObject& object)
{
    // The record holds a copy, so the changes below leave the live object as it is.
    SaveObjectRecord record{.object = object, .unit = {}};
    record.object.destructionTime = pumpsSince(object.destructionTime);
    record.object.powerUp.respawnCountdown = pumpsHidden(object);
    if (object.aiBlock) // Or an aircraft in flight would have to start again from the ground.
        record.object.gunship.rotorSpeed = std::uint32_t(object.vehicle.rotorSpeed);
    wreck_KeepListInTurnRates(record.object);
    if (object.has(ObjectFlag::PlayerControlled) && object.carriedObject)
        record.carriedId = object.carriedObject->id;
    if (object.unit) {
        record.unit = *object.unit;
        record.unit.route = orderToKeep(*object.unit);
        record.targetId = object.unit->target ? object.unit->target->id : kSaveNoTarget;
    }
    return record;
}

void save_WriteObjectRecord(ByteWriter& out, const SaveObjectRecord& saved)
{
    // The field functions take references they could write through, since they also serve for
    // reading, so writing works on a copy.
    SaveObjectRecord record = saved;
    PayloadWriter fields;
    recordFields(fields, record.object, record.unit, record.targetId, record.carriedId);
    out.bytes(*fields.payload());
}

SaveObjectRecord save_ReadObjectRecord(ByteSpan bytes)
{
    SaveObjectRecord record;
    PayloadReader fields(bytes);
    // The values are taken as they come; save_IsSound tests their ranges.
    recordFields(fields, record.object, record.unit, record.targetId, record.carriedId);
    return record;
}

bool save_IsSound(const SaveObjectRecord& record)
{
    const WorldObject& object = record.object;
    const RouteOrder& order = record.unit.route;
    // Each range runs from 0 up to its limit, without the limit: teams 0 to 4 pass, -1 and 5 do
    // not. Ids are not tested here, as one that matches nothing is dealt with where it is looked
    // up.
    const auto below = [](auto value, int limit) { return int(value) >= 0 && int(value) < limit; };
    return below(object.team, kLastTeam + 1) && below(object.group, kMaxSides) &&
           below(object.soldier.animation, kAnimIdCount) && below(object.itemIndex, item_Count()) &&
           below(order.route, kMaxRoutes) && below(order.node, kMaxRouteNodes) &&
           below(record.unit.alert, int(AlertLevel::Red) + 1);
}

void save_RestoreObject(const SaveObjectRecord& record, WorldObject* object)
{
    // NOLINTNEXTLINE(bugprone-assignment-in-if-condition): set, then tested.
    if (!object && !(object = findOwnerOf(record)))
        return;
    // This has to come before copyFields, which keeps the index the live object has.
    if (!object->item && record.object.itemIndex != 0) {
        object->itemIndex = record.object.itemIndex;
        object->item = item_Get(object->itemIndex);
    }
    // Who controls the object is decided by the running mission, so the flag is kept aside and put
    // back over the record's.
    const bool playerControlled = object->has(ObjectFlag::PlayerControlled);
    const int respawnCountdown = object->powerUp.respawnCountdown;
    copyFields(record, *object);
    object->flags.set(ObjectFlag::PlayerControlled, playerControlled);
    resumePowerUp(*object, respawnCountdown);
    if (object->destructionTime != 0)
        object->destructionTime = std::min(int(gameloop_State.frameCounter) - object->destructionTime, -1);
    if (object->aiBlock)
        resumeVehicle(*object);
    else if (object->periodicHook == objtype_GnrcPeriodic && object->huskModel)
        wreck_Resume(*object); // Of the classes without a pilot, only this one leaves a wreck that moves.
    // The last pose is set to the new one, so that the object does not seem to have travelled from
    // its old place.
    object->previous = object->pose;
    object->matrix = obj_BuildMatrix(*object);
    if (object->unit)
        relinkUnit(*object->unit, record.targetId);

    if (object->has(ObjectFlag::Dead))
        player_DropWeapon(*object);
    object->carriedObject = record.carriedId != 0 ? findById(obj_Store.items.counted(), record.carriedId) : nullptr;
}

std::vector<SaveThrownRecord> save_WriteSpecialObjects()
{
    std::vector<SaveThrownRecord> records;
    for (const WorldObject& object : obj_Store.items) {
        // Charges without an owner or with no health left are not kept, since a record needs the
        // owner's id.
        if (!object.owner || !isCharge(obj_ItemId(object)) || object.health == 0)
            continue;
        records.push_back({.object = object, .ownerId = object.owner->id, .itemId = object.item->id});
        records.back().object.team = object.owner->team;
    }
    return records;
}

void save_ReadSpecialObjects(std::span<const SaveThrownRecord> records)
{
    for (const SaveThrownRecord& record : records) {
        // The record gives the place, the motion and the flags. Pointers, models and hooks are not
        // in it and are set below, before the finished charge goes on the list.
        WorldObject charge = record.object;
        charge.owner = findById(obj_Store.characters.counted(), record.ownerId);
        charge.itemIndex = item_FindById(record.itemId);
        ItemDef* item = item_Get(charge.itemIndex);
        // The id is compared as well, so that a lookup which ends at another item is not accepted.
        // A record that fails here is skipped and the rest still load.
        if (!charge.owner || !item || item->id != record.itemId || !isCharge(record.itemId))
            continue;
        item_GiveModelsAndCondition(charge, *item);
        charge.team = charge.owner->team;
        charge.flags.clear(ObjectFlag::PlayerControlled);
        charge.think = obj_ThinkBallistic;
        charge.periodicHook = item->periodicHook;
        // The countdown starts afresh, whatever the record holds.
        charge.periodicCountdown = kThrownCountdown;
        obj_AddToList(charge);
    }
}

void save_WriteThrownRecord(ByteWriter& out, const SaveThrownRecord& saved)
{
    SaveThrownRecord record = saved;
    PayloadWriter fields;
    thrownFields(fields, record);
    out.bytes(*fields.payload());
}

SaveThrownRecord save_ReadThrownRecord(ByteReader& in)
{
    SaveThrownRecord record;
    PayloadReader fields(in.rest());
    thrownFields(fields, record);
    return record;
}
