/*
 * Walks the object arrays, skipping unused slots, either up to the first match or through all
 * members of a group. Id 0 and group 0 match nothing.
 */
#pragma once

// The searches that the operations by group and by id share.

#include "world/object_store.h"

#include <initializer_list>

using ObjectArrays = std::initializer_list<const ObjectArray*>;

template <typename Test>
WorldObject* obj_FindFirst(ObjectArrays arrays, Test test)
{
    for (const ObjectArray* array : arrays)
        for (WorldObject& object : *array)
            if (object.inUse() && test(object))
                return &object;
    return nullptr;
}

inline WorldObject* obj_FindByIdIn(ObjectArrays arrays, int id)
{
    return id != 0 ? obj_FindFirst(arrays, [id](const WorldObject& object) { return object.id == id; }) : nullptr;
}

template <typename Visit>
void obj_ForEachOfGroup(int group, Visit visit)
{
    if (group == 0)
        return;
    // Membership is tested as the walk reaches each object, so a visitor may change the group of
    // the object it is given.
    for (const ObjectArray* array : {&obj_Store.decorations, &obj_Store.characters, &obj_Store.items})
        for (WorldObject& object : *array)
            if (object.inUse() && object.group == group)
                visit(object);
}
