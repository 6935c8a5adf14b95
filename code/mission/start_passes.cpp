/*
 * Prepares the loaded objects for play in separate passes over the object store. One pass gives
 * objects the models and condition of their type, and others label them, number the rooms of
 * buildings, settle positions on the host, and attach effects and lights. Most walk the arrays
 * through forEachInUse, which skips empty slots. gameloop_NumberZoneFaces fills the shared
 * zoneFlags that gameloop_ZoneFlags reads, so it has to run before anything asks about a zone.
 */
#include "mission/start_passes.h"

#include "characters/char_attr.h"
#include "core/base/strings.h"
#include "core/files/text_lookup.h"
#include "effects/effect.h"
#include "net/client/requests.h"
#include "weapons/gunship/gunship.h"
#include "world/behaviour_tables.h"
#include "world/character_hooks.h"
#include "world/item_ids.h"
#include "world/model_points.h"
#include "world/object_store.h"
#include "world/session.h"
#include "world/unit_state.h"

namespace {

constexpr int kMultiplayerClasses[] = {1, 5};
constexpr std::size_t kMaxLabelLength = 23;
constexpr int kZoneNumbers = 16384;
constexpr Fixed kParachuteHeight = fixed_FromUnits(100);

// In 64ths of a square unit: 16 units.
constexpr std::int64_t kSnapReach = 16384;

constexpr std::int16_t kObjectiveMarkerIcon = 3;
constexpr std::int16_t kObjectiveIcon = 4;
constexpr std::int16_t kObjectiveBuildingIcon = 6;

constexpr struct {
    int itemId;
    const char* key;
    std::int16_t icon;
} kLabels[] = {
    {kItemTeam1Flag, "STROVER20", 0},
    {kItemTeam2Flag, "STROVER19", 0},
    {kItemNeutralFlag, "STROVER60", 0},
    {kItemTeamBases[0], "STROVER21", 0},
    {kItemTeamBases[1], "STROVER22", 0},
    {kItemTeamBases[2], "STROVER67", 0},
    {kItemTeamBases[3], "STROVER68", 0},
    {kItemObjectiveMarkers[0], "STROVER23", kObjectiveMarkerIcon},
    {kItemObjectiveMarkers[1], "STROVER24", kObjectiveMarkerIcon},
    {kItemObjectiveMarkers[2], "STROVER25", kObjectiveMarkerIcon},
    {kItemObjectiveMarkers[3], "STROVER69", kObjectiveMarkerIcon},
    {kItemObjectiveMarkers[4], "STROVER70", kObjectiveMarkerIcon},
};

// Indexed by zone number. Numbering starts at 1, so entry 0 keeps no flags.
std::array<Flags<VolumeFlag>, kZoneNumbers> zoneFlags;

template <typename Visit>
void forEachInUse(std::initializer_list<const ObjectArray*> arrays, Visit visit)
{
    for (const ObjectArray* array : arrays)
        for (WorldObject& object : *array)
            if (object.inUse())
                visit(object);
}

void enablePlayerType(int characterClass)
{
    dcb_EnableItemType(item_FindById(charattr_GetItemId(heli_ClassForMission(characterClass))));
}

// A client that joins late is told of objects that have died; it has them die again, to show their wrecks.
void enableObject(WorldObject& object)
{
    // Noted first and acted on last, once the object has its models. Objects under a player's
    // control are left out.
    const bool diedEarlier =
        net_Session.isNetworkClient() && object.has(ObjectFlag::Dead) && !object.has(ObjectFlag::PlayerControlled);
    dcb_EnableItemType(object.itemIndex);
    ItemDef* item = item_Get(object.itemIndex);
    if (!item)
        return;
    const bool isCharacter = obj_Store.characters.indexOf(object) >= 0;
    // item_GiveModelsAndCondition may overwrite the delay, so a character's own is saved here and
    // put back afterwards.
    const int ownDestroyDelay = object.destroyDelay;
    item_GiveModelsAndCondition(object, *item);
    if (isCharacter) {
        object.destroyDelay = ownDestroyDelay; // Only things crumble in stages.
        obj_AttachAnimation(object);
    }
    obj_SetInList(&object);
    if (diedEarlier) {
        // Dead is taken off first, so that the death starts from an object that does not yet count
        // as dead.
        object.flags.clear(ObjectFlag::Dead);
        object.health = 0;
        client_KillObject(obj_IndexOf(&object), 0);
    }
}

// A null key leaves the name alone, and text beyond 23 characters is cut off. The icon fills only
// a missionValue of 0, so a value that was already set wins.
void setLabel(WorldObject& object, const char* key, std::int16_t icon)
{
    if (key)
        object.name = std::string_view(text_Get("Overlays", key)).substr(0, kMaxLabelLength);
    if (object.missionValue == 0)
        object.missionValue = icon;
}

void labelObject(WorldObject& object)
{
    // Objectives are settled here and never reach the table. One that belongs to neither team 1
    // nor team 2 still gets its icon, but no new name.
    if (obj_HasAttribute(object, ItemAttribute::Objective)) {
        const char* key = object.team == 1 ? "STROVER71" : object.team == 2 ? "STROVER72" : nullptr;
        setLabel(object, key, obj_Category(object) == ItemCategory::Building ? kObjectiveBuildingIcon : kObjectiveIcon);
        return;
    }
    for (const auto& [itemId, key, icon] : kLabels)
        if (itemId == obj_ItemId(object))
            setLabel(object, key, icon);
}

// Gives indoor volumes their numbers, which run on from building to building: if the first has
// three rooms they get 1 to 3, and the next building starts at 4. Volumes of other kinds use up no
// number. The old list is emptied first, so the pass can be repeated.
void numberRooms(WorldObject& object, int& nextZone)
{
    BuildingState& building = object.building;
    building.zones = {};
    building.zoneCount = 0;
    const std::vector<CollisionNode>& nodes = object.model->collision.nodes;
    for (int node = 0; node < std::ssize(nodes); ++node) {
        for (const CollisionVolume& volume : nodes[node].volumes) {
            if (volume.kind != VolumeKind::Indoor)
                continue;
            // A building with more indoor volumes than its list can hold leaves the rest without a
            // number.
            if (building.zoneCount == kMaxBuildingZones)
                return;
            building.zones[building.zoneCount++] = ZoneRef::of(obj_IndexOf(&object), node, nextZone);
            if (nextZone == kZoneNumbers)
                break;
            zoneFlags[nextZone++] = volume.flags;
        }
    }
}

void keepSpawnHeight(WorldObject& object)
{
    if (object.unit)
        object.unit->spawnPosition.z = object.pose.position.z;
}

void liftCharacter(WorldObject& character)
{
    // The height is taken from zero, not from the ground, and after the lift: a character placed
    // at 99 units comes to 100 and gets the parachute.
    character.pose.position.z += kFixedOne;
    if (character.pose.position.z >= kParachuteHeight)
        character.flags.set(ObjectFlag::Parachute);
    // Comes last, so that the spawn height includes the lift.
    keepSpawnHeight(character);
}

void coupleTrain(WorldObject& car)
{
    auto& links = car.vehicle.trainLinks;
    for (WorldObject& other : obj_Store.items)
        if (other.item && &other != &car)
            (links[0] ? links[1] : links[0]) = &other;
}

// Dropping ten bits leaves 64 steps to the unit, so 16 units along one axis give 1024, squared
// 1048576, and after the last shift 16384. The work is done in 64 bits because the difference of
// two Fixed values may not fit in 32.
std::int64_t snapMeasure(const FixedVec3& a, const FixedVec3& b)
{
    const auto square = [](Fixed u, Fixed v) {
        const std::int64_t coarse = std::abs(std::int64_t(u) - v) >> 10;
        return coarse * coarse;
    };
    return (square(a.x, b.x) + square(a.y, b.y) + square(a.z, b.z)) >> 6;
}

bool namesEffect(const WorldObject& object)
{
    return object.item && !object.item->effect.empty();
}

} // namespace

