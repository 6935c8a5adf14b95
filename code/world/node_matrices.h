#pragma once

// Where the collision nodes of an object's model are in the world.

#include "core/base/fixed_matrix.h"

#include <span>

struct ModelObject;
struct WorldObject;

// What a node-matrix function gives for a node that is not there: it shrinks the node to nothing.
constexpr FixedMatrix kHiddenNodeMatrix{.rotation = {}, .translation = {}};

constexpr bool nodeMatrix_IsHidden(const FixedMatrix& matrix)
{
    return (matrix.rotation[0][0] | matrix.rotation[0][1] | matrix.rotation[0][2]) == 0;
}

// One for each collision node, valid until the next call. Empty when the model's draw type has none.
std::span<const FixedMatrix> obj_GetNodeMatrices(const ModelObject& model, WorldObject& object);

// For math_TransformPointInverse: undoes a node's matrix, the object's scale included.
FixedMatrix obj_InvertNodeMatrix(const WorldObject& object, const FixedMatrix& node);
