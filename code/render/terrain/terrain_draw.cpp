#include "render/terrain/terrain_draw.h"

#include "core/base/maths.h"
#include "graphics/brelk/ghw.h"
#include "graphics/scene_lights.h"
#include "graphics/viewport.h"
#include "models/dynamic_lights.h"
#include "models/material_setup.h"
#include "render/terrain/foliage.h"
#include "render/terrain/lod_cache.h"
#include "render/terrain/terrain_textures.h"
#include "render/terrain/tile_textures.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using gpu::MaterialSource;
using gpu::RenderState;

constexpr gpu::VertexFormat kGroundFormat = gpu::kVertexPosition | gpu::kVertexDiffuse | gpu::vertexCoordSets(2);
constexpr gpu::VertexFormat kFoliageFormat = kGroundFormat | gpu::kVertexNormal;
static_assert(sizeof(TerrainVertex) == 32 && sizeof(FoliageVertex) == 44);

constexpr gpu::Color kOpaqueBlack{0, 0, 0, 1};
constexpr int kFoliageLight = 4;
constexpr float kFoliageFadeStart = 28;
constexpr float kFoliageFadePerUnit = 0.025f;

struct WorldBox {
    FixedVec3 min;
    FixedVec3 max;
};

// Rows run against y, so the corners trade it.
WorldBox boxOf(const VisibleCell& cell)
{
    return {math_D3DToFixedVector({cell.high.x, cell.low.y, cell.low.z}),
            math_D3DToFixedVector({cell.low.x, cell.high.y, cell.high.z})};
}

void setColourSources(gpu::Device& device, MaterialSource ambientSource, std::uint32_t ambientLight)
{
    device.setRenderState(RenderState::DiffuseSource, MaterialSource::Material);
    device.setRenderState(RenderState::AmbientSource, ambientSource);
    device.setRenderState(RenderState::EmissiveSource, MaterialSource::Material);
    device.setRenderState(RenderState::Ambient, ambientLight);
}

void bindCell(gpu::Device& device, const PlacedCell& cell, const CellDraw& mesh, gpu::VertexFormat format)
{
    device.setTransform(gpu::Transform::World,
                        math_MatrixTranslation({float(cell.rowOffset), 0, float(cell.columnOffset)}));
    device.setVertexFormat(format);
    device.setVertexBuffer(mesh.vertices, mesh.stride);
    device.setIndexBuffer(mesh.indices, mesh.baseVertex);
}

// A box can miss the view without lying beyond any one of its sides: beside the camera it may stick out past the
// near end and past a side at once. The view's corners, brought into the box's space, then all lie beyond one face of
// the box. False where the corners cannot be found.
bool viewMissesBox(const Mat4& toClip, float wider, float deeper, const MeshBounds& box)
{
    constexpr float kRounding = 1e-4f;
    const std::optional<Mat4> fromClip = platform::inverse(toClip);
    if (!fromClip)
        return false;
    std::array<Vec3, 8> corners;
    float reach = std::max({std::abs(box.low.x), std::abs(box.low.y), std::abs(box.low.z), std::abs(box.high.x),
                            std::abs(box.high.y), std::abs(box.high.z)});
    for (int i = 0; i < 8; ++i) {
        const Vec3 clip{i & 1 ? wider : -wider, i & 2 ? wider : -wider, i & 4 ? 1.0f : -deeper};
        const Vec4 point = math_TransformVec4(*fromClip, clip);
        if (!(point.w > 0))
            return false;
        corners[size_t(i)] = Vec3{point.x, point.y, point.z} / point.w;
        reach = std::max(
            {reach, std::abs(corners[size_t(i)].x), std::abs(corners[size_t(i)].y), std::abs(corners[size_t(i)].z)});
    }
    const float margin = kRounding * reach;
    const auto allBelow = [&](float Vec3::*axis, float limit) {
        return std::ranges::all_of(corners, [&](const Vec3& corner) { return corner.*axis < limit - margin; });
    };
    const auto allAbove = [&](float Vec3::*axis, float limit) {
        return std::ranges::all_of(corners, [&](const Vec3& corner) { return corner.*axis > limit + margin; });
    };
    return allBelow(&Vec3::x, box.low.x) || allAbove(&Vec3::x, box.high.x) || allBelow(&Vec3::y, box.low.y) ||
           allAbove(&Vec3::y, box.high.y) || allBelow(&Vec3::z, box.low.z) || allAbove(&Vec3::z, box.high.z);
}