void gameloop_EnableItemTypes()
{
    if (net_Session.multiplayer)
        for (int characterClass : kMultiplayerClasses)
            enablePlayerType(characterClass);
    else
        enablePlayerType(net_Session.characterClass);
    item_EnableFixedTypes();
    item_PrecacheModels();
    forEachInUse({&obj_Store.items, &obj_Store.decorations, &obj_Store.characters}, enableObject);
}

void gameloop_SetObjectLabels()
{
    forEachInUse({&obj_Store.items, &obj_Store.decorations, &obj_Store.markers}, labelObject);
}

void gameloop_NumberZoneFaces()
{
    zoneFlags = {};
    int nextZone = 1;
    for (WorldObject& object : obj_Store.decorations)
        if (obj_Category(object) == ItemCategory::Building && object.model && object.model->collision.hasZones)
            numberRooms(object, nextZone);
}

Flags<VolumeFlag> gameloop_ZoneFlags(ZoneRef zone)
{
    // The index is not checked, so the zone's number has to lie below 16384.
    return zoneFlags[zone.zone()];
}

void gameloop_PrepareHostObjects()
{
    if (!net_Session.hosting)
        return;
    const ObjectStore& store = obj_Store;
    forEachInUse({&store.characters}, liftCharacter);
    forEachInUse({&store.items, &store.decorations, &store.markers}, keepSpawnHeight);
    forEachInUse({&store.characters, &store.items, &store.decorations, &store.markers}, [](WorldObject& object) {
        if (obj_HasAttribute(object, ItemAttribute::Snap))
            gameloop_SnapToNearestVertex(object);
    });
    for (WorldObject& item : store.items)
        if (obj_HasAttribute(item, ItemAttribute::Train))
            coupleTrain(item);
}

