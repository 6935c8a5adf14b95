// The two searches over the navigation nodes: for a goal, and for cover.

#include "characters/nav_nodes.h"

#include "characters/bearings.h"
#include "characters/squads.h"
#include "world/unit_state.h"
#include "world/world_object.h"

namespace {

using Cost = std::int64_t;

// Crowding counts for less and less along a path, since the others will have moved on.
constexpr int kCrowdingReach = 50;
// Claims above this count no further, so crowding adds at most 20 * 0.5 = 10 units to the cost of
// a step.
constexpr int kMostCrowding = 20;
constexpr Fixed kCrowdingWeight = kFixedHalf;

constexpr int kOneSoldiersClaim = 3;
constexpr int kCoverDistanceDiscount = 256;

// With every step of the search, crowded cover that is already found becomes more acceptable.
constexpr Fixed kCoverImpatience = fixed_FromFloat(0.1);

constexpr int kNoEntry = -1;
// Coming back along a link costs 5/4 of going out along it.
constexpr Cost kReturnCost = 5;
constexpr Cost kReturnCostDivisor = 4;

struct PathEntry {
    NavNode* node = nullptr;
    int parent = kNoEntry;
    Cost spent = 0;
    Cost total = 0; // With the estimate of the rest.
};

// A best-first walk. One is kept for all searches, so that they allocate nothing.
class Walk {
public:
    // A node is expanded at most once and has at most ten links, so a search makes no more than
    // ten entries a node, and one for the start.
    void reserve(std::size_t nodeCount)
    {
        entries.reserve(nodeCount * kMaxNavLinks);
        open.reserve(nodeCount);
    }

    void begin(NavNode& start, Cost estimate)
    {
        entries.clear();
        open.clear();
        // Indexed by node number, so the numbers must stay below the size of the graph.
        visited.assign(ainav_Nodes().size(), false);
        add({&start, kNoEntry, 0, estimate});
    }

    // The cheapest open entry; among equals the newest.
    int take()
    {
        if (open.empty())
            return kNoEntry;
        const int entry = open.back();
        open.pop_back();
        return entry;
    }

    // `price` fills in the costs of the entry for each neighbour.
    template <typename Price>
    void expand(int index, Price price)
    {
        // A copy, since add() may move the entries while the loop still needs this one.
        const PathEntry from = entries[index];
        // A node can be queued several times before it is expanded. The cheapest of its entries
        // comes out first, and the later ones end here.
        if (visited[from.node->number])
            return;
        visited[from.node->number] = true;
        for (const NavLink& link : from.node->links) {
            if (visited[link.node->number])
                continue;
            PathEntry next{link.node, index};
            price(from, next);
            add(next);
        }
    }

    NavNode& nodeOf(int index) const { return *entries[index].node; }

    // Follows the parents back from the last entry and then reverses the whole path, so the path
    // must come in empty. With kNoEntry it stays empty.
    void trace(int last, NavPath& path) const
    {
        for (int index = last; index != kNoEntry; index = entries[index].parent)
            path.push_back(entries[index].node);
        std::ranges::reverse(path);
    }

private:
    void add(const PathEntry& entry)
    {
        const auto isNoCheaper = [&](int other) { return entries[other].total >= entry.total; };
        // Totals fall toward the back, and a new entry goes behind its equals: among 9, 5, 5, 2 a
        // new 5 lands just before the 2. The index is the slot that the push_back below fills.
        open.insert(std::ranges::partition_point(open, isNoCheaper), int(entries.size()));
        entries.push_back(entry);
    }

    std::vector<PathEntry> entries;
    std::vector<int> open; // The dearest first.
    std::vector<bool> visited;
};

// Both searches run on this one, so one must end before the next begins.
Walk walk;

// Nobody is in his own way.
class ClaimsLifted {
public:
    explicit ClaimsLifted(WorldObject* searcher) : character(searcher)
    {
        if (character)
            ainav_ReleaseNodes(*character);
    }
    ~ClaimsLifted()
    {
        // Runs on every way out of a search. The character's stored nodes must not change in
        // between, or the claims would come back on other nodes than they left.
        if (character)
            ainav_ClaimNodes(*character);
    }
    ClaimsLifted(const ClaimsLifted&) = delete;
    ClaimsLifted& operator=(const ClaimsLifted&) = delete;

private:
    WorldObject* character;
};

Cost linkCostTo(const NavNode& from, const NavNode& to)
{
    const int link = ainav_FindLinkIndex(from, &to);
    // The width divides the distance, so 9 units over a wide link cost 3. Nodes with no link
    // between them, such as a distant goal, are priced at the plain distance.
    const int width = link >= 0 ? ainav_GetLinkClass(from, ainav_GetLinkFlags(from, link)) : kNarrowLink;
    return math_ApproxDistPoints(from.position, to.position) / width;
}

Cost linkCostFrom(const NavNode& from, const NavNode& to)
{
    // An 8-unit step over a medium link costs 8 / 2 * 5 / 4 = 5 units.
    return linkCostTo(from, to) * kReturnCost / kReturnCostDivisor;
}

Fixed crowdingWeight(const WorldObject* character)
{
    const SquadMember* member = character && character->unit ? character->unit->squadMember : nullptr;
    return member && member->ignoresCrowding ? 0 : kCrowdingWeight;
}

Cost crowdingCost(const NavNode& node, Cost spent, Fixed weight)
{
    // Whole units, so that the product with the 16.16 weight is 16.16 again. With 25 units left, 6
    // claims add 25 * 6 * 0.5 / 50 = 1.5 units.
    const Cost unitsLeft = std::max<Cost>(fixed_FromUnits(kCrowdingReach) - spent, 0) >> kFixedShift;
    return unitsLeft * std::min(node.occupancy, kMostCrowding) * weight / kCrowdingReach;
}

// How much nearer the threat a step leads. The product is kept wide, since a far threat and a long step overflow
// 16.16 and would turn a step toward the threat into one away from it.
Cost exposureCost(const NavNode& from, const NavNode& to, const FixedVec3& threat)
{
    const auto wide = [](Fixed a, Fixed b, Fixed c, Fixed d) { return (Cost(a) - b) * (Cost(c) - d); };
    const FixedVec3& here = from.position;
    const FixedVec3& there = to.position;
    const Cost toward = wide(threat.x, here.x, there.x, here.x) + wide(threat.y, here.y, there.y, here.y) +
                        wide(threat.z, here.z, there.z, here.z);
    const Fixed distance = math_ApproxDistPoints(threat, here);
    // The products carry 32 fraction bits, and dividing by the distance brings them back to 16.
    // With the threat 30 units off along x, a step of 6 along x and 2 along y costs 180 / 30 = 6
    // units. A step away from the threat costs nothing.
    return toward > 0 && distance > 0 ? toward / distance : 0;
}

bool sectorHolds(const NavNode& node, std::uint8_t direction)
{
    const bool afterStart = direction > node.coverStart;
    const bool beforeEnd = direction < node.coverEnd;
    // When the start lies above the end, the sector runs through 0: from 200 to 40 it holds 250
    // and 10. The bounds themselves are outside.
    return node.coverStart < node.coverEnd ? afterStart && beforeEnd : afterStart || beforeEnd;
}

NavNode* nodeAt(const NavPath& path, std::size_t index)
{
    return index < path.size() ? path[index] : nullptr;
}

} // namespace

