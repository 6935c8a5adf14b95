// The messages that create objects: the whole world while a client loads, and single objects in play.

#include "core/base/error_log.h"
#include "core/input/message_lines.h"
#include "models/model_object.h"
#include "net/client/handlers.h"
#include "net/messages/object_messages.h"
#include "net/messages/session_messages.h"
#include "world/behaviour_tables.h"
#include "world/character_hooks.h"
#include "world/contacts.h"
#include "world/doors.h"
#include "world/game_link.h"
#include "world/line_of_sight.h"
#include "world/local_player.h"
#include "world/objdata.h"
#include "world/object_store.h"
#include "world/unit_state.h"

namespace {

// For this item alone onCreateItem keeps the record's itemValue, in subItemSlot.
constexpr int kItemWithValue = 4114;

// One call of client_ReadPackets may apply many of these messages in a row, so the handlers that
// fill the world redraw the screen themselves.
void keepLoadingScreenMoving()
{
    gamelink_Game().redrawLoadingScreen();
}

// -1 stands for no seat. The test comes before describeCharacter narrows the seat to eight bits.
bool isSeatOrNone(int seat)
{
    return seat >= -1 && seat < kMaxSeats;
}

bool holdsRange(const ObjectArray& array, int first, std::size_t count)
{
    return std::size_t(first) + count <= array.slots.size();
}

// The item messages fill slots of the items array. An item that another array holds would come out half made, without
// the animation, doors or mind that its own array's messages give it.
bool belongsAmongItems(int itemId)
{
    // Index 0 means that no item has the id.
    const int index = item_FindById(itemId);
    const ItemDef* item = index != 0 ? item_Get(index) : nullptr;
    return item && obj_ArrayFor(item->category) == &obj_Store.items;
}

// False, with nothing changed, for an id that no item has.
bool giveItem(WorldObject& object, int itemId)
{
    const int index = item_FindById(itemId);
    if (index == 0)
        return false;
    object.itemIndex = index;
    object.item = item_Get(index);
    item_GiveHooks(object, *object.item);
    return true;
}

// Objects without the AiData attribute get neither. A unit that is already there is kept, and the
// name is cleaned before it is stored.
void giveMindAndName(WorldObject& object, const PlayerName& name)
{
    if (!obj_HasAttribute(object, ItemAttribute::AiData))
        return;
    if (!object.unit)
        obj_CreateAIMember(object);
    object.name = net_CleanName(name).view();
}

// Whatever follows a chain of supports must come to its end.
void giveSupport(WorldObject& object, int supportIndex)
{
    // Walks down from the new support and refuses it if the object itself turns up. If A rests on
    // B and B on C, putting C on A would walk A, B, C and stop, leaving C's support as it was. The
    // step count ends a walk through a loop that does not contain the object. A null support
    // passes and clears the link.
    WorldObject* support = obj_AtIndex(supportIndex);
    int steps = 0;
    for (const WorldObject* below = support; below; below = below->supportObject)
        if (below == &object || ++steps > kMaxObjects)
            return;
    object.supportObject = support;
}

// Takes slots from obj_AtIndex and not client_FindObject, so a link may name a slot that is still
// free and is filled by a later message.
void giveLinks(WorldObject& object, int owner, int support)
{
    object.owner = obj_AtIndex(owner);
    giveSupport(object, support);
}

void giveSide(WorldObject& object, int team, const to_client::SideBytes& side)
{
    object.team = std::uint8_t(team);
    object.linkId = side.linkId;
    object.missionByte = side.missionByte;
}

// What the two records of a character have in common.
void describeCharacter(WorldObject& character, const auto& record)
{
    character.networkPlayerId = record.networkPlayerId;
    character.name = net_CleanName(record.name).view();
    character.flags = ObjectFlags(record.flags);
    character.kindValue = record.characterClass;
    character.seat = std::int8_t(record.seat);
    giveSide(character, record.team, record.side);
    // The unit has to be made before this is called, or the weapon choices are dropped.
    if (character.unit)
        character.unit->weaponChoices = record.weaponChoices;
}

void onCreateCharacter(const to_client::CreateCharacter& record)
{
    keepLoadingScreenMoving();
    WorldObject* character = obj_Store.characters.at(record.object);
    if (!character || !isSeatOrNone(record.seat))
        return;
    // Unlike an item, a character already in its slot is not replaced: the record is dropped with
    // a complaint.
    if (character->inUse()) {
        constexpr std::string_view kComplaint = "ERROR! Tried to erase a DCB!!";
        msg_AddLine(kComplaint);
        errlog_Write(kComplaint);
        return;
    }

    *character = {};
    // Done before the tests below, so the slot is included even when the record is marked absent
    // or names no known item.
    obj_Store.characters.include(record.object);
    if (!record.present || !giveItem(*character, record.itemId))
        return;
    if (UnitState* unit = obj_CreateAIMember(*character))
        unit->spare.preset = record.preset;
    describeCharacter(*character, record);
    character->pose = {record.position, record.heading};
    // A record that names its own object here means that the character rides nothing.
    if (record.riding != record.object)
        character->mountedObject = obj_AtIndex(record.riding);
}

void onRebuildCharacter(const to_client::RebuildCharacter& record)
{
    // A client may ask for any object that it lacks. Its own player it always has, and much hangs on that record.
    WorldObject* object = obj_AtIndex(record.object);
    if (!object || object == player_State.object || !isSeatOrNone(record.seat))
        return;
    // Only these two arrays can be rebuilt. The index found here decides at the end which of them
    // includes the slot.
    const int asCharacter = obj_Store.characters.indexOf(*object);
    const int asItem = obj_Store.items.indexOf(*object);
    if (asCharacter < 0 && asItem < 0)
        return;

    obj_Delete(object);
    // For a record marked absent the deletion was the whole task.
    if (!record.present || !giveItem(*object, record.itemId))
        return;
    ItemDef& item = *object->item;
    dcb_EnableItemType(object->itemIndex);
    item_GiveModelsAndCondition(*object, item);
    // Comes before describeCharacter, which needs the unit in order to store the weapon choices.
    giveMindAndName(*object, record.name);
    describeCharacter(*object, record);
    object->pose = record.pose;
    giveLinks(*object, record.firstLink, record.secondLink);
    if (item.category == ItemCategory::Vehicle || item.category == ItemCategory::Person)
        obj_AttachAnimation(*object);
    obj_InitModelPoints(*object);
    obj_SetInList(object);
    // Runs after the pose, links, animation and model points are in place, so the hook finds a
    // finished object.
    if (item.initHook)
        item.initHook(*object);
    asCharacter >= 0 ? obj_Store.characters.include(asCharacter) : obj_Store.items.include(asItem);
}

void onCreateItem(const to_client::CreateItem& record)
{
    keepLoadingScreenMoving();
    WorldObject* object = obj_Store.items.at(record.index);
    if (!object)
        return;
    if (object->inUse())
        obj_Delete(object);
    *object = {};
    // By now the old object is gone, so an id that does not belong here leaves the slot empty.
    if (!belongsAmongItems(record.itemId) || !giveItem(*object, record.itemId))
        return;

    object->flags = ObjectFlags(record.flags);
    object->pose = record.pose;
    object->lostParts = record.lostParts;
    object->missionValue = std::int16_t(record.missionValue);
    giveSide(*object, record.team, record.side);
    giveLinks(*object, record.firstLink, record.secondLink);
    if (record.itemId == kItemWithValue)
        object->subItemSlot = std::uint8_t(record.itemValue);
    giveMindAndName(*object, record.name);
    // Only giveMindAndName can have made a unit, as the slot was cleared above.
    if (object->unit)
        object->unit->spare.values = record.unitValues;
    // An object that arrives dead becomes a husk at once. The flags must have been copied first,
    // or this one would be overwritten.
    if (object->has(ObjectFlag::Dead))
        object->flags.set(ObjectFlag::Husk);
    obj_SetInList(object);
    obj_Store.items.include(record.index);
}

// The mask of a building with doors says which of them stand open.
void createDoors(WorldObject& building, std::uint32_t openDoors)
{
    door_CreateSlots(building);
    // Doors are numbered from 1 and bit 0 is skipped, because the mask is shifted before the first
    // test. A mask of 0b1010 opens doors 1 and 3. The loop ends when no bits are left, and a
    // number without a door is passed over.
    for (int number = 1; openDoors >>= 1; ++number)
        if (DoorSlot* door = door_Get(building, number); door && (openDoors & 1))
            door_SetState(*door, DoorState::Open);
}

void createDecoration(WorldObject& object, const to_client::DecorationRecord& record)
{
    object.pose = record.pose;
    object.flags = ObjectFlags(std::uint32_t(record.flags));
    object.missionValue = std::int16_t(record.missionValue);
    giveSide(object, record.team, record.side);
    // For a building with doors the record's lostParts field carries the door mask instead, so the
    // object's own lostParts is left alone.
    if (obj_HasAttribute(object, ItemAttribute::Door))
        createDoors(object, record.lostParts);
    else
        object.lostParts = record.lostParts;
}

void createMarker(WorldObject& marker, const to_client::MarkerRecord& record)
{
    marker.pose = {record.position, record.heading};
    marker.team = std::uint8_t(record.team);
    marker.radius = Fixed(record.value);
    marker.missionValue = std::int16_t(record.missionValue);
    marker.id = record.id;
}

void fillRange(ObjectArray& array, const auto& message, auto create)
{
    keepLoadingScreenMoving();
    // The range is tested before the first slot is touched, so a message refused here changes
    // nothing.
    if (!holdsRange(array, message.first, message.records.size()))
        return;
    int index = message.first;
    for (const auto& record : message.records) {
        WorldObject& object = array[index];
        if (object.inUse())
            obj_Delete(&object);
        object = {};
        if (record.itemId != 0 && giveItem(object, record.itemId))
            create(object, record);
        // Reached for empty records too: id 0 or an unknown id leaves a cleared slot that is still
        // included, and the next record keeps its place.
        array.include(index++);
    }
}

void onDecorations(const to_client::Decorations& message)
{
    fillRange(obj_Store.decorations, message, createDecoration);
}

void onMarkers(const to_client::Markers& message)
{
    fillRange(obj_Store.markers, message, createMarker);
}

void onNewObject(const to_client::NewObject& record)
{
    WorldObject* object = obj_AtIndex(record.object);
    // Only slots of the items array are accepted; an object of another array gives -1 and is
    // ignored.
    const int index = object ? obj_Store.items.indexOf(*object) : -1;
    if (index < 0 || record.weapon >= kWeaponListEntries || !belongsAmongItems(record.itemId))
        return;
    // A slot that the host thinks free may still hold an object here, whose light, effect, mind, mission id and the
    // others' references to it would otherwise pass to the new one.
    if (object->inUse())
        obj_Delete(object);
    // The result can be ignored, since belongsAmongItems has already found the id.
    giveItem(*object, record.itemId);

    item_GiveModelsAndCondition(*object, *object->item);
    // Needs the model that the call above gives; without one the radius is not set here.
    if (object->model)
        object->radius = object->model->radius;
    object->flags = ObjectFlags(record.flags);
    // Previous starts equal to the pose, so the new object does not seem to have moved from
    // somewhere else. The matrix below is built from this pose.
    object->pose = object->previous = record.pose;
    object->matrix = obj_BuildMatrix(*object);
    object->team = std::uint8_t(record.team);
    object->powerUp.droppedAmmo = record.ammo;
    object->currentWeapon = record.weapon;
    giveLinks(*object, record.owner, record.secondLink);
    giveMindAndName(*object, record.name);
    obj_SetInList(object);
    obj_UpdateIndoorState(*object);
    obj_Store.items.include(index);
}

void onTileData(const to_client::TileData& message)
{
    keepLoadingScreenMoving();
    tile_UnpackMpChunk(message.bytes);
}

// A handler is reached only through its row here, which client_Reset merges with the other
// subjects' rows into one table.
constexpr NetHandlerRow<> kRows[] = {
    net_Handler<onCreateCharacter>, net_Handler<onRebuildCharacter>, net_Handler<onCreateItem>,
    net_Handler<onDecorations>,     net_Handler<onMarkers>,          net_Handler<onNewObject>,
    net_Handler<onTileData>,
};

} // namespace

ClientHandlers client_TransferHandlers()
{
    return kRows;
}
