#pragma once

// The graph of nodes along which soldiers find their way and their cover. Each mission brings its own, in a ".ain"
// file.

#include "core/base/bounded_list.h"
#include "core/base/bytes.h"
#include "core/base/fixed.h"
#include "core/base/flags.h"

#include <span>
#include <string_view>
#include <vector>

struct NavNode;
struct WorldObject;

constexpr int kMaxNavLinks = 10;

// The bits of a link's flags.
constexpr std::uint16_t kJumpLink = 0x1;
constexpr std::uint16_t kClimbLink = 0x8;
constexpr std::uint16_t kLinkClassMask = 0x30;
constexpr int kLinkClassShift = 4;

// A link's width class is also the fastest gait that it has room for.
constexpr int kNarrowLink = 1;
constexpr int kMediumLink = 2;
constexpr int kWideLink = 3;

enum class NavNodeFlag : std::uint8_t {
    NoShortcut = 0x1, // Nobody cuts the corner that it marks.
    CoversBothSides = 0x2,
};

struct NavLink {
    NavNode* node = nullptr;
    std::uint16_t flags = 0;
};

struct NavNode {
    int number = 0;
    FixedVec3 position;
    std::uint8_t type = 0;   // A formation closes up at types 1 and 2.
    std::uint8_t radius = 0; // Sixteenths of a unit.
    Flags<NavNodeFlag> flags;
    BoundedList<NavLink, kMaxNavLinks> links;
    int occupancy = 0; // The claims of the soldiers that are at it or on their way.

    // The directions of the shots that it is screened from, in 256ths of a turn. A start of 0 means none.
    std::uint8_t coverStart = 0;
    std::uint8_t coverEnd = 0;
};

// From the start to the end.
using NavPath = std::vector<NavNode*>;

void ainav_Reset();
void ainav_InitPathPools();

// A missing or damaged file leaves the graph empty.
bool ainav_LoadForMission();
bool ainav_LoadFile(std::string_view fileName);
bool ainav_LoadBytes(ByteSpan file);

std::span<NavNode> ainav_Nodes();

// Null when none is within 20 units. Large nodes count as nearer.
NavNode* ainav_FindNearestNode(const FixedVec3& position);

// -1 without such a link, and that index has no flags.
int ainav_FindLinkIndex(const NavNode& node, const NavNode* other);
std::uint16_t ainav_GetLinkFlags(const NavNode& node, int index);

int ainav_GetLinkClass(const NavNode& node, std::uint16_t linkFlags);
Fixed ainav_GetNodeRadius(const NavNode& node);

// Within this, a soldier who comes by that link has passed the node.
Fixed ainav_GetPassRadius(const NavNode& node, std::uint16_t linkFlags);

// Release a character's nodes before changing them, and claim them afterwards.
void ainav_ClaimNodes(WorldObject& character);
void ainav_ReleaseNodes(WorldObject& character);

// Avoids the nodes near the start that others have claimed. The character may be null.
bool ainav_FindPath(NavPath& path, NavNode& start, NavNode& goal, WorldObject* character);

// The way to a node that is screened from the threat.
bool ainav_FindPathAlt(WorldObject& character, NavPath& path, NavNode& start, const FixedVec3& threat);

// 1.0 for cover, less when it is crowded, and 0 for none.
Fixed ainav_CoverScore(const NavNode& node, const FixedVec3& threat);

// Null when the path is too short.
NavNode* ainav_PathSecondNode(const NavPath& path);
NavNode* ainav_PathThirdNode(const NavPath& path);
NavNode* ainav_PathLastNode(const NavPath& path);

// Keeps the memory for the next search.
void ainav_FreePath(NavPath& path);