void ainav_InitPathPools()
{
    // Drops the entries that point into an earlier graph. The room is measured by the present
    // nodes, so load them first.
    walk = {};
    walk.reserve(ainav_Nodes().size());
}

bool ainav_FindPath(NavPath& path, NavNode& start, NavNode& goal, WorldObject* character)
{
    ainav_FreePath(path);
    if (&start == &goal) {
        path.push_back(&start);
        return true;
    }

    const ClaimsLifted lifted(character);
    const auto price = [&goal, weight = crowdingWeight(character)](const PathEntry& from, PathEntry& next) {
        next.spent = from.spent + linkCostFrom(*from.node, *next.node);
        next.spent += crowdingCost(*next.node, next.spent, weight);
        next.total = next.spent + linkCostTo(*next.node, goal);
    };
    walk.begin(start, linkCostTo(start, goal));
    for (int entry = walk.take(); entry != kNoEntry; entry = walk.take()) {
        // Tested when the entry is taken, not when it is added, so that a cheaper way queued later
        // can still win.
        if (&walk.nodeOf(entry) == &goal) {
            walk.trace(entry, path);
            return true;
        }
        walk.expand(entry, price);
    }
    return false;
}

bool ainav_FindPathAlt(WorldObject& character, NavPath& path, NavNode& start, const FixedVec3& threat)
{
    ainav_FreePath(path);
    // He stays at the cover that he has chosen as long as it screens him at all, however crowded
    // it is.
    if (character.unit && character.unit->nav.coverNode == &start && ainav_CoverScore(start, threat) > 0) {
        path.push_back(&start);
        return true;
    }

    const ClaimsLifted lifted(&character);
    const auto price = [&threat](const PathEntry& from, PathEntry& next) {
        next.spent = from.spent + linkCostFrom(*from.node, *next.node) / kCoverDistanceDiscount;
        // This scales the whole way so far, not just the step: 7 claims make it 4 times as dear,
        // while 4 or fewer leave it as it is.
        next.spent *= std::max(next.node->occupancy - kOneSoldiersClaim, 1);
        next.spent += exposureCost(*from.node, *next.node, threat);
        next.total = next.spent;
    };
    int best = kNoEntry;
    Fixed bestScore = 0;
    walk.begin(start, 0);
    for (int entry = walk.take(); entry != kNoEntry && bestScore < kFixedOne; entry = walk.take()) {
        // Once cover is found, bestScore is a rising bar and no longer the score itself. After
        // cover that scores 0.5, the next node has to score above about 0.6, and the search ends
        // when the bar reaches 1.0.
        if (const Fixed score = ainav_CoverScore(walk.nodeOf(entry), threat); score > bestScore) {
            best = entry;
            bestScore = score;
        }
        if (best != kNoEntry)
            bestScore += kCoverImpatience;
        walk.expand(entry, price);
    }
    walk.trace(best, path);
    return best != kNoEntry;
}

Fixed ainav_CoverScore(const NavNode& node, const FixedVec3& threat)
{
    if (node.coverStart == 0)
        return 0;
    const Angle shots = geo_Bearing(threat, node.position);
    const bool covered =
        sectorHolds(node, geo_AngleByte(shots)) ||
        (node.flags.has(NavNodeFlag::CoversBothSides) && sectorHolds(node, geo_AngleByte(shots + kHalfTurn)));
    // Up to 3 claims score 1.0, and 6 claims score 0.5. The lower bound also keeps an unclaimed
    // node from dividing by zero.
    return covered ? fixed_FromUnits(kOneSoldiersClaim) / std::max(node.occupancy, kOneSoldiersClaim) : 0;
}

NavNode* ainav_PathSecondNode(const NavPath& path)
{
    return nodeAt(path, 1);
}

NavNode* ainav_PathThirdNode(const NavPath& path)
{
    return nodeAt(path, 2);
}

NavNode* ainav_PathLastNode(const NavPath& path)
{
    return path.empty() ? nullptr : path.back();
}

void ainav_FreePath(NavPath& path)
{
    path.clear();
}
