/*
 * Sends viewports, cameras, texture projections and fog to the device, and keeps copies in the
 * gsys_ globals for other code. A perspective camera is built from the viewport's size and the
 * near and far planes, so those have to be set before it. Texture projections start from
 * gsys_CameraMatrix, and therefore belong to the camera that was set last. The camera functions
 * meet in setViewAndProjection, and also switch lighting on.
 */
#include "graphics/viewport.h"

#include "core/base/maths.h"
#include "graphics/brelk/ghw.h"
#include "graphics/scene_lights.h"

#include <cmath>
#include <utility>

platform::Viewport gsys_Viewport;
float gsys_NearPlane;
float gsys_FarPlane;
Mat4 gsys_ViewMatrix;
Mat4 gsys_CameraMatrix;
Mat4 gsys_ProjMatrix;
Mat4 gsys_ViewProjMatrix;
Mat4 gsys_ViewProjTransposed;
std::uint32_t gsys_FogColor;
float gsys_FogStart;
float gsys_FogEnd;
GhwFogMode gsys_FogRequested = kNoFogMode;
GhwFogMode gsys_FogApplied = kNoFogMode;

namespace {

constexpr float kNearViewportDepth = 0.1f;
constexpr float kAmbientAlpha = 0.1f;
constexpr Vec3 kOrthoAmbient{0.1f, 0.1f, 0.1f};

// The depth along the first direction of a texture projection spreads over three times its square.
constexpr float kDepthRampShrink = 0.333f;

void setViewport(const platform::Viewport& viewport)
{
    gsys_Viewport = viewport;
    Ghw.GetDevice()->setViewport(viewport);
}

// Keeps the view and projection globals in step with each other and with the device.
// gsys_CameraMatrix is not among them: the callers set it themselves.
void setViewAndProjection(const Mat4& view, const Mat4& projection)
{
    gsys_ViewMatrix = view;
    gsys_ProjMatrix = projection;
    gsys_ViewProjMatrix = platform::multiply(view, projection);
    gsys_ViewProjTransposed = platform::transpose(gsys_ViewProjMatrix);
    Ghw.GetDevice()->setTransform(gpu::Transform::View, view);
    Ghw.GetDevice()->setTransform(gpu::Transform::Projection, projection);
}

// The global ambient light is white, so the material's ambient colour decides how bright the
// ambient part is. The vertex colour counts as emission, and is added to the light instead of
// scaling it.
void enableLighting(Vec3 ambient)
{
    gpu::Device& device = *Ghw.GetDevice();
    device.setMaterial({.diffuse = {1, 1, 1, 1}, .ambient = {ambient.x, ambient.y, ambient.z, kAmbientAlpha}});
    device.setRenderState(gpu::RenderState::DiffuseSource, gpu::MaterialSource::Material);
    device.setRenderState(gpu::RenderState::AmbientSource, gpu::MaterialSource::Material);
    device.setRenderState(gpu::RenderState::EmissiveSource, gpu::MaterialSource::VertexDiffuse);
    device.setRenderState(gpu::RenderState::Ambient, 0xFFFFFF);
    device.setRenderState(gpu::RenderState::Lighting, true);
}

// Depths from 0.2 to 5000.2 are visible, and the origin lies `originDepth` in front of the camera.
void setOrthoCamera(Mat4 view, float originDepth, float size)
{
    // Inverted before the depth goes in, so that the camera matrix stays free of it.
    gsys_CameraMatrix = math_MatrixInverse(view);
    view.m[3][2] = originDepth;

    // Vectors are rows here. Depth 0.2 gives 0.2 * 0.0002 - 0.00004 = 0, and depth 5000.2 gives 1.
    // With a size of 50, a point 50 units to the side comes to 1, the picture's edge.
    Mat4 projection;
    projection.m[0][0] = projection.m[1][1] = 1 / size;
    projection.m[2][2] = 0.0002f;
    projection.m[3][2] = -0.00004f;
    projection.m[3][3] = 1;
    setViewAndProjection(view, projection);
    enableLighting(kOrthoAmbient);
}

// From camera space into the frame that looks along the direction from the centre, scaled.
Mat4 cameraToLightSpace(Vec3 direction, Vec3 centre, float scale)
{
    Mat4 worldToLight = math_MatrixLookDir(direction);
    for (int axis = 0; axis < 3; ++axis)
        worldToLight.setRow(axis, worldToLight.row(axis) * scale);
    // The rows are scaled by now, so this takes the centre to the origin in scaled units.
    worldToLight.setRow(3, -math_TransformNormal(worldToLight, centre));
    return math_MatrixMultiply(gsys_CameraMatrix, worldToLight);
}

// Moves a light space's origin to the middle of the texture.
void projectOntoStage(int stage, Mat4 matrix)
{
    matrix.m[3][0] += 0.5f;
    matrix.m[3][1] += 0.5f;
    Ghw.SetTexCoordMode(stage, TexCoordMode::CameraPosition2, &matrix);
}

} // namespace

