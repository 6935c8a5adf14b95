/*
 * Collects the contents of a mission in memory until they are written out. Placed objects all pass
 * through place(), which numbers them, sets them on the ground and appends them to the list its
 * caller chose. Routes, trigger areas and teleport targets are made of markers and return a number
 * for other records to use. Those counters are raised before use, so the numbers start at 1.
 */
#include "sample/kit/mission_builder.h"

#include "world/item_ids.h"

namespace sample {

MissionBuilder::MissionBuilder(std::string_view name, std::string_view terrain, Ground ground)
    : ground(std::move(ground))
{
    file.header.name = name;
    file.header.terrainName = terrain;
    file.header.environmentName = terrain;
}

FixedVec3 MissionBuilder::positionOf(const Spot& spot) const
{
    // The spot's height is relative: on ground of 12.5, an aboveGround of 2 gives 14.5.
    const double height = (ground ? ground(spot.x, spot.y) : 0) + spot.aboveGround;
    return {fixed_FromFloat(spot.x), fixed_FromFloat(spot.y), fixed_FromFloat(height)};
}

MissionRecord& MissionBuilder::place(std::deque<MissionRecord>& records, int itemId, const Spot& spot)
{
    // Adding at the end of a deque does not move the records already there, so references handed
    // out earlier stay valid.
    MissionRecord& record = records.emplace_back();
    record.id = nextId++; // Saved games keep only the objects that have one.
    record.itemId = itemId;
    record.position = positionOf(spot);
    record.heading = std::int16_t(spot.heading);
    return record;
}

MissionRecord& MissionBuilder::item(int itemId, const Spot& spot)
{
    return place(file.items, itemId, spot);
}

MissionRecord& MissionBuilder::decoration(int itemId, const Spot& spot)
{
    return place(file.decorations, itemId, spot);
}

MissionRecord& MissionBuilder::marker(int itemId, const Spot& spot)
{
    return place(file.markers, itemId, spot);
}

MissionRecord& MissionBuilder::soldier(int itemId, const Spot& spot, int team, int group)
{
    MissionRecord& record = place(file.characters, itemId, spot);
    record.team = std::uint8_t(team);
    record.group = std::int8_t(group);
    record.accuracy = 90;
    record.alertness = 50;
    record.viewHalfAngle = 70;
    record.sightDistance = 100;
    record.attackRange = 60;
    record.closeDistance = 25;
    record.attackDelay = 1;
    return record;
}

MissionRecord& MissionBuilder::vehicle(int itemId, const Spot& spot, std::string_view profile, int team, int group)
{
    MissionRecord& record = item(itemId, spot);
    record.team = std::uint8_t(team);
    record.group = std::int8_t(group);
    record.profileName = profile;
    return record;
}

void MissionBuilder::playerStart(const Spot& spot)
{
    marker(kItemCoopStart, spot);
    marker(kItemCoopRespawn, spot);
}

std::int8_t MissionBuilder::route(std::initializer_list<Spot> nodes, RouteEnd end, int nodeRadius)
{
    // at() throws when the routes run out, and likewise below for the nodes of a route, instead of
    // writing past the end.
    Route& route = file.routes.at(++lastRoute);
    route.flags.set(RouteFlag::StopAtEnd, end == RouteEnd::Stop);
    for (const Spot& spot : nodes) {
        // A route names its nodes by their index in file.markers, read just before the marker is
        // added. With 3 markers present, the first node is 3. Removing or reordering markers later
        // would break this.
        route.nodes.at(route.nodeCount++) = int(file.markers.size());
        marker(kItemRouteMarker, spot).size = nodeRadius;
    }
    return lastRoute;
}

// Markers at height 0 leave the area open above and below.
int MissionBuilder::triggerArea(const Spot& corner, const Spot& opposite)
{
    ++lastArea;
    for (const Spot& spot : {corner, opposite}) {
        MissionRecord& record = marker(kItemAreaMarker, spot);
        record.node = lastArea;
        record.position.z = 0;
    }
    return lastArea;
}

int MissionBuilder::teleportTarget(const Spot& spot, std::string_view effect)
{
    MissionRecord& record = marker(kItemTeleportMarker, spot);
    record.markerText = effect;
    return record.node = ++lastTeleport;
}

MissionArea& MissionBuilder::area(AreaKind kind, int value, const Spot& corner, const Spot& opposite)
{
    // Both heights come from the spots, so on level ground they need different aboveGround values
    // for the box to have any height.
    return file.areas.emplace_back(MissionArea{positionOf(corner), positionOf(opposite), kind, value});
}

} // namespace sample
