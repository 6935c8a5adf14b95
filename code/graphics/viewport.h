#pragma once

// Viewports, cameras and fog. What is sent to the device is also kept here, so that other code can work in camera
// space. Every view of a frame sets its viewport and then its camera.

#include "platform/float_math.h"

#include <bit>
#include <cstdint>

// The depth of clears and of the far end of a viewport, just short of 1.
constexpr float kFarthestDepth = std::bit_cast<float>(0x3F7FFE00u);
constexpr float kDefaultNearPlane = 0.2f;

// Levels hold this as a number, and any other number acts like Linear.
enum class SceneFog { Exponential = 0, Linear = 1, LinearFromHalf = 2, LinearFromQuarter = 3 };

enum class GhwFogMode;
constexpr GhwFogMode kNoFogMode{-1};

extern platform::Viewport gsys_Viewport;
extern float gsys_NearPlane;
extern float gsys_FarPlane;

extern platform::Mat4 gsys_ViewMatrix;
extern platform::Mat4 gsys_CameraMatrix; // Camera to world; only the rotation for an orthographic camera
extern platform::Mat4 gsys_ProjMatrix;
extern platform::Mat4 gsys_ViewProjMatrix;
extern platform::Mat4 gsys_ViewProjTransposed; // As vertex programs take it

extern std::uint32_t gsys_FogColor;
extern float gsys_FogStart;
extern float gsys_FogEnd;
extern GhwFogMode gsys_FogRequested;
extern GhwFogMode gsys_FogApplied; // kNoFogMode after the end of a frame

void gsys_SetViewport(int x, int y, int width, int height);

// Uses only the front tenth of the depth range, so that what is drawn stays in front of the scene.
void gsys_SetViewportNear(int x, int y, int width, int height);

// These return the distance that was set before, and take effect with the next camera.
float gsys_SetNearPlane(float distance);
float gsys_SetFarPlane(float distance);

// The field of view is the horizontal one, in degrees. Every camera switches lighting on.
void gsys_SetCamera(const platform::Mat4& view, float fieldOfView);

// For a picture that is going to be shown stretched by these factors.
void gsys_SetCameraEx(const platform::Mat4& view, float fieldOfView, float scaleX, float scaleY);

// Looks along the direction at the world's origin, and sees `size` units to each side.
void gsys_SetOrthoCamera(platform::Vec3 direction, float size);

// The same for the terrain's passes: the picture keeps to the map's axes, and the direction only shears it.
void gsys_SetOrthoCameraAt(platform::Vec3 direction, float size);

// Stage 0 is projected along the first direction onto a square around the centre that reaches `size` to each side.
// Stage 1 gets the depth along the second direction as u, and that along the first as v.
void gsys_SetTexProjection(platform::Vec3 direction1, float size, platform::Vec3 centre, platform::Vec3 direction2);

void gsys_SetWorldMatrix(const platform::Mat4& matrix);
void gsys_DisableLighting();

void gsys_SetFogColor(std::uint32_t color);
void gsys_SetFog(float start, float end, SceneFog kind);

// Hands the mode to the library, and records it as requested and applied.
void gsys_ApplyFogMode(GhwFogMode mode);
void gsys_EnableFog();

// Like gsys_EnableFog, but also sends a changed range or colour when that mode is on already.
void gsys_RefreshFog();
