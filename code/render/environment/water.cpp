/*
 * Draws the water surface as rows of three vertices laid out in screen space. water_Render picks
 * the side and drawFromAbove the look; a grid function then takes lines from water_ForEachRow,
 * casts each onto the water plane and gives the row colour, fog and texture coordinates that
 * follow its depth and steepness. The finished rows go out as short triangle strips through
 * forEachBatch. Materials, quality and the wobble's phase come from water_Resources.
 */
#include "render/environment/water.h"

#include "effects/wakes.h"
#include "graphics/brelk/ghw.h"
#include "graphics/viewport.h"
#include "models/material_setup.h"
#include "models/model_draw.h"
#include "render/environment/env_transitions.h"
#include "render/environment/water_cover.h"
#include "render/environment/water_horizon.h"
#include "render/environment/water_materials.h"
#include "render/view_volume.h"
#include "world/env_settings.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRowVertices = 3;
constexpr int kRowsPerBatch = 5;
constexpr int kRowSpacingUnderWater = 4;
constexpr float kNearestDepth = 1e-7f;
constexpr float kWaveSize = 64;
constexpr float kRippleSize = 32;
constexpr float kSkySize = 8192;
constexpr Angle kThirdOfATurn = 0x55555555;
constexpr int kAlphaReference = 0x20;

// The rows wind the other way when they run up the screen, as they do under water.
constexpr MaterialCode kSurfaceFlags = NOWRITEDEPTH | NOCULL;

// Each pair of rows is a zig-zag, joined to the next by two repeated indices.
constexpr std::uint16_t kStripIndices[] = {3, 0, 4, 1,  5, 2,  2, 6, 6,  3,  7, 4,  8,  5,  5,
                                           9, 9, 6, 10, 7, 11, 8, 8, 12, 12, 9, 13, 10, 14, 11};

// How a row's colour follows the steepness of the view onto it. Fog is full at the view distance when its rate is 255.
struct Shading {
    int alphaBase;
    float alphaRate;
    float grey;
    float greyLoss;
    float fogRate;
};

// For the waves, alpha is 271 at steepness 0, which is cut to 255, and 271 - 143 = 128 at
// steepness 1, while the grey falls from 96 to 60. The two reflecting looks start at alpha 0 and
// rise instead.
constexpr Shading kWaveShading{271, -0.5625f * 255, 96, 0.375f, 255};
constexpr Shading kReflectionShading{0, 0.9f * 255, 96, 0.75f, 229.5f};
constexpr Shading kRippleShading{0, 0.675f * 255, 192, 1, 229.5f};

enum class GridLook { Waves, WavesFromBelow, Reflection };

struct RowPoint {
    Vec2 pixel;
    Vec3 point;
    float depth;
};

// Its left end, its middle and its right end.
struct Row {
    std::array<RowPoint, kRowVertices> points;
    float steepness;

    float depth() const { return points.front().depth; }
};

float waterHeight()
{
    return fixed_ToFloat(env_Settings.waterHeight);
}

int viewDistance()
{
    return std::max(1, fixed_ToUnits(env_State.viewDistance.current));
}

// The middle is averaged, not cast, which matches the plane only while both ends are equally deep,
// since perspective is not linear otherwise. The left end's depth and the right end's steepness
// stand for the whole row.
Row castRow(const ScreenLine& line, float planeHeight)
{
    const PlaneHit left = water_CastRay(line.left, planeHeight);
    const PlaneHit right = water_CastRay(line.right, planeHeight);
    const Vec2 middle{(line.left.x + line.right.x) / 2, (line.left.y + line.right.y) / 2};
    return {{{{line.left, left.point, left.depth},
              {middle, (left.point + right.point) / 2, (left.depth + right.depth) / 2},
              {line.right, right.point, right.depth}}},
            right.steepness};
}

int rowSpacing(const Row& row)
{
    // Rows lie closer together far away: a depth of 100 gives 5, anything nearer than about 56
    // gives 9, and anything beyond 250 gives 2.
    return int(std::clamp(500 / row.depth(), 2.0f, 9.0f));
}

