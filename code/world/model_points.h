#pragma once

// Where the named points of an object's model are in the world, with the model's node animation applied: muzzles,
// seats, cameras and lamps.

#include "models/model_object.h"

// The point's position with the angles of its node, and its direction when asked for. An object without an item
// definition gives its own pose.
PosAngles model_GetNodeTransform(const FixedMatrix& objectMatrix, FixedVec3* direction, const WorldObject& object,
                                 const ModelUserPoint& point, const ModelObject& model);

// A matrix at the point, turned by the point's direction. An object without an item definition gives its own.
FixedMatrix model_GetAttachMatrix(const FixedMatrix& objectMatrix, const WorldObject& object,
                                  const ModelUserPoint& point, const ModelObject& model);

// Makes a lasting dynamic light at each light point of the object's model.
void model_AttachLights(WorldObject& object);
