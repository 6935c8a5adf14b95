#pragma once

// Draws the objects, the water and the effects of a view. One pass must end before another begins.

#include "render/view_volume.h"

struct WorldObject;

// These work on the current view, whose camera the device must have. world_DrawBeforeGround, when it is called
// before the view's ground, draws those objects that may go first, and world_RenderView the rest.
void world_DrawBeforeGround(const ViewVolume& view);
void world_RenderView(const ViewVolume& view);
void world_RenderReflected(); // What the water mirrors.

void objrender_DrawObjects();
void objrender_DrawBuildings();

// With the light that is set. The radius is in 16.16 pixels, and chooses the level of detail.
void objrender_DrawObject(WorldObject& object, Fixed projectedRadius, ViewClipFlags clipFlags);
void objrender_DrawDestroyModel(WorldObject& object, Fixed projectedRadius, ViewClipFlags clipFlags);

// For a building's mirrors.
void objrender_DrawPlayerInBuilding(WorldObject* building, int);

struct ModelObject;

// A radius on the screen, weighted by the detail setting. Nothing when that is too small to draw.
std::optional<Fixed> objrender_DetailSize(Fixed projectedRadius);

// The "object_detail" setting as a factor of size, up to 1.
float objrender_DetailSetting();

// The level of detail for a size on the screen. It may be one that the model cannot draw.
int objrender_ChooseLevel(const ModelObject& model, Fixed size);

// Through the item's draw type, or else the model's own. Nothing for a level that the model does not have.
void objrender_DrawLevel(WorldObject& object, const ModelObject& model, int level, ViewClipFlags clipFlags = {});

// Sets the destruction's control registers and returns its progress, which goes on past 1.
float objrender_SetDestroyStages(WorldObject& object);