// As the camera's projection would have it.
float bufferDepth(float viewDepth)
{
    const auto far = float(viewDistance());
    const float scale = far / (far - kDefaultNearPlane) * kFarthestDepth;
    // Runs from 0 at the near plane to kFarthestDepth at the view distance, and is held there
    // beyond it. Vertices already in screen space skip the projection, so the depth test relies on
    // this matching it.
    return std::clamp(scale - kDefaultNearPlane * scale / viewDepth, kNearestDepth, kFarthestDepth);
}

std::uint32_t channel(int value)
{
    return std::uint32_t(std::clamp(value, 0, 255));
}

std::uint32_t rowColour(const Row& row, const Shading& shading)
{
    const int alpha = shading.alphaBase + math_FloatToInt(shading.alphaRate * row.steepness);
    const int grey = math_FloatToInt((1 - shading.greyLoss * row.steepness) * shading.grey);
    return channel(alpha) << 24 | channel(grey) * 0x010101;
}

std::uint32_t rowFog(const Row& row, const Shading& shading)
{
    // The cap changes no result, since each fog rate used here brings the value to 0 before twice
    // the view distance, but it keeps the product of a very deep row within an int. With a view
    // distance of 1000 and a rate of 255, depth 500 gives 255 - 127 = 128; 255 is no fog.
    const float depth = std::min(row.depth(), 2 * float(viewDistance()));
    return channel(255 - math_FloatToInt(depth * shading.fogRate) / viewDistance()) << 24;
}

// 1 nearby, and less with distance.
float wobbleReach(const Row& row)
{
    // Full up to a depth of about 162; at 600 it is 0.65 / 2 = 0.325, and it never falls below
    // 0.075.
    return std::min(2.0f, 300 / row.depth() + 0.15f) / 2;
}

// The reflection lies upside down over the view, raised by as much as it wobbles.
Vec2 placeInReflection(Vec2 pixel, const Row& row)
{
    return {(pixel.x - float(gsys_Viewport.x)) / float(gsys_Viewport.width),
            1 - wobbleReach(row) / 128 - (pixel.y - float(gsys_Viewport.y)) / float(gsys_Viewport.height)};
}

void mapReflection(std::span<GhwScreenVertex> vertices, const Row& row, Angle phase)
{
    const SinCos wobble = math_SinCosFast(phase);
    const float across = float(wobble.sin) * 0x1p-30f * 0.8f * std::min(1.0f, 400 / row.depth() + 0.25f);
    const float down = float(wobble.cos) * 0x1p-29f * wobbleReach(row);
    for (int i = 0; i < kRowVertices; ++i) {
        GhwScreenVertex& vertex = vertices[i];
        const Vec2 place = placeInReflection(row.points[i].pixel, row);
        // The wave coordinates move to the second set before the first is overwritten with the
        // place in the reflection.
        vertex.u2 = vertex.u;
        vertex.v2 = vertex.v;
        vertex.u = place.x + across;
        vertex.v = place.y + (i == 1 ? -down : down);
        // An equal rhw everywhere turns perspective correction off, as the place in the reflection
        // runs linearly over the screen.
        vertex.rhw = 1;
    }
}

// The clouds show as if they hung as far below the water as they do above it.
Row mapSky(std::span<GhwScreenVertex> vertices, const ScreenLine& line)
{
    // This plane lies skyHeight less waterHeight below the eye, however high the eye is: eye 100,
    // sky 500 and water 20 give -380, which is 480 below.
    const Fixed plane = view_Volume.pose.position.z - env_State.skyHeight.current + env_Settings.waterHeight;
    const Row sky = castRow(line, fixed_ToFloat(plane));
    for (int i = 0; i < kRowVertices; ++i) {
        vertices[i].u2 = sky.points[i].point.x / kSkySize;
        vertices[i].v2 = sky.points[i].point.z / kSkySize;
    }
    return sky;
}

