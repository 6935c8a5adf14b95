// Trees, each with the husks that show it falling and fallen, and a boulder.

#include "sample/content/scenery.h"
#include "sample/kit/draft.h"
#include "sample/kit/palette.h"

namespace sample {
namespace {

using namespace palette;

// Where the trunk parts: the stump ends here, the trunk begins here, and the falling tree turns
// about this point.
constexpr Vec3 kCut{0, 0, 0.6f};
// Both the end of the fall and the fallen model use this angle, so the tree does not jump when the
// models change.
constexpr float kFallenDegrees = 86;

struct Tree {
    float girth;
    Draft trunk{SurfaceType::Wood}; // From the cut up.
    Draft crown{SurfaceType::Foliage};
    Vec3 crownPivot{};

    Draft stump() const
    {
        // The stump starts 1 below the ground at 1.5 times the girth and narrows to the girth at
        // the cut, where it meets the trunk.
        return Draft(SurfaceType::Wood).solid(cylinder({0, 0, -1}, kCut, girth * 1.5f, girth, 6), kBark);
    }
    Draft top() const { return Draft(trunk).add(crown); }
};

Tree pine()
{
    Tree tree{.girth = 0.26f, .crownPivot = {0, 0, 2.2f}};
    tree.trunk.solid(cylinder(kCut, {0, 0, 4}, tree.girth, 0.18f, 6), kBark);
    // Four cones, each 3 high and 1.6 above the last, so that they overlap by 1.4. The radius
    // shrinks from 2.3 to 0.95, and the top one ends at 10.
    for (int tier = 0; tier < 4; ++tier) {
        const float step = float(tier);
        const float base = 2.2f + 1.6f * step;
        tree.crown.add(cylinder({0, 0, base}, {0, 0, base + 3}, 2.3f - 0.45f * step, 0, 7).turned(turn(25 * step)),
                       mix(kPine, kLeaf, 0.25f * step));
    }
    return tree;
}

Tree oak()
{
    Tree tree{.girth = 0.36f, .crownPivot = {0, 0, 2.8f}};
    tree.trunk.solid(cylinder(kCut, {0, 0, 3}, tree.girth, 0.28f, 6), kBark);
    const struct {
        Vec3 centre;
        float size, light;
    } boughs[] = {
        {{0.1f, 0, 6.1f}, 2.1f, 0.5f},
        {{1.7f, 0.5f, 4.7f}, 1.7f, 0.15f},
        {{-1.2f, 1.4f, 4.9f}, 1.6f, 0.3f},
        {{-0.6f, -1.6f, 4.6f}, 1.75f, 0},
    };
    for (const auto& [centre, size, light] : boughs) {
        // The limbs start at 2.7, inside the trunk that ends at 3, which hides their joints.
        tree.trunk.add(cylinder({0, 0, 2.7f}, centre, 0.2f, 0.08f, 4), kBark);
        tree.crown.add(ellipsoid(centre, {size, size, size * 0.8f}, 6, 4), mix(kLeaf, kGrass, light));
    }
    return tree;
}

Tree palm()
{
    constexpr Vec3 kHead{1, 0, 7};
    Tree tree{.girth = 0.22f, .crownPivot = kHead};
    tree.trunk.solid(cylinder(kCut, {0.2f, 0, 3.6f}, tree.girth, 0.18f, 6), kEarth);
    // The upper half of the trunk starts slightly below the end of the lower one, so no gap opens
    // at the bend.
    tree.trunk.add(cylinder({0.19f, 0, 3.5f}, kHead, 0.18f, 0.13f, 6), kEarth);
    const Shape frond =
        loft({ring({0, 0, 0}, kForward, 0.05f, 0.03f, 4), ring({1.1f, 0, 0.55f}, kForward, 0.4f, 0.04f, 4),
              ring({2.3f, 0, 0.25f}, kForward, 0.34f, 0.03f, 4), ring({3.2f, 0, -0.7f}, kForward, 0.03f, 0.02f, 4)});
    // Fronds stand 45 degrees apart and are pitched by turns up and down. They are turned at the
    // origin, where their root is, and then moved to the head.
    for (int i = 0; i < 8; ++i)
        tree.crown.add(frond.turned(turn(45 * float(i), i % 2 ? 16 : -12)).moved(kHead), i % 2 ? kGrass : kLeaf);
    tree.crown.trim(ellipsoid(kHead - Vec3{0, 0, 0.25f}, {0.35f, 0.35f, 0.25f}, 5, 3), kMud);
    return tree;
}

// The game shows a husk named "...xa" while the destruction runs, and "...xb" from then on.
void addTree(DataSet& data, const std::string& name, const Tree& tree)
{
    Mesh standing(name, "tree");
    tree.stump().add(tree.trunk).into(standing);
    // The crown has its own node, with its pivot at the height the tree gives, apart from the
    // fixed wood.
    tree.crown.into(standing, standing.node(tree.crownPivot));
    standing.addTo(data);

    Mesh falling(name + "xa");
    tree.stump().into(falling);
    const int top = falling.node(kCut);
    falling.swing(top, Axis::Y, ControlRegister::ObjectDestroy, 0, kFallenDegrees);
    // Trunk and crown move as one here, while the stump stays in the first node.
    tree.top().ghostly().into(falling, top);
    falling.addTo(data);

    tree.stump().add(tree.top().turned(turn(0, kFallenDegrees), kCut).ghostly()).addTo(data, name + "xb");
}

void addCopse(DataSet& data)
{
    const struct {
        const char* model;
        Tree tree;
        Vec3 place;
        float size;
    } members[] = {
        {"pine", pine(), {2.6f, 0.4f, 0}, 1.15f},
        {"pine", pine(), {-1.2f, -2.8f, 0}, 0.75f},
        {"oak", oak(), {-1.8f, 2.2f, 0}, 0.85f},
    };
    Mesh copse("copse", "tgrp");
    // The three crowns share one node, so they move together about a single pivot.
    const int crowns = copse.node({0, 0, 2});
    Draft burnt;
    for (const auto& [model, tree, place, size] : members) {
        // Scaling comes before moving, or the place would be scaled too: the first pine would
        // stand at x = 2.99 instead of 2.6.
        const Draft wood = tree.stump().add(tree.trunk).scaled(size).moved(place);
        wood.into(copse);
        tree.crown.scaled(size).moved(place).into(copse, crowns);
        // The point carries the name of the single tree's model and marks where that tree stands.
        copse.point(model, place);
        // Only the wood is gathered for the husk, so the burnt copse has no crowns.
        burnt.add(wood.charred());
    }
    copse.addTo(data);
    burnt.addTo(data, "copsex");
}

void addBoulder(DataSet& data)
{
    Draft(SurfaceType::Stone)
        .solid(ellipsoid({0, 0, 0.3f}, {1.6f, 1.2f, 1.2f}, 6, 4).turned(turn(0, 14, 9)), shade(kRock, 0.85f))
        .solid(ellipsoid({1.4f, 1, 0}, {0.8f, 0.7f, 0.7f}, 5, 4), shade(kRock, 0.72f))
        .addTo(data, "boulder");
}

} // namespace

void addPlantModels(DataSet& data)
{
    addTree(data, "pine", pine());
    addTree(data, "oak", oak());
    addTree(data, "palm", palm());
    addCopse(data);
    addBoulder(data);
}

} // namespace sample
