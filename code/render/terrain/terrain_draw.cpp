/*
 * Draws the listed ground cells, then the plants, from meshes that must already be cached; a cell
 * without one is skipped. terrain_RenderViewLit only wraps lighting states around
 * terrain_DrawView, which does the drawing. Each cell's transform and buffers are bound once, and
 * drawMesh may then run several times over them, once for each light or material pass. The ground
 * pass also leaves a flag behind that tells whether a listed cell had no mesh.
 */
#include "render/terrain/terrain_draw.h"

#include "core/base/maths.h"
#include "graphics/brelk/ghw.h"
#include "graphics/scene_lights.h"
#include "graphics/viewport.h"
#include "models/dynamic_lights.h"
#include "models/material_setup.h"
#include "render/frame_passes.h"
#include "render/terrain/foliage.h"
#include "render/terrain/horizon.h"
#include "render/terrain/lod_cache.h"
#include "render/terrain/terrain_textures.h"
#include "render/terrain/tile_textures.h"
#include "render/terrain/view_culling.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using gpu::MaterialSource;
using gpu::RenderState;
using platform::Vec3;

// Position takes 12 bytes, the colour 4 and the two coordinate sets 8 each, which makes 32; a
// normal adds 12 for 44. The assertion below stops the build when a vertex struct and its format
// drift apart.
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
    // A higher row means a lower y, so the box's high row goes into the min corner. Without the
    // trade, min would exceed max along y.
    return {math_D3DToFixedVector({cell.high.x, cell.low.y, cell.low.z}),
            math_D3DToFixedVector({cell.low.x, cell.high.y, cell.high.z})};
}

// Diffuse and emissive stay with the material, so vertex colour can enter only through the ambient
// term. With a white ambient light and the material as source, the material's ambient colour comes
// out unchanged.
void setColourSources(gpu::Device& device, MaterialSource ambientSource, std::uint32_t ambientLight)
{
    device.setRenderState(RenderState::DiffuseSource, MaterialSource::Material);
    device.setRenderState(RenderState::AmbientSource, ambientSource);
    device.setRenderState(RenderState::EmissiveSource, MaterialSource::Material);
    device.setRenderState(RenderState::Ambient, ambientLight);
}

// Vertices are relative to their sector, so moving the sector is all that places a cell. This has
// to come before drawMesh, which reads the world transform back from the device to cull.
void bindCell(gpu::Device& device, const PlacedCell& cell, const CellDraw& mesh, gpu::VertexFormat format)
{
    device.setTransform(gpu::Transform::World,
                        math_MatrixTranslation({float(cell.rowOffset), 0, float(cell.columnOffset)}));
    device.setVertexFormat(format);
    device.setVertexBuffer(mesh.vertices, mesh.stride);
    device.setIndexBuffer(mesh.indices, mesh.baseVertex);
}

// Vectors are rows here, so the product runs world, view, projection from left to right.
Mat4 toClipOf(const gpu::Device& device)
{
    using gpu::Transform;
    return platform::multiply(
        device.transform(Transform::World),
        platform::multiply(device.transform(Transform::View), device.transform(Transform::Projection)));
}

// The pieces of the mesh that lie outside the view are left out, and the others are drawn in runs. The triangles that
// are drawn are the mesh's own, in its order and facing as they do in it, so the picture is the one that the whole
// mesh gives. A short gap between two runs is drawn with them: another draw would cost more than its triangles.
void drawMesh(gpu::Device& device, const CellDraw& mesh)
{
    constexpr int kShortestGap = 96; // Triangles.
    const Mat4 toClip = toClipOf(device);
    if (terrain_IsOutOfView(toClip, mesh.bounds))
        return;
    const auto type = mesh.strip.isStrip ? gpu::Primitive::TriangleStrip : gpu::Primitive::TriangleList;
    // A mesh that was not cut into pieces can only be drawn whole.
    if (mesh.pieces.empty()) {
        device.drawIndexed(type, mesh.firstIndex, gpu::primitiveCount(type, mesh.strip.indexCount));
        return;
    }
    // Each further triangle of a strip costs one index, while a list spends three: a run from
    // triangle 10 starts 10 indices in for a strip and 30 for a list. In a strip every second
    // triangle winds the other way, so pieces have to start on even triangles to keep their
    // facing.
    const int indicesPerTriangle = mesh.strip.isStrip ? 1 : 3;
    int runStart = 0, runEnd = 0; // Of the run so far, in triangles; empty when they are equal.
    for (const MeshPiece& piece : mesh.pieces) {
        if (terrain_IsBeyondViewSide(toClip, piece.bounds))
            continue;
        // Relies on the pieces being in ascending order. With a run that ends at triangle 200, a
        // piece at 280 joins it and the 80 triangles between are drawn too, while a piece at 296
        // makes the gap 96 and starts a new run.
        if (runEnd > runStart && piece.firstTriangle - runEnd >= kShortestGap) {
            device.drawIndexed(type, mesh.firstIndex + indicesPerTriangle * runStart, runEnd - runStart);
            runStart = runEnd;
        }
        if (runEnd == runStart)
            runStart = piece.firstTriangle;
        runEnd = piece.firstTriangle + piece.triangleCount;
    }
    if (runEnd > runStart)
        device.drawIndexed(type, mesh.firstIndex + indicesPerTriangle * runStart, runEnd - runStart);
}

