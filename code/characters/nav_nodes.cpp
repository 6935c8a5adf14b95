/*
 * Holds the graph of navigation nodes that characters walk by, read from a mission's file. Loading
 * first empties the old graph, then builds the new one aside and installs it when every record has
 * proved sound, so a failed load leaves no nodes. Links and characters point straight into the
 * node array, which must therefore not grow or shrink while they are in use. The remaining
 * functions find nodes, measure links and count how heavily characters claim them.
 */
#include "characters/nav_nodes.h"

#include "core/base/byte_reader.h"
#include "core/base/error_log.h"
#include "core/base/format.h"
#include "core/files/def_reader.h"
#include "core/files/file.h"
#include "world/game_settings.h"
#include "world/movement.h"
#include "world/object_store.h"
#include "world/unit_state.h"

#include <algorithm>

namespace {

constexpr std::size_t kNodeRecordSize = 104;
constexpr Fixed kRadiusStep = kFixedOne / 16;
constexpr Fixed kNearestNodeReach = fixed_FromUnits(20);
constexpr int kRadiusBias = 32;
constexpr int kLeastMediumRadius = 16;
constexpr int kLeastWideRadius = 24;

std::vector<NavNode> graph;

// The file is a u32 count and then that many records:
//
//      0  12 unused bytes            32  10 x u32 linked node
//     12  i32 x, y, z (16.16)        72  10 x u16 link flags
//     24  4 unused bytes             92  2 unused bytes
//     28  i8 link count, u8 type     94  u8 cover start, u8 cover end
//     30  u8 radius, u8 flags        96  8 unused bytes
bool readNode(ByteReader in, NavNode& node, std::span<NavNode> nodes)
{
    in.skip(12);
    node.position = in.vec3();
    in.skip(4);
    // NOLINTNEXTLINE(bugprone-signed-char-misuse): a signed byte of the file, meant as such.
    const int linkCount = in.i8();
    node.type = in.u8();
    node.radius = in.u8();
    node.flags = Flags<NavNodeFlag>(in.u8());
    ByteReader numbers = in.record(kMaxNavLinks * sizeof(std::uint32_t));
    ByteReader flags = in.record(kMaxNavLinks * sizeof(std::uint16_t));
    in.skip(2);
    node.coverStart = in.u8();
    node.coverEnd = in.u8();

    // Checked before the loop, since the record has room for kMaxNavLinks entries.
    if (linkCount < 0 || linkCount > kMaxNavLinks)
        return false;
    for (int link = 0; link < linkCount; ++link) {
        const std::uint32_t number = numbers.u32();
        if (number >= nodes.size())
            return false;
        // The link may point to a node not yet read, because the array already has its full size.
        node.links.add({&nodes[number], flags.u16()});
    }
    return true;
}

// The squared distance divided by the radius plus 32, so wide nodes seem nearer: radius 32 halves
// the score that radius 0 would get. The squares are taken in 64 bits, as 32 would overflow.
std::uint64_t remoteness(const NavNode& node, const FixedVec3& position)
{
    const auto square = [](std::int64_t a, std::int64_t b) {
        const std::uint64_t difference = std::abs(a - b);
        return difference * difference >> kFixedShift;
    };
    const FixedVec3& at = node.position;
    return (square(at.x, position.x) + square(at.y, position.y) + square(at.z, position.z)) /
           (node.radius + kRadiusBias);
}

int statedClass(std::uint16_t linkFlags)
{
    return (linkFlags & kLinkClassMask) >> kLinkClassShift;
}

// Goes by the nodes that the character holds at the moment, so release before changing them and
// claim afterwards. A node in two roles gets both weights: as current and next it counts 6. The
// count never falls below 0.
void changeClaims(const WorldObject& character, int sign)
{
    if (!character.unit)
        return;
    const NavState& nav = character.unit->nav;
    const struct {
        NavNode* node;
        int weight;
    } claims[] = {{nav.currentNode, 3}, {nav.thirdNode, 2}, {nav.nextNode, 3}, {nav.nodeAfter, 1}};
    for (const auto& [node, weight] : claims)
        if (node)
            node->occupancy = std::max(node->occupancy + sign * weight, 0);
}

} // namespace

