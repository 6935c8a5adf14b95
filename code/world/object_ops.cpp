/*
 * Carries out what triggers order for objects and answers what they ask. Each operation finds its
 * objects by group or by id, mostly through the shared searches, and then applies one of the small
 * helpers above, so that the group and id forms act alike. Changes that others depend on end with
 * a refresh: group changes recount the living, and teleports rebuild the neighbour lists. A
 * question about an object that isn't found is answered with false.
 */
#include "world/object_ops.h"

#include "characters/ai/ai_block.h"
#include "world/explosions.h"
#include "world/geometry.h"
#include "world/item_ids.h"
#include "world/movement.h"
#include "world/net_link.h"
#include "world/object_search.h"
#include "world/object_update.h"
#include "world/route_followers.h"
#include "world/routes.h"
#include "world/session.h"
#include "world/sides.h"
#include "world/trigger_tables.h"

namespace {

constexpr int kFirstCommandedGroup = 3;

WorldObject* findMobile(int id)
{
    // Decorations are not searched, so a question about a decoration's id is answered as if there
    // were no such object.
    return obj_FindByIdIn({&obj_Store.characters, &obj_Store.items}, id);
}

std::int16_t groupOrNone(int group)
{
    // A group that does not exist becomes 0, which leaves the object in no group.
    return side_Get(group) ? std::int16_t(group) : 0;
}

void kill(WorldObject& object)
{
    // The hook runs with the health at 0 and a blank last hit; otherwise the round and attacker of
    // some earlier hit would still stand there during this kill.
    object.health = 0;
    LastHit& hit = dmg_GetLastHit();
    hit.damage = 0;
    hit.round = hit.attacker = nullptr;
    obj_RunHook(object, HookReason::Hit);
}

void removeForEverybody(WorldObject& object)
{
    if (net_Session.hosting)
        netlink_Server().removeObject(object);
}

void assignRoute(WorldObject& object, int route)
{
    // The object must have a unit, which the callers check. An unknown route cancels the present
    // one: the mode becomes None, and route and node 0.
    RouteOrder& order = object.unit->route;
    const bool exists = route_Get(route) != nullptr;
    order.mode = exists ? RouteMode::Route : RouteMode::None;
    order.route = exists ? route : 0;
    order.node = exists ? route_FindNearestNode(object, route) : 0;
    // The pilot's block holds a second copy of the order, which has to agree with the unit's.
    if (AIBlock* pilot = object.aiBlock) {
        pilot->waypoint.mode = order.mode;
        pilot->waypoint.route = order.route;
        pilot->waypoint.node = order.node;
    }
}

const WorldObject* findTeleportMarker(int number)
{
    return obj_FindFirst({&obj_Store.markers}, [number](const WorldObject& marker) {
        return obj_ItemId(marker) == kItemTeleportMarker && marker.marker.number == number;
    });
}

void teleport(WorldObject& object, const WorldObject& marker)
{
    object.pose = marker.pose;
    // An object with a static matrix relies on whoever moves it to keep that matrix current.
    obj_RefreshStaticMatrix(object);
    if (obj_Store.characters.indexOf(object) < 0)
        return;
    // Without this the character would still want the heading he had before the move.
    object.desiredHeading = object.pose.heading;
    object.flags.set(marker.flags & ObjectFlag::Parachute);
    obj_FinishTeleport(object);
}

std::optional<ModelBox> markerArea(const TrigCondition& condition)
{
    // The arguments are positions in the marker array, not mission ids.
    const WorldObject* first = obj_Store.markers.at(condition.argument2);
    const WorldObject* second = obj_Store.markers.at(condition.argument3);
    if (!first || !second || !first->item || !second->item)
        return std::nullopt;
    const FixedVec3& a = first->pose.position;
    const FixedVec3& b = second->pose.position;
    // Markers in line along x or y span no area, and the condition then fails.
    if (a.x == b.x || a.y == b.y)
        return std::nullopt;
    // The markers may be any two opposite corners: (10, 40) and (30, 20) give the box from (10,
    // 20) to (30, 40).
    ModelBox area{geo_Min(a, b), geo_Max(a, b)};
    if (!condition.flags.has(TrigConditionFlag::BoundsHeight)) {
        area.min.z = INT32_MIN;
        area.max.z = INT32_MAX;
    }
    return area;
}

bool isInside(const WorldObject& object, const ModelBox& area)
{
    // The object counts as a point, a box of no size, so its radius plays no part.
    return geo_BoxesOverlap(object.pose.position, object.pose.position, area.min, area.max);
}

bool carriesGroup(const WorldObject& character, int group)
{
    // Group 0 is ruled out, or anything carried that belongs to no group would match.
    return group != 0 && character.carriedObject && character.carriedObject->group == group;
}

} // namespace

WorldObject* obj_FindById(int id)
{
    return obj_FindByIdIn({&obj_Store.characters, &obj_Store.items, &obj_Store.decorations}, id);
}

void obj_ReassignGroup(int from, int to)
{
    if (from == 0)
        return;
    obj_ForEachOfGroup(from, [to](WorldObject& object) { object.group = groupOrNone(to); });
    side_CountAlive();
}

void obj_SetGroupTeam(int group, int team)
{
    obj_ForEachOfGroup(group, [team](WorldObject& object) { object.team = std::uint8_t(team); });
}

void obj_KillGroup(int group)
{
    obj_ForEachOfGroup(group, kill);
}