// True when the camera sees none of the mesh: its box lies wholly beyond one side of the view, or beyond its near or
// far end, or wholly apart from the view in some other way. The view is taken a little wider than it is, so that
// rounding never hides a triangle that shows.
bool isOutOfView(const gpu::Device& device, const MeshBounds& box)
{
    using gpu::Transform;
    constexpr float kWider = 1.01f;
    constexpr float kDeeper = 0.01f;
    constexpr float kRounding = 1e-5f;
    const Mat4 toClip = platform::multiply(
        device.transform(Transform::World),
        platform::multiply(device.transform(Transform::View), device.transform(Transform::Projection)));
    // A point's clip coordinate k is the dot product of (x, y, z, 1) with column k; it shows for -w <= x, y <= w and
    // 0 <= z <= w.
    const auto column = [&](int k) {
        return std::array{toClip.m[0][k], toClip.m[1][k], toClip.m[2][k], toClip.m[3][k]};
    };
    const auto [x, y, z, w] = std::array{column(0), column(1), column(2), column(3)};
    const auto plane = [](const std::array<float, 4>& a, float aScale, const std::array<float, 4>& b, float bScale) {
        return std::array{a[0] * aScale + b[0] * bScale, a[1] * aScale + b[1] * bScale, a[2] * aScale + b[2] * bScale,
                          a[3] * aScale + b[3] * bScale};
    };
    const std::array<float, 4> sides[] = {plane(x, 1, w, kWider),  plane(x, -1, w, kWider),
                                          plane(y, 1, w, kWider),  plane(y, -1, w, kWider),
                                          plane(z, 1, w, kDeeper), plane(z, -1, w, 1 + kDeeper)};
    for (const std::array<float, 4>& side : sides) {
        // The corner of the box that lies farthest inside this side.
        const Vec3 corner{side[0] > 0 ? box.high.x : box.low.x, side[1] > 0 ? box.high.y : box.low.y,
                          side[2] > 0 ? box.high.z : box.low.z};
        const float inside = side[0] * corner.x + side[1] * corner.y + side[2] * corner.z + side[3];
        const float scale = std::abs(side[0] * corner.x) + std::abs(side[1] * corner.y) + std::abs(side[2] * corner.z) +
                            std::abs(side[3]);
        if (inside < -kRounding * scale)
            return true;
    }
    return viewMissesBox(toClip, kWider, kDeeper, box);
}

void drawMesh(gpu::Device& device, const CellDraw& mesh)
{
    if (isOutOfView(device, mesh.bounds))
        return;
    const auto type = mesh.strip.isStrip ? gpu::Primitive::TriangleStrip : gpu::Primitive::TriangleList;
    device.drawIndexed(type, mesh.firstIndex, gpu::primitiveCount(type, mesh.strip.indexCount));
}

// The clip texture turns transparent below u = 0.5, so u is made to follow the height.
void setUpClipping(float clipHeight)
{
    Mat4 heightToU;
    heightToU.m[1][0] = 1;
    heightToU.m[3][0] = 0.45f - clipHeight;
    heightToU.m[3][3] = 1;
    const Mat4 cameraToU = platform::multiply(gsys_CameraMatrix, heightToU);
    Ghw.SetTexCoordMode(1, TexCoordMode::CameraPosition2, &cameraToU);
    Ghw.SetAlphaRef(0x80);
}

void drawLightPasses(gpu::Device& device, const CellDraw& mesh, std::span<const DynLightHandle> lights)
{
    const TerrainTextures& textures = terrain_Textures;
    for (std::size_t i = 0; i < lights.size(); ++i) {
        Ghw.SetMaterial(Ghw.GetStdMaterial(StdMaterial::Opaque));
        if (textures.lightShader)
            dynlight_DrawTerrainPassShader(lights[i], i == 0, textures.bump);
        else
            dynlight_DrawTerrainPass(lights[i], i == 0);
        drawMesh(device, mesh);
    }
    for (int stage = 0; stage < (textures.lightShader ? 4 : 2); ++stage)
        model_ResetStageCoords(stage);
}

