#pragma once

// The world renderer as the mission, the frame and the game code see it: which of its parts run when, and in what
// order.

#include "core/base/fixed.h"
#include "render/terrain/quadtree.h"

struct ViewCamera;

// The start of a level, in this order.
void scene_ResetLevel();
void scene_CreateRenderTargets();
void scene_CreateDeviceObjects();
void scene_LoadPart(int part); // 0 to 4, so that the loading screen can move on between them.
void scene_InitEnvironment();

// Its end, in this order.
void scene_FreeLevelObjects();
void scene_ReleaseDeviceObjects();
void scene_ReleaseRenderTargets();
void scene_FreeTerrain();

// Once a pump.
void scene_Tick();

// These draw into textures, and so come before the frame's scene is begun. When the main view is the only one of the
// frame to show shadows, the silhouettes of shadows that fall outside it wait until they come into view.
void scene_RenderShadowsAndWater(const ViewCamera& mainView, bool groundDrawn, bool onlyViewWithShadows);
void scene_RenderShadowsOnly();
void scene_SetupLights();
void scene_LightTerrain();

// Has the environment cube drawn again in the next frames.
void scene_ResetEnvCubeCounter();

// The current view as the terrain takes it: in full detail, with foliage, and with the far distance left as it is.
TerrainView scene_TerrainView();

// Gives the device the current view's viewport and camera. The scales are for a picture that will be shown stretched.
void scene_ApplyView(float scaleX = 1, float scaleY = 1);

// The terrain's preparation for the current view, outside a scene.
void scene_RenderTerrain();
void scene_RenderTerrainBase();  // For a view that is yet to come.
void scene_RenderTerrainPlain(); // Coarse, for the environment cube.

// Keeps the ground's textures of the view prepared last out of the cache's way while other views are shown, offers
// them back when that view comes, and lets go of what it has not taken.
void scene_HoldGroundTextures();
void scene_OfferHeldGroundTextures();
void scene_ReleaseHeldGroundTextures();

// The passes of the current view, inside a scene. The lit ones draw the ground and the shadows on it.
void scene_RenderSky();
void scene_RenderSkyCamera(float scaleX, float scaleY);
void scene_RenderMainLit(bool skyBehind = false); // The sky then goes in after the ground, behind it.
void scene_RenderSecondaryLit();
void scene_RenderViewLit(float scaleX, float scaleY);
void scene_RenderLitNoShadow();
void scene_RenderWater(bool fromBelow);

void scene_AddTerrainMark(Fixed x, Fixed y, int impactKind);
void scene_AddTerrainMarkSized(Fixed x, Fixed y, int impactKind, Fixed halfExtent);
void scene_InvalidateTerrainArea(const FixedVec3& low, const FixedVec3& high);
void scene_AddWake(Fixed x, Fixed y, float strength);
void scene_SetSkyHeight(Fixed height);
void scene_GetSurfaceInfo(Fixed x, Fixed y, Fixed& slopeX, Fixed& slopeY);

// True when the segment is clear of the terrain; otherwise the first writes where it meets the ground.
bool scene_LineOfSight(const FixedVec3& start, const FixedVec3& end, FixedVec3* hit);
bool scene_TestSegmentFromSky(const FixedVec3& start, const FixedVec3& end);

// For the tests that take no notice of the terrain: always clear.
bool scene_TestSegmentStub(const FixedVec3& start, const FixedVec3& end);

// Whether the terrain lets the current view see something of that height at the point.
bool scene_IsVisibleFromCamera(const FixedVec3& point, Fixed height);

// The two numbers that a client's ready message carries: both 0.
void scene_GetJoinPairStub(std::int32_t& first, std::int32_t& second);