void gsys_SetViewport(int x, int y, int width, int height)
{
    setViewport({x, y, width, height, 0, kFarthestDepth});
}

void gsys_SetViewportNear(int x, int y, int width, int height)
{
    setViewport({x, y, width, height, 0, kNearViewportDepth});
}

float gsys_SetNearPlane(float distance)
{
    return std::exchange(gsys_NearPlane, distance);
}

float gsys_SetFarPlane(float distance)
{
    return std::exchange(gsys_FarPlane, distance);
}

void gsys_SetCamera(const Mat4& view, float fieldOfView)
{
    gsys_SetCameraEx(view, fieldOfView, 1, 1);
}

void gsys_SetCameraEx(const Mat4& view, float fieldOfView, float scaleX, float scaleY)
{
    // The viewport must have a width by now, as it is divided by below. For 640 by 480 and 90
    // degrees across, tan(45) * 480 / 640 is 0.75, which makes about 73.7 degrees vertically.
    const float width = float(gsys_Viewport.width) * scaleX;
    const float height = float(gsys_Viewport.height) * scaleY;
    const float halfHorizontal = fieldOfView * (1.0f / 180) * 3.141592f * 0.5f;
    const float vertical = 2 * std::atan(std::tan(halfHorizontal) * height / width);

    gsys_CameraMatrix = math_MatrixInverse(view);
    setViewAndProjection(view, platform::perspectiveFov(vertical, width / height, gsys_NearPlane, gsys_FarPlane));
    enableLighting(gsys_LightSet.ambient);
}

void gsys_SetOrthoCamera(Vec3 direction, float size)
{
    setOrthoCamera(math_MatrixLookDir(direction), 2 * size, size);
}

void gsys_SetOrthoCameraAt(Vec3 direction, float size)
{
    const Vec3 v = platform::normalize(direction);
    // World x and z go straight to the picture's axes, so (3, 0, 5) lands at (5, -3) whatever the
    // direction; a point's y is what shifts it. The direction needs some y of its own, because the
    // matrix has no inverse without it.
    setOrthoCamera({{{0, -1, 0, 0}, {v.z, -v.x, v.y, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}}}, kDefaultNearPlane, size);
}

void gsys_SetTexProjection(Vec3 direction1, float size, Vec3 centre, Vec3 direction2)
{
    // A size of 50 makes this 0.01: a point 50 units from the centre comes to 0.5, and
    // projectOntoStage then moves it to 1, the texture's edge.
    const float scale = 0.5f / size;
    Mat4 picture = cameraToLightSpace(direction1, centre, scale);
    const Mat4 second = cameraToLightSpace(direction2, centre, scale);
    Mat4 depths;
    // The flip has to come before the half is added, so that v becomes 0.5 - y. The other way
    // round it would fall outside the texture.
    for (int row = 0; row < 4; ++row) {
        depths.m[row][0] = second.m[row][2];
        depths.m[row][1] = picture.m[row][2] * scale * kDepthRampShrink;
        picture.m[row][1] = -picture.m[row][1]; // Texture rows run downward.
    }
    projectOntoStage(0, picture);
    projectOntoStage(1, depths);
}

void gsys_SetWorldMatrix(const Mat4& matrix)
{
    Ghw.GetDevice()->setTransform(gpu::Transform::World, matrix);
}

void gsys_DisableLighting()
{
    Ghw.GetDevice()->setRenderState(gpu::RenderState::Lighting, false);
}

void gsys_SetFogColor(std::uint32_t color)
{
    gsys_FogColor = color;
    Ghw.SetFogColor(color);
}

void gsys_SetFog(float start, float end, SceneFog kind)
{
    // These two kinds ignore the start they are given: an end of 800 makes it 400 or 200.
    if (kind == SceneFog::LinearFromHalf)
        start = end * 0.5f;
    else if (kind == SceneFog::LinearFromQuarter)
        start = end * 0.25f;
    gsys_FogStart = start;
    gsys_FogEnd = end;
    Ghw.SetFogRange(start, end, kind == SceneFog::Exponential ? FogKind::Exponential : FogKind::Linear);
}

void gsys_ApplyFogMode(GhwFogMode mode)
{
    gsys_FogRequested = gsys_FogApplied = mode;
    Ghw.SetFogMode(mode);
}

void gsys_EnableFog()
{
    gsys_ApplyFogMode(GhwFogMode::Normal);
}

void gsys_RefreshFog()
{
    gsys_ApplyFogMode(kNoFogMode);
    gsys_EnableFog();
}
