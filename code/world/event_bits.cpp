/*
 * Records in trig_Bits what groups and objects have reached, seen, targeted and hit. The functions
 * here only set bits, so a repeated event changes nothing and marks stay until something else
 * clears them.
 */
#include "world/event_bits.h"

EventBits trig_Bits;

void trig_MarkGroupWaypoint(int group, int route, int node)
{
    // A bad route or node becomes column -1, which set ignores. Without that, a node one past the
    // end of route 0 would be marked as node 0 of route 1.
    trig_Bits.groupRoutes.set(group, trig_RouteColumn(route, node));
}

void trig_MarkObjectWaypoint(int id, int route, int node)
{
    trig_Bits.objectRoutes.set(id, trig_RouteColumn(route, node));
}

void trig_MarkGroupSawGroup(int group, int otherGroup)
{
    trig_Bits.saw.groupToGroup.set(group, otherGroup);
}

void trig_MarkGroupSawObject(int group, int otherId)
{
    // The arguments swap places because this grid has a row for each object and a column for each
    // group.
    trig_Bits.saw.objectByGroup.set(otherId, group);
}

void trig_MarkObjectSawGroup(int id, int otherGroup)
{
    trig_Bits.saw.objectToGroup.set(id, otherGroup);
}

void trig_MarkObjectSawObject(int id, int otherId)
{
    trig_Bits.saw.objectToObject.set(id, otherId);
}

void trig_MarkGroupTargetedGroup(int group, int otherGroup)
{
    trig_Bits.targeted.groupToGroup.set(group, otherGroup);
}

void trig_MarkGroupTargetedObject(int group, int otherId)
{
    trig_Bits.targeted.objectByGroup.set(otherId, group);
}

void trig_MarkObjectTargetedGroup(int id, int otherGroup)
{
    trig_Bits.targeted.objectToGroup.set(id, otherGroup);
}

void trig_MarkObjectTargetedObject(int id, int otherId)
{
    trig_Bits.targeted.objectToObject.set(id, otherId);
}

void trig_MarkGroupHitGroup(int group, int otherGroup)
{
    trig_Bits.hit.groupToGroup.set(group, otherGroup);
}

void trig_MarkGroupHitObject(int group, int otherId)
{
    trig_Bits.hit.objectByGroup.set(otherId, group);
}

void trig_MarkObjectHitGroup(int id, int otherGroup)
{
    trig_Bits.hit.objectToGroup.set(id, otherGroup);
}

void trig_MarkObjectHitObject(int id, int otherId)
{
    trig_Bits.hit.objectToObject.set(id, otherId);
}