// Neighbouring batches share a row.
template <typename Vertex, typename Draw>
void forEachBatch(const std::vector<Vertex>& vertices, Draw draw)
{
    const int rowCount = int(vertices.size()) / kRowVertices;
    // A batch needs two rows, so a single row draws nothing. Ten rows go out as rows 0 to 4, 4 to
    // 8 and 8 to 9, with 30, 30 and 6 indices.
    for (int first = 0; first + 1 < rowCount; first += kRowsPerBatch - 1) {
        const int rows = std::min(kRowsPerBatch, rowCount - first);
        draw(std::span(vertices).subspan(first * kRowVertices, rows * kRowVertices),
             std::span(kStripIndices, 8 * rows - 10));
    }
}

// The textures repeat, and small coordinates are more precise.
void centreCoordinates(std::span<GhwScreenVertex> batch)
{
    for (float GhwScreenVertex::*coordinate :
         {&GhwScreenVertex::u, &GhwScreenVertex::v, &GhwScreenVertex::u2, &GhwScreenVertex::v2}) {
        const auto [low, high] = std::ranges::minmax(batch, {}, coordinate);
        // Only a whole number leaves a repeating texture where it was: 1000.2 to 1003.2 has its
        // middle at 1001.7, is shifted by -1002 and becomes -1.8 to 1.2.
        const float shift = std::floor(-(low.*coordinate + high.*coordinate) / 2);
        for (GhwScreenVertex& vertex : batch)
            vertex.*coordinate += shift;
    }
}

void water_DrawGrid(GridLook look)
{
    const Shading& shading = look == GridLook::Reflection ? kReflectionShading : kWaveShading;
    std::vector<GhwScreenVertex> vertices;
    Angle phase = water_Resources.wobblePhase;
    water_ForEachRow(waterHeight(), [&](const ScreenLine& line) {
        const Row row = castRow(line, waterHeight());
        for (const auto& [pixel, point, depth] : row.points) {
            vertices.push_back({pixel.x, pixel.y, bufferDepth(depth), 1 / depth, rowColour(row, shading),
                                rowFog(row, shading), point.x / kWaveSize, point.z / kWaveSize});
        }
        // Taken only after the three vertices are in, because a growing vector may move its
        // elements.
        const std::span added = std::span(vertices).last(kRowVertices);
        if (look == GridLook::WavesFromBelow)
            return kRowSpacingUnderWater;
        if (look == GridLook::Waves)
            return rowSpacing(mapSky(added, line));
        // Neighbouring rows wobble a third of a turn apart, and the phase is a local copy, so
        // drawing leaves the shared one alone.
        mapReflection(added, row, phase += kThirdOfATurn);
        return rowSpacing(row);
    });

    forEachBatch(vertices, [&](std::span<const GhwScreenVertex> rows, std::span<const std::uint16_t> indices) {
        std::array<GhwScreenVertex, kRowsPerBatch * kRowVertices> room;
        const std::span batch(room.begin(), std::ranges::copy(rows, room.begin()).out);
        // The reflection is left out because its coordinates are places in one picture of the
        // view, and a whole shift would push them out of it.
        if (look != GridLook::Reflection)
            centreCoordinates(batch);
        Ghw.DrawIndexedPrimitives(gpu::Primitive::TriangleStrip, batch, indices);
    });
}

// The wave's slopes push the lookup along the screen's axes, most near the viewer.
void addRippledRow(std::vector<WaterShaderVertex>& vertices, const Row& row)
{
    // Nearer than 20 units the strength stays at 0.05; at 100 units it is 0.01.
    const float strength = std::min(0.05f, 1 / row.depth());
    const Vec3 across = math_MatrixGetRow0(gsys_CameraMatrix) * (-0.5f * strength);
    const Vec3 along = math_MatrixGetRow2(gsys_CameraMatrix) * (-3 * strength);
    for (const auto& [pixel, point, depth] : row.points) {
        const Vec2 place = placeInReflection(pixel, row);
        const Vec2 ripple{point.x / kRippleSize, point.z / kRippleSize};
        vertices.push_back({.position = {pixel.x, pixel.y, bufferDepth(depth), 1 / depth},
                            .diffuse = rowColour(row, kRippleShading),
                            .specular = rowFog(row, kRippleShading),
                            .slopes = ripple,
                            .reflectionU = {across.x, across.z, place.x},
                            .reflectionV = {along.x, along.z, place.y},
                            .waves = ripple});
    }
}

