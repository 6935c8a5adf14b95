/*
 * Checks that main_ConnectFloors leaves no null entry in the six global tables of calls through
 * which the floors reach one another. The test empties the tables, connects them and scans each as
 * raw words, so a call that was added to a link but never connected fails with its position.
 */
#include "app/floor_links.h"
#include "world/effects_link.h"
#include "world/game_link.h"
#include "world/net_link.h"
#include "world/render_link.h"
#include "world/sim_link.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The positions of the calls that are still null. Each link holds nothing but function pointers, so it reads as a row
// of pointer-sized words, and an empty call is a zero word.
template <typename Link>
std::vector<std::size_t> emptyCalls(const Link& link)
{
    // With a part of a word left over, the division below would round down and the memcpy would
    // write past the array.
    static_assert(sizeof(Link) % sizeof(std::uintptr_t) == 0, "a link holds only function pointers");
    std::uintptr_t words[sizeof(Link) / sizeof(std::uintptr_t)];
    std::memcpy(words, &link, sizeof link);
    std::vector<std::size_t> empty;
    for (std::size_t index = 0; index < std::size(words); ++index)
        if (words[index] == 0)
            empty.push_back(index);
    return empty;
}

std::string listed(const std::vector<std::size_t>& positions)
{
    std::string text;
    for (const std::size_t position : positions)
        text += " " + std::to_string(position);
    return text;
}

TEST(FloorLinks, ConnectingTheFloorsFillsInEveryCallOfEveryLink)
{
    // The tables are global, so a call filled in earlier could hide one that main_ConnectFloors
    // misses.
    simlink_Calls = {};
    fxlink_Calls = {};
    renderlink_Calls = {};
    netlink_ServerCalls = {};
    netlink_ClientCalls = {};
    gamelink_Calls = {};

    main_ConnectFloors();

    const struct {
        const char* link;
        std::vector<std::size_t> empty;
    } links[] = {
        {"SimulationLink", emptyCalls(simlink_Calls)},   {"EffectsLink", emptyCalls(fxlink_Calls)},
        {"RenderLink", emptyCalls(renderlink_Calls)},    {"ServerLink", emptyCalls(netlink_ServerCalls)},
        {"ClientLink", emptyCalls(netlink_ClientCalls)}, {"GameLink", emptyCalls(gamelink_Calls)},
    };
    for (const auto& [link, empty] : links)
        EXPECT_TRUE(empty.empty()) << link << " leaves these calls, counted from 0, empty:" << listed(empty);
}

} // namespace
