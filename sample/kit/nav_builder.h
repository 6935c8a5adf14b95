#pragma once

// Grows a mission's navigation nodes. Name the obstacles first, and then the ground that soldiers are to use:
//
//     NavBuilder nav(groundHeight, island::kWaterHeight);
//     nav.obstacle({60, -30, 90}, 13, 8);
//     nav.fill({20, -70}, {100, 10});
//     nav.trail({{100, 0}, {180, 0}});
//     data.add("ford.ain", nav.write());
//
// A soldier needs a node within 20 units, and so does the place he is going to; otherwise he walks straight.

#include "characters/nav_nodes.h"
#include "sample/kit/mission_builder.h"

#include <deque>

namespace sample {

class NavBuilder {
public:
    // No node is put into the water. Without a ground, all is level at height 0.
    explicit NavBuilder(MissionBuilder::Ground ground = {}, double waterHeight = -1);

    // A rectangle whose length lies along the spot's heading. It gets nodes around it, and those at its sides are
    // cover.
    void obstacle(const Spot& centre, double length, double width);

    // Nodes on a grid between two corners, and along a line.
    void fill(const Spot& corner, const Spot& opposite, double spacing = 8);
    void trail(std::initializer_list<Spot> spots, double spacing = 8);

    // One way, over a ditch or a fence: some three units.
    void jump(const Spot& from, const Spot& to);

    // Links the neighbours between which one can walk.
    Bytes write();

private:
    struct Point {
        double x = 0;
        double y = 0;
    };

    struct Obstacle {
        Point centre;
        Point along;
        double halfLength;
        double halfWidth;
    };

    struct Site {
        Point at;
        double reach; // The longest link that it wants.
        NavNode node;
    };

    double clearanceAt(Point at) const;
    bool isWalkable(Point from, Point to) const;
    NavNode& addSite(Point at, double reach);
    NavNode* addIfFree(Point at, double reach);
    void surround(const Obstacle& obstacle);
    void linkNeighbours();

    MissionBuilder::Ground ground;
    double waterHeight;
    std::vector<Obstacle> obstacles;
    std::vector<std::pair<Point, double>> wanted; // Places on open ground, with their spacing.
    std::deque<Site> sites;
};

} // namespace sample
