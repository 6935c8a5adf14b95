/*
 * Keeps the table of object groups, counting their members by walking the three object arrays and
 * setting their alert states and timers. The counting and setting functions go through side_Get,
 * whose null result makes them pass over numbers outside the table.
 */
#include "world/sides.h"

#include "world/object_store.h"

std::array<SideRecord, kMaxSides> side_Table;

namespace {

template <typename Visit>
void forEachGroupedObject(Visit visit)
{
    for (const ObjectArray* array : {&obj_Store.decorations, &obj_Store.characters, &obj_Store.items})
        for (const WorldObject& object : *array)
            if (SideRecord* side = object.inUse() && object.group != 0 ? side_Get(object.group) : nullptr)
                visit(*side, object);
}

void setState(int side, AlertLevel state)
{
    if (SideRecord* record = side_Get(side))
        record->state = state;
}

} // namespace

SideRecord* side_Get(int side)
{
    return side >= 0 && side < kMaxSides ? &side_Table[side] : nullptr;
}

void side_CountObjects()
{
    for (SideRecord& side : side_Table)
        side.total = side.living = 0;
    // The dead are included: living starts out equal to total, and only side_CountAlive lowers it,
    // leaving total as it is.
    forEachGroupedObject([](SideRecord& side, const WorldObject&) { side.living = ++side.total; });
}

void side_CountAlive()
{
    for (SideRecord& side : side_Table) {
        ++side.recounts;
        side.living = 0;
    }
    forEachGroupedObject([](SideRecord& side, const WorldObject& object) {
        if (!object.has(ObjectFlag::Dead) && object.health >= 1)
            ++side.living;
    });
}

void side_ResetState(int side)
{
    setState(side, AlertLevel::Green);
}

void side_SetStateOne(int side)
{
    setState(side, AlertLevel::Yellow);
}

void side_SetDefeated(int side)
{
    setState(side, AlertLevel::Red);
}

void side_SetTimer(int side, int time)
{
    if (SideRecord* record = side_Get(side))
        record->timer = side_ConvertTimer(time);
}

// Kilometres an hour become 16.16 units a second.
int side_ConvertTimer(int time)
{
    // 36 km/h gives 655360, which is 10 units a second in 16.16. The 64-bit product keeps speeds
    // above 8388 from overflowing.
    return int(std::int64_t(time) * 256000 / 60 * 256 / 60);
}