// The clip texture turns transparent below u = 0.5, so u is made to follow the height.
void setUpClipping(float clipHeight)
{
    // Gives u = height + 0.45 - clipHeight. With a clip height of 10, ground at 10 gets u = 0.45
    // and vanishes, and ground from 10.05 up stays. Stage 1 keeps this mapping until drawGround
    // resets it after the last cell.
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
    // Undoes the stages that the light passes may have changed, four with the shader and two
    // without, before drawGroundCell draws the same mesh with its own materials.
    for (int stage = 0; stage < (textures.lightShader ? 4 : 2); ++stage)
        model_ResetStageCoords(stage);
}

void drawGroundCell(gpu::Device& device, const TerrainView& view, const VisibleCell& cell, const CellDraw& mesh)
{
    const TerrainTextures& textures = terrain_Textures;
    const auto drawWith = [&](CellMaterial material, const gpu::Color& light) {
        // A plain view keeps the caller's materials, but a clipped one needs the cell material
        // even then, because the clipping is done by a texture.
        if (!view.plain || view.clipView) {
            terrain_SetCellMaterial(cell, material);
            device.setMaterial({.diffuse = kOpaqueBlack, .ambient = light});
        }
        drawMesh(device, mesh);
    };

    std::span<const DynLightHandle> lights;
    // Without light passes, or in a clipped view, the list stays empty and the cell takes the
    // single pass below.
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
GroundHorizon horizon;

Vec3 offsetOf(const PlacedCell& cell)
{
    return {float(cell.rowOffset), 0, float(cell.columnOffset)};
}

// Ground that the nearer ground hides is left out, where all of the view's ground is there to hide it and the camera
// stands clear above it. A wireframe shows what lies behind.
bool horizonHolds(const TerrainView& view)
{
    // One cell without a mesh or heights, or one too near the eye, rules the horizon out for the
    // whole view. An empty list does so too, since no cell then covers the eye.
    if (view.clipView || view.wireframe || view.plain)
        return false;
    bool covered = false;
    for (const VisibleCell& cell : terrain_GetDrawList()) {
        const std::optional<CellDraw> mesh = lod_GetCellDraw(cell.level, cell.key, cell.stripFraction);
        if (!mesh || !mesh->heights)
            return false;
        const GroundUnderEye under = horizon_GroundUnder(view.camera, *mesh->heights, offsetOf(cell));
        if (under.tooNear)
            return false;
        covered = covered || under.coversEye;
    }
    return covered;
}

void drawGround(gpu::Device& device, const TerrainView& view)
{
    if (view.clipView)
        setUpClipping(view.clipHeight);
    if (view.wireframe)
        device.setRenderState(RenderState::FillMode, gpu::FillMode::Wireframe);
    device.setMaterial({.diffuse = kOpaqueBlack});

    drewWholeList = true;
    const bool hides = horizonHolds(view);
    if (hides)
        horizon_Begin(horizon, view.camera);
    for (const VisibleCell& cell : terrain_GetDrawList()) {
        const DrawnItemScope item(DrawnKind::GroundCell);
        const std::optional<CellDraw> mesh = lod_GetCellDraw(cell.level, cell.key, cell.stripFraction);
        if (!mesh) {
            drewWholeList = false;
            continue;
        }
        const Vec3 offset = offsetOf(cell);
        // Mesh bounds are relative to the sector, while the horizon works in world positions.
        if (hides && horizon_Hides(horizon, {mesh->bounds.low + offset, mesh->bounds.high + offset}))
            continue;
        drawGroundCell(device, view, cell, *mesh);
        // Added only after its own test, so a cell can be hidden by ground earlier in the list but
        // not by itself.
        if (hides && mesh->heights)
            horizon_AddGround(horizon, *mesh->heights, offset);
    }

    if (view.wireframe)
        device.setRenderState(RenderState::FillMode, gpu::FillMode::Solid);
    if (view.clipView)
        model_ResetStageCoords(1);
}

// Plants carry the ground's colour in their vertices, and take the ground's light in place of the sun's.
void lightFoliage(gpu::Device& device)
{
    // The light's ambient part does not depend on where a vertex normal points. It multiplies the
    // vertex colour, so the plants get three times the first level's daylight.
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
        // Full opacity up to 28 units, then a fall of 0.025 a unit: a leaf at 48 gets 1 - 20 *
        // 0.025 = 0.5, and one at 68 reaches zero.
        const float opacity = 1 - std::max(0.0f, leaf.distance - kFoliageFadeStart) * kFoliageFadePerUnit;
        const WorldBox box = boxOf(leaf);
        for (int layer = 0; layer < kFoliageLayerCount; ++layer) {
            const std::optional<CellDraw> mesh = foliage_GetCell(layer, leaf.key);
            if (!mesh)
                continue;
            if (!view.plain) {
                // The ground was drawn with the material as ambient source. Plants switch to the
                // vertex colour and set the global ambient to 0, which leaves only the lights to
                // brighten them.
                setColourSources(device, MaterialSource::VertexDiffuse, 0);
                device.setMaterial({.diffuse = {0.8f, 1.0f, 0.7f, opacity}});
            }
            const DrawnItemScope item(DrawnKind::Foliage);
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

// Holds the result of the last ground pass, and false before the first. Cells left out behind the
// horizon do not count as missing, and an empty list counts as whole.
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
