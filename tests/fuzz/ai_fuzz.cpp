/*
 * Loads navigation nodes and AI profiles from fuzzed bytes, searches paths between the nodes, and
 * clears both stores after each input.
 */
#include "characters/ai/profiles.h"
#include "characters/nav_nodes.h"
#include "sample/kit/nav_builder.h"
#include "tests/fuzz/harness.h"
#include "world/world_object.h"

namespace {

std::vector<Bytes> nodeSeeds()
{
    sample::NavBuilder nav;
    nav.obstacle({0, 0}, 6, 1);
    nav.jump({6, 0}, {9, 0});
    return {nav.write()};
}

} // namespace

FUZZ_TARGET(nav_nodes, nodeSeeds)
{
    // A file may load without holding any node, and front() needs at least one.
    if (ainav_LoadBytes(input) && !ainav_Nodes().empty()) {
        NavNode& first = ainav_Nodes().front();
        NavNode& last = ainav_Nodes().back();
        NavPath path;
        WorldObject soldier;
        ainav_FindNearestNode(last.position);
        ainav_FindPath(path, first, last, nullptr);
        ainav_FindPathAlt(soldier, path, first, last.position);
    }
    // Runs after a failed load too, so no nodes carry over.
    ainav_Reset();
}

FUZZ_TARGET(ai_profile, "*.aip")
{
    ai_LoadProfile(fuzzFile("input.aip", input));
    ai_ClearProfiles();
}