// Starts from the object's own position with the reach as the measure to beat, so without a vertex
// closer than 16 units the object stays where it is. The comparison is strict: a vertex exactly 16
// units away does not count, and of two equally near the first found wins.
void gameloop_SnapToNearestVertex(WorldObject& object)
{
    const FixedVec3 origin = object.pose.position;
    FixedVec3 best = origin;
    std::int64_t bestMeasure = kSnapReach;
    forEachInUse({&obj_Store.decorations, &obj_Store.items}, [&](const WorldObject& other) {
        if (!other.model)
            return;
        // Built afresh from the pose, so an object that was itself snapped earlier counts at its
        // new place.
        const FixedMatrix matrix = math_BuildObjectMatrix(other.pose);
        for (const CollisionNode& node : other.model->collision.nodes) {
            for (const CollisionVertex& vertex : node.vertices) {
                const FixedVec3 point = math_TransformPoint(matrix, vertex.toFixed());
                if (const std::int64_t measure = snapMeasure(point, origin); measure < bestMeasure) {
                    bestMeasure = measure;
                    best = point;
                }
            }
        }
    });
    object.pose.position = best;
    obj_RefreshStaticMatrix(object);
}

// Power-ups start their effects themselves.
void gameloop_AttachAllEffects()
{
    forEachInUse({&obj_Store.items, &obj_Store.decorations}, [](WorldObject& object) {
        if (namesEffect(object) && !object.item->has(ItemAttribute::PowerUp))
            gameloop_AttachObjectEffect(object);
    });
    for (WorldObject& character : obj_Store.characters)
        if (namesEffect(character))
            gameloop_AttachObjectEffect(character);
}

// Spawns the item's effect at every model point that bears the name in effectPoint, ignoring case,
// and at the object's own position when there is no model or no such point. The object must have
// an item, which namesEffect makes sure of for the pass above.
void gameloop_AttachObjectEffect(WorldObject& object)
{
    const ItemDef& item = *object.item;
    bool placed = false;
    for (const ModelUserPoint& point : item.model ? std::span(item.model->points) : std::span<ModelUserPoint>()) {
        if (!str_EqualNoCase(point.name, item.effectPoint))
            continue;
        // The point is in model space: its position is moved and turned with the object, its
        // direction only turned.
        const FixedMatrix& matrix = obj_UpdateMatrix(object);
        object.attachedEffect = ptcl_SpawnEffect({.name = item.effect,
                                                  .parent = &object,
                                                  .position = math_TransformPoint(matrix, point.position),
                                                  .velocity = math_RotateVector(matrix, point.direction)});
        placed = true;
    }
    if (!placed)
        object.attachedEffect = ptcl_SpawnEffectByName(&object, nullptr, object.pose.position, item.effect);
    obj_SetInList(&object);
}

void gameloop_AttachAllLights()
{
    // Characters and markers are not visited.
    forEachInUse({&obj_Store.items, &obj_Store.decorations}, [](WorldObject& object) {
        if (object.model && !object.model->lightPoints.empty())
            model_AttachLights(object);
    });
}
