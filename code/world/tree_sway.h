#pragma once

// How the crown of a tree shakes in the wash of a rotor.

#include "core/base/maths.h"

#include <optional>

struct WorldObject;

// The model node that bends.
constexpr int kCrownNode = 1;

struct TreeSway {
    Fixed strength = 0;
    FixedVec3 direction;

    // In 65536ths of a turn, about the device's axes.
    int aboutX = 0;
    int aboutY = 0;
    int aboutZ = 0;
};

// Nothing in still air. The angles are divided by the stiffness.
std::optional<TreeSway> sway_Sample(const WorldObject& tree, int stiffness);

// Turns model points about the crown's pivot.
Mat4 sway_BendMatrix(const TreeSway& sway, const Vec3& pivot);
