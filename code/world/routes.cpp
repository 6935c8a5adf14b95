/*
 * Finds routes and markers by number and steps followers from node to node. route_GetMarker and
 * route_PassNode both go through route_Get for its range check.
 */
#include "world/routes.h"

#include "world/event_bits.h"
#include "world/object_store.h"

RouteTable route_Table;

const Route* route_Get(int route)
{
    return route >= 0 && route < kMaxRoutes ? &route_Table[route] : nullptr;
}

WorldObject* route_GetMarker(int route, int node)
{
    const Route* record = route_Get(route);
    return record && node >= 0 && node < record->nodeCount ? obj_Store.markers.at(record->nodes[node]) : nullptr;
}

bool route_PassNode(const WorldObject& object, int route, int& node)
{
    // Marked before the node changes, so the triggers hear of the node just reached, the last one
    // included.
    trig_MarkGroupWaypoint(object.group, route, node);
    trig_MarkObjectWaypoint(object.id, route, node);
    const Route* record = route_Get(route);
    if (!record || (node + 1 >= record->nodeCount && record->flags.has(RouteFlag::StopAtEnd)))
        return false;
    // After the last node the route starts over: with four nodes, 3 is followed by 0.
    node = node + 1 < record->nodeCount ? node + 1 : 0;
    return true;
}
