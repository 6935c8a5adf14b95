#pragma once

// How each draw type puts a model on the screen, and where it puts the nodes for collisions.

#include "core/base/maths.h"
#include "world/object_hooks.h"

#include <span>

void drawtype_GnrcDraw(const RenderModel& part, int clipFlags, WorldObject& object, int level);
void drawtype_BldgDraw(const RenderModel& part, int clipFlags, WorldObject& object, int level);
void drawtype_EwpnDraw(const RenderModel& part, int clipFlags, WorldObject& object, int level);
void drawtype_OrgDraw(const RenderModel& part, int clipFlags, WorldObject& object, int level);
void drawtype_Pwp0Draw(const RenderModel& part, int clipFlags, WorldObject& object, int level);
void drawtype_TreeDraw(const RenderModel& part, int clipFlags, WorldObject& object, int level);
void drawtype_BfstDraw(const RenderModel& part, int clipFlags, WorldObject& object, int level);

const FixedMatrix* drawtype_GnrcMatrix(const ModelObject& model, WorldObject& object);
const FixedMatrix* drawtype_BldgMatrix(const ModelObject& model, WorldObject& object);
const FixedMatrix* drawtype_EwpnMatrix(const ModelObject& model, WorldObject& object);
const FixedMatrix* drawtype_OrgMatrix(const ModelObject& model, WorldObject& object);
const FixedMatrix* drawtype_TreeMatrix(const ModelObject& model, WorldObject& object);
const FixedMatrix* drawtype_BfstMatrix(const ModelObject& model, WorldObject& object);

void drawtype_OrgSetCtrlRegs(WorldObject& character);

// Moves a bone's origin to its joint, as its parent carries it.
void drawtype_BoneMatrix(std::span<Mat4> bones, const RenderModel& model, int bone);

// Binds every power-up to its definition and starts its effect. One without a definition is deleted.
void effect_SpawnAll();
void effect_StartObject(WorldObject& powerUp);
