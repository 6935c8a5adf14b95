#include "world/routes.h"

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
