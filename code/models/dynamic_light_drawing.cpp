// The lights' textures, their passes over the ground, and their glows.
#include "models/dynamic_light_table.h"

#include "graphics/brelk/ghw.h"
#include "graphics/brelk/volume_texture.h"
#include "graphics/gsys.h"
#include "graphics/user_vertices.h"
#include "graphics/viewport.h"
#include "models/env_cube.h"
#include "models/waveforms.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kFalloffSide = 64;
constexpr int kGlowSide = 128;
constexpr int kVolumeSide = 32;
// The middle is texel 16, so the falloff is already black at texel 2, inside the shell.
constexpr float kVolumeRadius = 14;
constexpr TextureFlags kFalloffFlags{TextureFlag::Clamp, TextureFlag::NoMipmaps};

constexpr float kFixedFunctionBrightness = 0.66f;

constexpr float kGlowViewDistance = 100;
constexpr float kGlowBrightness = 0.125f;
constexpr float kGlowShrink = 0.66f;
constexpr int kQuadsPerGlow = 3;
// At six vertices a quad this is 32 quads, so a batch may end in the middle of a light's three
// quads.
constexpr std::size_t kGlowBatchVertices = 192;

// The first light on a patch replaces the picture, and the others add to it.
struct PassMaterials {
    GMaterial* replace = nullptr;
    GMaterial* add = nullptr;

    const GMaterial* forLight(bool first) const { return first ? replace : add; }
};

// Ghw makes the materials and takes them back through ReleaseMaterial; the volume is owned here.
// The shader pair stays null on a device with too few texture stages.
struct LightResources {
    PassMaterials fixedFunction;
    PassMaterials shader;
    GMaterial* glow = nullptr;
    std::unique_ptr<GVolumeTexture> volume;
    std::vector<UserVertex> glowVertices;
} resources;

// An opaque grey. Multiplying by 0x010101 copies the byte into all three channels: 0.2 gives 51,
// or 0x33, and so 0xFF333333. The clamp is needed because the falloff formulas drop below 0 toward
// the corners.
std::uint32_t grey(float level)
{
    return 0xFF000000 | std::uint32_t(std::clamp(math_FloatToInt(255 * level), 0, 255)) * 0x010101;
}

// Clamped lookups repeat the border texel outward, so its value holds for everything beyond the
// light.
bool onBorder(int coordinate, int side)
{
    return coordinate == 0 || coordinate == side - 1;
}

// Runs from -1 at texel 0 through 0 at side / 2 to just under 1: with 64 texels the last one gives
// 31 / 32.
float fromCentre(int coordinate, int side)
{
    return float(coordinate - side / 2) / float(side / 2);
}

// One minus the squared distance, seen from above. Halfway out along x, at texel 48, dx is 0.5 and
// the level 0.75. The black border keeps the clamped texture from lighting ground outside the
// square.
std::uint32_t footprintTexel(int x, int y)
{
    const float dx = fromCentre(x, kFalloffSide), dy = fromCentre(y, kFalloffSide);
    return onBorder(x, kFalloffSide) || onBorder(y, kFalloffSide) ? 0 : grey(1 - dx * dx - dy * dy);
}

// Subtracted from the footprint, so that the light also weakens with height.
std::uint32_t heightTexel(int u, int v)
{
    const float height = fromCentre(u, kFalloffSide);
    // In the bottom row, ground half a radius below the light reads texel 16, where height is
    // -0.5, and loses 0.25 * 63 / 64, about 0.246. The white border takes away all light more than
    // a radius above or below.
    return onBorder(u, kFalloffSide) ? 0xFFFFFFFF : grey(height * height * float(v) / kFalloffSide);
}

std::uint32_t glowTexel(int x, int y)
{
    // Black from 0.4 / 0.45, about 0.89 of the half side, so the disc ends before the quad's edge.
    const float distance = std::hypot(fromCentre(x, kGlowSide), fromCentre(y, kGlowSide));
    return onBorder(x, kGlowSide) || onBorder(y, kGlowSide) ? 0 : grey(0.4f - 0.45f * distance);
}

std::uint32_t volumeTexel(int x, int y, int z)
{
    const Vec3 offset{float(x - kVolumeSide / 2), float(y - kVolumeSide / 2), float(z - kVolumeSide / 2)};
    const bool onShell = onBorder(x, kVolumeSide) || onBorder(y, kVolumeSide) || onBorder(z, kVolumeSide);
    return onShell ? 0 : grey(1 - length(offset) / kVolumeRadius);
}

GTexture* computeTexture(std::string_view name, int side, TextureFlags flags, std::uint32_t (*texel)(int, int))
{
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            pixels.push_back(texel(x, y));
    }
    return Ghw.CreateTexture(name, pixels, side, side, flags);
}

// Sets a column of a texture matrix: that coordinate becomes (point - origin) . axis + offset.
void setCoordinate(Mat4& matrix, int column, Vec3 origin, Vec3 axis, float offset)
{
    matrix.m[0][column] = axis.x;
    matrix.m[1][column] = axis.y;
    matrix.m[2][column] = axis.z;
    matrix.m[3][column] = offset - dot(origin, axis);
}

