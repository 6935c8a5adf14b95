#pragma once

// The marks that hits leave on buildings and other decorations above the water. A decal is a small flat square in the
// world; a scar is a copy of the model's own triangles around the hit, with a picture centred on it.

#include "core/base/fixed.h"
#include "platform/float_math.h"

struct RayHit;
struct WorldObject;

// Chooses a mark's pictures and size. The groups from 3 up are kinds of broken glass.
enum class ScarGroupId { None = 0, Scorch = 1, BigScar = 2 };

enum class ScarReach { NearCentre, WholePicture };

void scar_Init();
void scar_Reset();
void scar_LoadTextures();

// Around a loss of the device.
void scar_ReleaseDeviceObjects();
void scar_RestoreDeviceObjects();

// A round struck the object. The kind is the ammunition's: 2 leaves a scar, any other but 0 a decal.
void scar_ApplyHit(WorldObject* object, const RayHit& hit, const FixedVec3& point, int kind);

void scar_AddScorch(WorldObject& object, const RayHit& hit, const FixedVec3& point, ScarGroupId group,
                    bool randomRotation);

// False when nothing was added, as for a second scar at the same point. The hit may be null.
bool scar_Build(WorldObject& object, const RayHit* hit, const FixedVec3& point, ScarGroupId group, ScarReach reach);

// Returns how many decals it had.
int scar_RemoveObject(WorldObject& object);
void scar_FreeObjectScars(WorldObject& object);

// Once in every frame, before the world is drawn.
void scar_MarkBuffersDirty();

// The decals.
void scar_CollectVisible();
void scar_RenderAll();

// The scars, over the level of detail just drawn.
void scar_RenderObject(WorldObject& object, int detailLevel);

// Makes the vector a unit long, and returns the length it had.
float scar_NormalizeVector(platform::Vec3& vector);