void obj_RemoveGroup(int group)
{
    obj_ForEachOfGroup(group, removeForEverybody);
}

void obj_AssignGroupRoute(int group, int route)
{
    if (group < kFirstCommandedGroup)
        return;
    obj_ForEachOfGroup(group, [route](WorldObject& object) {
        // The walk over a group takes in decorations too, but these get no route.
        if (!object.unit || obj_Store.decorations.indexOf(object) >= 0)
            return;
        assignRoute(object, route);
        // Only the order to a group clears these flags; the one by id leaves them.
        object.flags.clear({ObjectFlag::Firing, ObjectFlag::ShotFired});
    });
}

void obj_TeleportGroupToMarker(int group, int markerNumber)
{
    const WorldObject* marker = findTeleportMarker(markerNumber);
    if (!marker || group == 0)
        return;
    obj_ForEachOfGroup(group, [marker](WorldObject& object) { teleport(object, *marker); });
    // Once is enough, after the whole group has moved.
    obj_RebuildNeighbourLists();
}

void obj_SetGroupById(int id, int group)
{
    if (id == 0)
        return;
    if (WorldObject* object = obj_FindById(id))
        object->group = groupOrNone(group);
    side_CountAlive();
}

void obj_SetTeamById(int id, int team)
{
    if (WorldObject* object = obj_FindById(id))
        object->team = std::uint8_t(team);
}

void obj_KillById(int id)
{
    if (WorldObject* object = obj_FindById(id))
        kill(*object);
}

void obj_RemoveById(int id)
{
    if (WorldObject* object = obj_FindById(id))
        removeForEverybody(*object);
}

void obj_AssignRouteById(int id, int route)
{
    // This search has its own test for id 0, as it doesn't go through obj_FindByIdIn. An object
    // without a unit is passed over, and the search goes on.
    const auto isMeant = [id](const WorldObject& object) { return id != 0 && object.id == id && object.unit; };
    if (WorldObject* object = obj_FindFirst({&obj_Store.characters, &obj_Store.items}, isMeant))
        assignRoute(*object, route);
}

void obj_SetTimerById(int id, int time)
{
    // For items and decorations the converted timer is kept in wantedSpeed. Characters are not
    // searched.
    if (WorldObject* object = obj_FindByIdIn({&obj_Store.items, &obj_Store.decorations}, id))
        object->wantedSpeed = side_ConvertTimer(time);
}

void obj_TeleportToMarker(int id, int markerNumber)
{
    const WorldObject* marker = findTeleportMarker(markerNumber);
    WorldObject* object = obj_FindById(id);
    if (!marker || !object)
        return;
    teleport(*object, *marker);
    obj_RebuildNeighbourLists();
}

void obj_ClearAsTarget(WorldObject& character, AnimId animation)
{
    character.soldier.animation = animation;
    character.soldier.queuedAnimation = {};
    character.soldier.deathAnimation = {};
    character.targetedByCount = 0;
    // Whoever has the character as target loses it, along with the flag that says the target is
    // dead.
    for (WorldObject& other : obj_Store.characters) {
        if (&other != &character && other.unit && other.unit->target == &character) {
            other.unit->target = nullptr;
            other.unit->flags.clear(UnitFlag::TargetDead);
        }
    }
    obj_RebuildNeighbourLists();
}

bool obj_GroupInMarkerArea(const TrigCondition& condition)
{
    const int group = condition.argument1;
    const std::optional<ModelBox> area = markerArea(condition);
    const auto isMeant = [&](const WorldObject& object) { return object.group == group && isInside(object, *area); };
    // The area is tested before the search starts, which is what lets the test above dereference
    // it.
    return group != 0 && area && obj_FindFirst({&obj_Store.characters, &obj_Store.items}, isMeant);
}

bool obj_InMarkerArea(const TrigCondition& condition)
{
    const WorldObject* object = findMobile(condition.argument1);
    const std::optional<ModelBox> area = markerArea(condition);
    return object && area && isInside(*object, *area);
}

bool obj_GroupCarriesGroup(int carriers, int carried)
{
    return carriers != 0 && obj_FindFirst({&obj_Store.characters}, [=](const WorldObject& character) {
               return character.group == carriers && carriesGroup(character, carried);
           });
}

bool obj_CarriesGroupById(int id, int carried)
{
    const WorldObject* character = obj_FindByIdIn({&obj_Store.characters}, id);
    return character && carriesGroup(*character, carried);
}

bool obj_HealthAtLeast(int id, int health)
{
    const WorldObject* object = findMobile(id);
    return object && object->health >= health;
}

bool obj_HealthDownBy(int id, int loss)
{
    const WorldObject* object = findMobile(id);
    // With 100 hp and a loss of 30, this holds from a health of 70 downwards.
    return object && object->item && object->health <= object->item->hp - loss;
}

bool obj_IsFullHealth(int id)
{
    const WorldObject* object = findMobile(id);
    return object && object->item && object->health >= object->item->hp;
}

bool obj_IsAliveById(int id)
{
    const WorldObject* object = obj_FindById(id);
    // Decorations count here as well. An object that is gone is as good as dead.
    return object && !object->has(ObjectFlag::Dead);
}

bool obj_CheckAIState(int id, int alert)
{
    const WorldObject* object = findMobile(id);
    return object && object->unit && int(object->unit->alert) == alert;
}
