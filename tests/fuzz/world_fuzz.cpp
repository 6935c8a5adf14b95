/*
 * Feeds altered bytes to the item definition parser and to the mission loader, each starting from
 * a well-formed seed. The mission target loads the fixed item text before its input, and runs the
 * object set-up only on a mission that the loader accepts. The world is global and outlives one
 * input, so that target resets it at the end of each run.
 */
#include "core/files/scramble.h"
#include "sample/kit/mission_builder.h"
#include "tests/fuzz/harness.h"
#include "tests/support/bytes.h"
#include "world/behaviour_tables.h"
#include "world/objdata.h"
#include "world/object_store.h"

namespace {

constexpr std::string_view kItems =
    "begin Nothing\r\nend\r\n"
    "begin Soldier\r\nid 100001\r\ntype person\r\nattrib: aidata flesh\r\ndeathtime 3\r\narmor 1 2\r\nend\r\n"
    "begin Tank\r\nid 100002\r\ntype vehicle\r\naddeweap gun 100001\r\nhusk_sub_part_types 2_WHEEL\r\n"
    "rotor_parts 1 2 3 4\r\ndeathfx Dead Boom 50\r\nsoundloop HUM\r\npowerupdef kit\r\nend\r\n"
    "begin Barn\r\nid 100003\r\ntype building\r\nnum_doors 2\r\nopen_rate 1.5\r\ndoor_dir 1 0\r\nend\r\n"
    "begin Node\r\nid 106005\r\ntype marker\r\nend\r\n";

std::vector<Bytes> itemSeeds()
{
    return {bytesOf(kItems)};
}

void loadItems(ByteSpan text)
{
    item_LoadDefs(fuzzFile("input.def", text), kPlainTextKey);
    itemdef_BindHandlers();
}

std::vector<Bytes> missionSeeds()
{
    sample::MissionBuilder mission("Seed", "plain");
    mission.soldier(1, {1, 2}, 2, 3).route = mission.route({{0, 0}, {9, 9}});
    mission.vehicle(2, {5, 5}, "tank", 1);
    mission.decoration(3, {20, 0});
    mission.area(AreaKind::Reverb, 1, {0, 0}, {4, 4});
    mission.event({.conditions = {{}}, .actions = {{}}});
    return {mission.write()};
}

} // namespace

FUZZ_TARGET(items, itemSeeds)
{
    loadItems(input);
    item_ResolveSounds();
}

FUZZ_TARGET(missions, missionSeeds)
{
    // The store outlasts a run, so the arrays are allocated only while it is empty.
    if (obj_Store.block.empty())
        obj_AllocArrays();
    loadItems(bytesOf(kItems));
    if (mission_LoadBytes(input)) {
        mission_InitObjects();
        side_CountObjects();
        // Route and node both stay below the table's own limits, so a bad node count from an
        // accepted mission shows up here.
        for (int route = 0; route < kMaxRoutes; ++route)
            for (int node = 0; node < route_Table[route].nodeCount; ++node)
                obj_UpdateMatrix(*route_GetMarker(route, node));
    }
    // Also runs after a refused mission, so nothing read before the refusal reaches the next
    // input.
    mission_ResetWorld();
}
