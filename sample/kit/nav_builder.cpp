/*
 * Places the nodes by which walkers find their way over a map, and links them. Obstacles, fills
 * and trails are only noted at first, while jumps add their nodes at once. write() then puts nodes
 * around the obstacles, tries the noted points, links neighbours and sets each node's radius. All
 * these calls therefore have to come before write(). Nodes point at each other inside sites, so
 * its elements must stay where they are as it grows.
 */
#include "sample/kit/nav_builder.h"

#include "core/base/fixed_matrix.h"
#include "sample/formats/nav_nodes.h"

#include <algorithm>
#include <cmath>

namespace sample {

namespace {

constexpr double kHipHeight = 0.96;
constexpr double kBodyRoom = 0.6;
constexpr double kWallGap = 1.5;
constexpr double kWallSpacing = 4;
constexpr double kWallReach = 12;
constexpr double kLeastNodeGap = 1.5;
constexpr double kLargestRadius = 2;
// Rise per unit of length. Between two probes 0.5 apart the ground may change by 0.45.
constexpr double kSteepest = 0.9;
constexpr double kProbeStep = 0.5;
constexpr int kCoverHalfSector = 36; // Some 50 degrees.

double distanceBetween(const NavNode& a, const NavNode& b)
{
    return std::hypot(fixed_ToFloat(a.position.x - b.position.x), fixed_ToFloat(a.position.y - b.position.y));
}

// A link that is hardly shorter than two others would only use up the few that a node may have.
bool hasGoodDetour(const NavNode& from, const NavNode& to)
{
    // Relies on shorter links being made first. For a direct way of 4, the limit is 4.6: legs of
    // 2.2 and 2.3 make the link needless, while two legs of 3 do not.
    return std::ranges::any_of(from.links, [&](const NavLink& link) {
        const NavNode& via = *link.node;
        return std::ranges::count(via.links, &to, &NavLink::node) != 0 &&
               distanceBetween(from, via) + distanceBetween(via, to) < 1.15 * distanceBetween(from, to);
    });
}

} // namespace

// A missing ground becomes a level one, so the other methods can call it without a check.
NavBuilder::NavBuilder(MissionBuilder::Ground heights, double water)
    : ground(heights ? std::move(heights) : [](double, double) { return 0.0; }), waterHeight(water)
{
}

void NavBuilder::obstacle(const Spot& centre, double length, double width)
{
    const double compass = centre.heading * kPi / 180;
    // Compass headings turn from +y toward +x, so sine gives x and cosine y: 0 is (0, 1) and 90 is
    // (1, 0).
    obstacles.push_back({{centre.x, centre.y}, {std::sin(compass), std::cos(compass)}, length / 2, width / 2});
}

void NavBuilder::fill(const Spot& corner, const Spot& opposite, double spacing)
{
    const auto [west, east] = std::minmax(corner.x, opposite.x);
    const auto [south, north] = std::minmax(corner.y, opposite.y);
    // Rounded down to stay inside the area. A width of 10 with a spacing of 4 has points at 0, 4
    // and 8.
    const int columns = int(std::floor((east - west) / spacing));
    const int rows = int(std::floor((north - south) / spacing));
    for (int row = 0; row <= rows; ++row)
        for (int column = 0; column <= columns; ++column)
            wanted.push_back({{west + column * spacing, south + row * spacing}, spacing});
}

void NavBuilder::trail(std::initializer_list<Spot> spots, double spacing)
{
    for (const Spot* to = spots.begin() + 1; to < spots.end(); ++to) {
        const Spot& from = to[-1];
        // Rounded up so that no step exceeds the spacing: 10 units at 4 make 3 steps. The least of
        // 1 avoids a division by zero when two spots coincide.
        const int steps = std::max(int(std::ceil(std::hypot(to->x - from.x, to->y - from.y) / spacing)), 1);
        // Both ends are included, so a bend in the trail is noted twice. addIfFree later turns the
        // second one down as too close.
        for (int step = 0; step <= steps; ++step) {
            const double share = double(step) / steps;
            wanted.push_back({{std::lerp(from.x, to->x, share), std::lerp(from.y, to->y, share)}, spacing});
        }
    }
}

void NavBuilder::jump(const Spot& from, const Spot& to)
{
    // Jump nodes are not tested for room, water or neighbours, and the link goes one way only.
    // Being there first, they keep later nodes at a distance.
    NavNode& takeOff = addSite({from.x, from.y}, kWallReach);
    takeOff.links.add({&addSite({to.x, to.y}, kWallReach), kJumpLink});
}

Bytes NavBuilder::write()
{
    // Obstacles go first, so where points crowd each other, the nodes with cover win.
    for (const Obstacle& each : obstacles)
        surround(each);
    // One and a half spacings reach the diagonal neighbour in a grid, at 1.41, but not the second
    // node along a row.
    for (const auto& [at, spacing] : wanted)
        addIfFree(at, 1.5 * spacing);
    linkNeighbours();

    std::vector<const NavNode*> nodes;
    for (Site& site : sites) {
        // In sixteenths of a unit: a clearance of 1.9 gives 1.5 and is stored as 24. With no
        // obstacles the clearance is infinite and the clamp gives 32.
        site.node.radius = std::uint8_t(16 * std::clamp(clearanceAt(site.at) - 0.4, 1.0, kLargestRadius));
        nodes.push_back(&site.node);
    }
    return writeNavNodes(nodes);
}

double NavBuilder::clearanceAt(Point at) const
{
    double least = INFINITY;
    for (const auto& [centre, along, halfLength, halfWidth] : obstacles) {
        const double x = at.x - centre.x;
        const double y = at.y - centre.y;
        // Measured along the obstacle's own axes, and negative inside it. For half sizes 4 and 2,
        // a point 7 along and 3 across gives max(3, 1) = 3. Off a corner this is a little less
        // than the true distance.
        least = std::min(least, std::max(std::abs(x * along.x + y * along.y) - halfLength,
                                         std::abs(y * along.x - x * along.y) - halfWidth));
    }
    return least;
}

bool NavBuilder::isWalkable(Point from, Point to) const
{
    const int steps = int(std::ceil(std::hypot(to.x - from.x, to.y - from.y) / kProbeStep));
    double lastHeight = ground(from.x, from.y);
    for (int step = 1; step <= steps; ++step) {
        const double share = double(step) / steps;
        const Point at{std::lerp(from.x, to.x, share), std::lerp(from.y, to.y, share)};
        const double height = ground(at.x, at.y);
        if (clearanceAt(at) < kBodyRoom || height <= waterHeight ||
            std::abs(height - lastHeight) > kSteepest * kProbeStep)
            return false;
        // Each probe is compared with the one before, so a long even slope passes and a sudden
        // step does not.
        lastHeight = height;
    }
    return true;
}

NavNode& NavBuilder::addSite(Point at, double reach)
{
    NavNode node;
    node.number = int(sites.size());
    node.position = {fixed_FromFloat(at.x), fixed_FromFloat(at.y), fixed_FromFloat(ground(at.x, at.y) + kHipHeight)};
    return sites.emplace_back(Site{at, reach, node}).node;
}

NavNode* NavBuilder::addIfFree(Point at, double reach)
{
    const auto crowds = [at](const Site& site) {
        return std::hypot(site.at.x - at.x, site.at.y - at.y) < kLeastNodeGap;
    };
    // Asks for more room than isWalkable does, so that ways can pass closer to a wall than nodes
    // stand.
    if (clearanceAt(at) < 1 || ground(at.x, at.y) <= waterHeight || std::ranges::any_of(sites, crowds))
        return nullptr;
    return &addSite(at, reach);
}

// Both sides of a wall have nodes all along it, so that the nearest node is never one beyond the wall.
void NavBuilder::surround(const Obstacle& box)
{
    Point out = box.along;
    double depth = box.halfLength;
    double breadth = box.halfWidth;
    for (int side = 0; side < 4; ++side) {
        const auto beside = [&](double offset) {
            const double away = depth + kWallGap;
            return Point{box.centre.x + out.x * away - out.y * offset, box.centre.y + out.y * away + out.x * offset};
        };
        // One node past the end of each side, diagonally off the corner, so the four sides
        // together give a way around.
        addIfFree(beside(breadth + kWallGap), kWallReach);

        // A full turn is 256, counted from +x toward +y, so the +y side has 64 and its cover runs
        // from 28 to 100.
        const int shots = int(std::lround(std::atan2(out.y, out.x) * 128 / kPi));
        const int count = int(std::ceil(2 * breadth / kWallSpacing));
        for (int place = 0; place < count && breadth >= 1; ++place) {
            // Each node stands in the middle of an equal piece of wall. A breadth of 5 makes 3
            // pieces, with offsets of about -3.3, 0 and 3.3.
            if (NavNode* cover = addIfFree(beside(breadth * ((2.0 * place + 1) / count - 1)), kWallReach)) {
                // The angles wrap around in 8 bits: for the +x side, -36 becomes 220. A start of 0
                // is moved to 1.
                cover->coverStart = std::max<std::uint8_t>(std::uint8_t(shots - kCoverHalfSector), 1);
                cover->coverEnd = std::uint8_t(shots + kCoverHalfSector);
            }
        }
        // A quarter turn to the next side, for which length and width change places.
        out = {-out.y, out.x};
        std::swap(depth, breadth);
    }
}

void NavBuilder::linkNeighbours()
{
    struct Pair {
        double distance;
        Site* a;
        Site* b;
    };
    std::vector<Pair> pairs;
    for (auto a = sites.begin(); a != sites.end(); ++a)
        for (auto b = a + 1; b != sites.end(); ++b)
            if (const double distance = distanceBetween(a->node, b->node); distance <= std::max(a->reach, b->reach))
                pairs.push_back({distance, &*a, &*b});
    // Shortest first, so the few links of a node go to its nearest neighbours.
    std::ranges::stable_sort(pairs, {}, &Pair::distance);

    for (const auto& [distance, a, b] : pairs) {
        // Both nodes need a free place, as these links are made in pairs. The walk is probed last
        // because it costs the most.
        if (a->node.links.full() || b->node.links.full() || hasGoodDetour(a->node, b->node) ||
            !isWalkable(a->at, b->at))
            continue;
        a->node.links.add({&b->node});
        b->node.links.add({&a->node});
    }
}

} // namespace sample
