#pragma once

// The functions that draw an object's model and give its nodes their matrices. The world's classes provide them; a
// model keeps the ones bound to it.

struct FixedMatrix;
struct ModelObject;
struct RenderModel;
struct WorldObject;

using DrawFn = void (*)(const RenderModel& part, int clipFlags, WorldObject& object, int level);

// One world matrix per collision node, valid until the next such call; null when the object has no nodes.
// See world/node_matrices.h for hidden nodes.
using NodeMatrixFn = const FixedMatrix* (*)(const ModelObject& model, WorldObject& object);