void drawGroundCell(gpu::Device& device, const TerrainView& view, const VisibleCell& cell, const CellDraw& mesh)
{
    const TerrainTextures& textures = terrain_Textures;
    const auto drawWith = [&](CellMaterial material, const gpu::Color& light) {
        if (!view.plain || view.clipView) {
            terrain_SetCellMaterial(cell, material);
            device.setMaterial({.diffuse = kOpaqueBlack, .ambient = light});
        }
        drawMesh(device, mesh);
    };

    std::span<const DynLightHandle> lights;
    if (textures.lightPasses && !view.clipView) {
        const WorldBox box = boxOf(cell);
        lights = dynlight_FindInBox(box.min, box.max);
    }
    bindCell(device, cell, mesh, kGroundFormat);
    if (lights.empty()) {
        drawWith(view.clipView ? CellMaterial::Clipped : CellMaterial::Detailed, textures.daylight[cell.level]);
        return;
    }
    drawLightPasses(device, mesh, lights);
    drawWith(CellMaterial::OverLights, textures.fullLight[cell.level]);
    drawWith(CellMaterial::AddedToLights, textures.daylight[cell.level]);
}

bool drewWholeList = false;

void drawGround(gpu::Device& device, const TerrainView& view)
{
    if (view.clipView)
        setUpClipping(view.clipHeight);
    if (view.wireframe)
        device.setRenderState(RenderState::FillMode, gpu::FillMode::Wireframe);
    device.setMaterial({.diffuse = kOpaqueBlack});

    drewWholeList = true;
    for (const VisibleCell& cell : terrain_GetDrawList()) {
        if (const std::optional<CellDraw> mesh = lod_GetCellDraw(cell.level, cell.key, cell.stripFraction))
            drawGroundCell(device, view, cell, *mesh);
        else
            drewWholeList = false;
    }

    if (view.wireframe)
        device.setRenderState(RenderState::FillMode, gpu::FillMode::Solid);
    if (view.clipView)
        model_ResetStageCoords(1);
}

// Plants carry the ground's colour in their vertices, and take the ground's light in place of the sun's.
void lightFoliage(gpu::Device& device)
{
    const gpu::Color& daylight = terrain_Textures.daylight.front();
    device.setMaterial({.diffuse = kOpaqueBlack});
    gsys_DisableDeviceLights();
    device.setLight(kFoliageLight, {.ambient = {3 * daylight.r, 3 * daylight.g, 3 * daylight.b},
                                    .direction = {1, 0, 0},
                                    .range = 100000,
                                    .attenuation0 = 1});
    device.enableLight(kFoliageLight, true);
}

void drawFoliage(gpu::Device& device, const TerrainView& view)
{
    lightFoliage(device);
    for (const VisibleCell& leaf : terrain_GetFoliageList()) {
        const float opacity = 1 - std::max(0.0f, leaf.distance - kFoliageFadeStart) * kFoliageFadePerUnit;
        const WorldBox box = boxOf(leaf);
        for (int layer = 0; layer < kFoliageLayerCount; ++layer) {
            const std::optional<CellDraw> mesh = foliage_GetCell(layer, leaf.key);
            if (!mesh)
                continue;
            if (!view.plain) {
                setColourSources(device, MaterialSource::VertexDiffuse, 0);
                device.setMaterial({.diffuse = {0.8f, 1.0f, 0.7f, opacity}});
            }
            dynlight_SelectForObject(box.min, box.max);
            bindCell(device, leaf, *mesh, kFoliageFormat);
            drawMesh(device, *mesh);
        }
    }
    device.enableLight(kFoliageLight, false);
}

} // namespace

void terrain_RenderViewLit(const TerrainView& view)
{
    gpu::Device& device = *Ghw.GetDevice();
    setColourSources(device, MaterialSource::Material, 0xFFFFFF);
    device.setRenderState(RenderState::Lighting, true);
    terrain_DrawView(view);
    device.setRenderState(RenderState::Lighting, false);
}

bool terrain_DrewWholeList()
{
    return drewWholeList;
}

void terrain_DrawView(const TerrainView& view)
{
    gpu::Device& device = *Ghw.GetDevice();
    Ghw.SetCullMode(true);
    drawGround(device, view);
    drawFoliage(device, view);
    Ghw.SetCullMode(false);
}
