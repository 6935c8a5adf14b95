#pragma once

// The world renderer as the mission and the frame see it.

#include "core/base/fixed.h"

// Has the environment cube drawn again in the next frames.
void scene_ResetEnvCubeCounter();

// True when the segment is clear of the terrain; otherwise it writes where it meets the ground.
bool scene_LineOfSight(const FixedVec3& start, const FixedVec3& end, FixedVec3* hit);

// For the tests that take no notice of the terrain: always clear.
bool scene_TestSegmentStub(const FixedVec3& start, const FixedVec3& end);

void scene_SetSkyHeight(Fixed height);

// True when the segment is clear of the terrain.
bool scene_TestSegmentFromSky(const FixedVec3& start, const FixedVec3& end);

void scene_ResetLevel();
void scene_CreateRenderTargets();
void scene_CreateDeviceObjects();
void scene_LoadPart(int part);
void scene_InitEnvironment();
void scene_FreeLevelObjects();
void scene_ReleaseDeviceObjects();
void scene_ReleaseRenderTargets();
void scene_FreeTerrain();
void scene_Tick();
void scene_RenderShadowsAndWater();
void scene_RenderTerrain();
void scene_RenderTerrainPlain();
void scene_RenderMainLit();
void scene_RenderLitNoShadow();
void scene_RenderSky();

// The two numbers that a client's ready message carries: both 0.
void scene_GetJoinPairStub(std::int32_t& first, std::int32_t& second);