void water_DrawGridShader()
{
    std::vector<WaterShaderVertex> vertices;
    water_ForEachRow(waterHeight(), [&](const ScreenLine& line) {
        const Row row = castRow(line, waterHeight());
        addRippledRow(vertices, row);
        return rowSpacing(row);
    });

    gpu::Device& device = *Ghw.GetDevice();
    GDynBuffer& ring = water_Resources.vertices;
    ring.Bind();
    device.setRenderState(gpu::RenderState::Lighting, false);
    forEachBatch(vertices, [&](std::span<const WaterShaderVertex> rows, std::span<const std::uint16_t> indices) {
        // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage): the ring is a global, seen through the capture.
        const auto lock = ring.Lock<WaterShaderVertex>(int(indices.size()));
        if (!lock)
            return;
        // This draw takes no index buffer, so the strip is written out vertex by vertex: five rows
        // become 30 vertices and 28 triangles, counting the empty ones that join the pairs.
        std::ranges::transform(indices, lock.elements.begin(), [&](std::uint16_t index) { return rows[index]; });
        ring.Unlock();
        device.draw(gpu::Primitive::TriangleStrip, lock.first, int(indices.size()) - 2);
    });
    device.setRenderState(gpu::RenderState::Lighting, true);
}

void drawFromAbove()
{
    const WaterResources& water = water_Resources;
    if (water.quality == WaterQuality::Shaded) {
        Ghw.SetMaterial(Ghw.GetStdMaterial(StdMaterial::Blended), kSurfaceFlags);
        water_DrawGrid(GridLook::Waves);
        return;
    }
    Ghw.SetAlphaRef(kAlphaReference);
    if (water.quality == WaterQuality::Waves) {
        Ghw.SetMaterial(water.waveMaterial, kSurfaceFlags);
        water_DrawGrid(GridLook::Waves);
        return;
    }
    Ghw.SetMaterial(water.reflectionMaterial, kSurfaceFlags);
    if (water.quality == WaterQuality::RippledReflection) {
        Ghw.SetTargetTexture(water.reflection, 2);
        water_DrawGridShader();
    } else {
        // Stage 0 goes with the first coordinates, where mapReflection puts the place in the
        // picture.
        Ghw.SetTargetTexture(water.reflection, 0);
        water_DrawGrid(GridLook::Reflection);
    }
    Ghw.SetMaterial(Ghw.GetStdMaterial(StdMaterial::Opaque));
}

} // namespace

void water_Render(bool fromBelow)
{
    model_ResetRenderStates();
    model_SetCullMode(false);
    const Fixed surface = env_Settings.waterHeight;
    const Fixed eye = view_Volume.pose.position.z;
    // A height of 0 means no water. An eye exactly at the surface is on neither side, so neither
    // call draws anything or reaches water_AnimateTextures.
    if (surface == 0 || (fromBelow ? eye >= surface : eye <= surface))
        return;

    water_AnimateTextures();
    if (!fromBelow) {
        // The ground hiding the water skips the surface alone; the wakes are drawn either way.
        if (water_Resources.waveMaterial && !water_IsHiddenFrom(view_Volume))
            drawFromAbove();
        wake_DrawAll();
    } else if (water_Resources.underMaterial) {
        Ghw.SetMaterial(water_Resources.underMaterial, kSurfaceFlags);
        water_DrawGrid(GridLook::WavesFromBelow);
    }
}