// Up to three coordinates that measure a point's place in the world from the light, in diameters.
void projectOnStage(int stage, const DynLight& light, std::initializer_list<Vec3> axes, float offset)
{
    const Vec3 origin = math_FixedToD3DVector(light.position);
    // One over the diameter. For a light at x = 10 with a radius of 5 and an offset of 0.5, x = 5
    // gives 0, x = 10 gives 0.5 and x = 15 gives 1.
    const float scale = 0.5f / dynlight_RadiusInUnits(light);
    Mat4 matrix;
    matrix.m[3][1] = matrix.m[3][3] = 1; // With a single axis, v is 1.
    int column = 0;
    for (const Vec3 axis : axes)
        setCoordinate(matrix, column++, origin, axis * scale, offset);
    // The device generates the coordinates from positions in camera space, so the camera matrix
    // first takes them back to the world.
    matrix = math_MatrixMultiply(gsys_CameraMatrix, matrix);
    Ghw.SetTexCoordMode(stage, column == 3 ? TexCoordMode::CameraPosition3 : TexCoordMode::CameraPosition2, &matrix);
}

constexpr Vec3 kAxisX{1, 0, 0}, kAxisY{0, 1, 0}, kAxisZ{0, 0, 1};

Vec3 colorOnGround(DynLight& light)
{
    // A light with 30 of its 120 pumps left gets 0.25. An endless one divides -1 by -1 and stays
    // at 1. The result is kept in the light, so later calls of dynlight_CurrentColor use it too.
    if (light.kind == DynLightKind::Fading && light.initialLife != 0)
        light.intensity = float(light.life) / float(light.initialLife);
    return dynlight_Tint(dynlight_CurrentColor(light), dynlight_TerrainColorScale());
}

void drawWaitingGlows()
{
    if (!resources.glowVertices.empty())
        gsys_DrawVertices(gpu::Primitive::TriangleList, resources.glowVertices);
    resources.glowVertices.clear();
}

void addGlowQuad(Vec3 centre, Vec3 right, Vec3 up, std::uint32_t color)
{
    constexpr Vec2 kCorners[] = {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1}};
    for (const Vec2 corner : kCorners) {
        // Maps a corner from 0..1 to -1..1, so right and up are half the quad's size. Up is
        // subtracted because v grows downward.
        const Vec3 position = centre + right * (2 * corner.x - 1) - up * (2 * corner.y - 1);
        resources.glowVertices.push_back({position, color, 0, corner, {0.5f, 0.5f}});
    }
    if (resources.glowVertices.size() >= kGlowBatchVertices)
        drawWaitingGlows();
}

// Ever smaller quads toward the camera, so that a wall beside the light does not cut the whole glow off.
void addGlow(const DynLight& light)
{
    const float radius = dynlight_RadiusInUnits(light);
    Vec3 centre = math_FixedToD3DVector(light.position);
    if (light.flags.has(DynLightFlag::LowGlow))
        centre.y -= radius / 2;
    const Vec3 toCamera = gsys_CameraMatrix.row(3) - centre;
    const float distance = length(toCamera);
    // The distance is a divisor below, so 0 must leave here. A centre that is not beyond the near
    // plane gets no glow either.
    if (distance == 0 || distance > kGlowViewDistance ||
        math_TransformCoord(gsys_ViewMatrix, centre).z <= gsys_NearPlane)
        return;

    const Vec3 color = dynlight_CurrentColor(light) * kGlowBrightness;
    // A tenth of a radius. The quads stand 1, 3 and 5 steps out, at 0.1, 0.3 and 0.5 radii, with
    // half sizes of 0.5, 0.33 and about 0.22 radii.
    const Vec3 step = toCamera * (0.1f * radius / distance);
    float halfSize = radius / 2;
    for (int quad = 0; quad < kQuadsPerGlow; ++quad, halfSize *= kGlowShrink) {
        addGlowQuad(centre + step * float(2 * quad + 1), gsys_CameraMatrix.row(0) * halfSize,
                    gsys_CameraMatrix.row(1) * halfSize, gsys_ColorFromFloats(color.x, color.y, color.z));
    }
}

} // namespace

// Model materials hold on to it, so it is made again only when the device has let go of it.
GTextureBase* dynlight_FalloffVolume()
{
    const gpu::Texture* existing = resources.volume ? resources.volume->deviceTexture() : nullptr;
    if (!existing || !existing->usable()) {
        std::vector<std::uint32_t> texels;
        // x runs fastest, then y, then z: texel 1091 = 1024 + 2 * 32 + 3 is x 3, y 2, z 1.
        for (int i = 0; i < kVolumeSide * kVolumeSide * kVolumeSide; ++i)
            texels.push_back(
                volumeTexel(i % kVolumeSide, i / kVolumeSide % kVolumeSide, i / (kVolumeSide * kVolumeSide)));
        resources.volume = std::make_unique<GVolumeTexture>();
        resources.volume->Init(kVolumeSide, kVolumeSide, kVolumeSide, texels);
        resources.volume->SetFlags(kFalloffFlags);
    }
    return resources.volume.get();
}

