#pragma once

// The world's side of the animation maps: a character takes a player when it comes, steps it every pump by the
// animations that its soldier state asks for, and gives it back when it goes.

#include "models/animmap.h"

struct ModelObject;
struct WorldObject;

// Gives the object a player on the map that was loaded last.
void animmap_AttachCharacter(WorldObject& object);
void animmap_ReleaseCharacter(WorldObject& object);

// One pump of a character: follows the animation it asks for and the one it has queued.
AnimMotion animmap_UpdateCharacter(AnimPlayer& player, WorldObject& object);

// Makes the model draw by its skeleton.
void animmap_SetBoneControllers(ModelObject* model);