void ainav_Reset()
{
    // Before the graph is cleared, so that no character keeps a pointer to a destroyed node.
    for (WorldObject& character : obj_Store.characters)
        if (character.unit)
            obj_ClearNavState(character);
    graph.clear();
}

bool ainav_LoadForMission()
{
    return ainav_LoadFile(str_SetExtension(game_Settings.missionFile, "ain"));
}

bool ainav_LoadFile(std::string_view fileName)
{
    ainav_Reset();
    const HeapBytes file = file_LoadFileEx(fileName);
    if (!file)
        return false;
    if (ainav_LoadBytes(file.bytes()))
        return true;
    errlog_Write(str_Format("ainav_LoadFile(): %s is damaged", fileName));
    return false;
}

bool ainav_LoadBytes(ByteSpan file)
{
    ainav_Reset();
    ByteReader in(file);
    const int count = in.i32();
    // The count is checked against the file's size before it sizes the array.
    if (!in.ok() || !in.holds(count, kNodeRecordSize))
        return false;

    std::vector<NavNode> nodes(count);
    for (int number = 0; number < count; ++number) {
        nodes[number].number = number;
        if (!readNode(in.record(kNodeRecordSize), nodes[number], nodes))
            return false;
    }
    // Moving the vector keeps its storage, so the link pointers made above stay valid.
    graph = std::move(nodes);
    return true;
}

std::span<NavNode> ainav_Nodes()
{
    return graph;
}

NavNode* ainav_FindNearestNode(const FixedVec3& position)
{
    // A lone node is returned however far away it is.
    if (graph.size() < 2)
        return graph.empty() ? nullptr : &graph.front();
    NavNode* nearest = nullptr;
    std::uint64_t least = UINT64_MAX;
    for (NavNode& node : graph) {
        if (const std::uint64_t score = remoteness(node, position); score < least) {
            least = score;
            nearest = &node;
        }
    }
    // The best score wins first; its plain distance must then be within 20 units.
    return nearest && math_ApproxDistPoints(nearest->position, position) <= kNearestNodeReach ? nearest : nullptr;
}

int ainav_FindLinkIndex(const NavNode& node, const NavNode* other)
{
    const auto link = std::ranges::find(node.links, other, &NavLink::node);
    return link != node.links.end() ? int(link - node.links.begin()) : -1;
}

std::uint16_t ainav_GetLinkFlags(const NavNode& node, int index)
{
    // Takes the -1 of ainav_FindLinkIndex and gives 0, which ainav_GetLinkClass treats as no
    // stated class.
    return index >= 0 ? node.links[index].flags : 0;
}

int ainav_GetLinkClass(const NavNode& node, std::uint16_t linkFlags)
{
    if (const int stated = statedClass(linkFlags))
        return stated;
    // Without a stated class the radius decides: up to 15 is narrow, 16 to 23 medium, 24 and more
    // wide.
    return node.radius < kLeastMediumRadius ? kNarrowLink : node.radius < kLeastWideRadius ? kMediumLink : kWideLink;
}

Fixed ainav_GetNodeRadius(const NavNode& node)
{
    return node.radius * kRadiusStep;
}

Fixed ainav_GetPassRadius(const NavNode& node, std::uint16_t linkFlags)
{
    // Indexed by the stated class, 0 to 3. A node of radius 10 measures 0.625 units, but a link of
    // class 2 raises that to 16 steps, or 1 unit.
    constexpr int kLeastRadius[] = {0, 0, kLeastMediumRadius, kLeastWideRadius};
    return std::max(ainav_GetNodeRadius(node), kLeastRadius[statedClass(linkFlags)] * kRadiusStep);
}

void ainav_ClaimNodes(WorldObject& character)
{
    changeClaims(character, 1);
}

void ainav_ReleaseNodes(WorldObject& character)
{
    changeClaims(character, -1);
}