void dynlight_CreateTextures()
{
    GTexture* footprint = computeTexture("texlight2d", kFalloffSide, kFalloffFlags, footprintTexel);
    GTexture* height = computeTexture("texlight1d", kFalloffSide, kFalloffFlags, heightTexel);
    GTexture* glow = computeTexture("texlightcrn", kGlowSide, TextureFlag::Clamp, glowTexel);
    // The shader pass overrides stage 1 with the ground's normal map and, where there is a
    // normalisation cube, binds it over stage 0. Stage 2 keeps the volume.
    const StageTextures shaderTextures{footprint, height, dynlight_FalloffVolume(), nullptr};

    resources.fixedFunction = {
        Ghw.CreateDualMaterial(footprint, height, kTexturedOpaque, PairMode::Subtract),
        Ghw.CreateDualMaterial(footprint, height, kTexturedOpaque | AFUNC_ADD, PairMode::Subtract)};
    resources.glow = Ghw.CreateMaterial(glow, kTexturedOpaque | AFUNC_ADD);

    const auto shaderMaterial = [&](BlendSetup blend) {
        return Ghw.CreateQuadMaterialFromBlock(shaderTextures, {.stageCount = 0, .blend = blend, .stages = {}},
                                               gpu::PixelProgram::TerrainLight, 0);
    };
    // Cleared first, so that a device with too few stages is left with null materials and not with
    // the pair from an earlier call.
    resources.shader = {};
    if (gsys_Caps.maxSimultaneousTextures >= gpu::kTextureStages)
        resources.shader = {shaderMaterial({}), shaderMaterial({gpu::Blend::One, gpu::Blend::One, true})};
}

void dynlight_ReleaseDeviceObjects()
{
    resources.volume.reset();
}

// The old materials are released before dynlight_CreateTextures overwrites the pointers to them.
void dynlight_RestoreDeviceObjects()
{
    for (GMaterial* material : {resources.fixedFunction.replace, resources.fixedFunction.add, resources.shader.replace,
                                resources.shader.add, resources.glow})
        Ghw.ReleaseMaterial(material);
    dynlight_CreateTextures();
}

// The drawing itself is left to the caller. For a light that is gone, the device keeps its
// previous setup.
void dynlight_DrawTerrainPass(DynLightHandle handle, bool first)
{
    DynLight* light = dynlight_Find(handle);
    if (!light)
        return;
    projectOnStage(0, *light, {kAxisX, kAxisZ}, 0.5f);
    projectOnStage(1, *light, {kAxisY}, 0.5f);
    const Vec3 halved = colorOnGround(*light) * kFixedFunctionBrightness * 0.5f;
    // The colour goes in as ambient with a black diffuse, so the slope of the ground does not
    // shade it. White arrives as 0.66 / 2 = 0.33.
    Ghw.GetDevice()->setMaterial({.diffuse = {0, 0, 0, 1}, .ambient = {halved.x, halved.y, halved.z, 1}});
    Ghw.SetMaterial(resources.fixedFunction.forLight(first));
}

void dynlight_DrawTerrainPassShader(DynLightHandle handle, bool first, GTextureBase* normalTexture)
{
    DynLight* light = dynlight_Find(handle);
    if (!light)
        return;
    projectOnStage(0, *light, {-kAxisZ, kAxisX, -kAxisY}, 0); // To the light, in the axes of the ground's normal map.
    projectOnStage(2, *light, {kAxisX, kAxisZ, kAxisY}, 0.5f);
    projectOnStage(3, *light, {kAxisY}, 0.5f);

    gpu::Device& device = *Ghw.GetDevice();
    const Vec3 color = colorOnGround(*light);
    device.setMaterial({.diffuse = {color.x, color.y, color.z, 1}});
    // The override must stand while SetMaterial binds the textures, and is cleared straight after
    // so that it does not reach later materials.
    Ghw.SetMaterialOverride(MaterialOverride::Texture1, normalTexture);
    Ghw.SetMaterial(resources.shader.forLight(first));
    Ghw.ClearMaterialOverride(MaterialOverride::Texture1);
    // Bound after SetMaterial, which would otherwise put the footprint back on stage 0.
    if (gsys_EnvCubes.normalisation)
        gsys_EnvCubes.normalisation->Bind(0);
    device.setPixelConstant(0, {color.x, color.y, color.z, 1});
}

void dynlight_DrawGlows()
{
    if (dynlight_IsDisabled())
        return;
    // The glow vertices are already in world axes.
    gsys_SetWorldMatrix(Mat4::identity());
    gsys_DisableLighting();
    // Set before the loop, because addGlowQuad draws a batch in the middle of it when enough
    // vertices are waiting.
    Ghw.SetMaterial(resources.glow, NOWRITEDEPTH | NOCULL);
    for (const DynLight& light : dynlight_Slots()) {
        if (light.shines())
            addGlow(light);
    }
    drawWaitingGlows();
    Ghw.GetDevice()->setRenderState(gpu::RenderState::Lighting, true);
}
