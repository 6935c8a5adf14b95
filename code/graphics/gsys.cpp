/*
 * Keeps the graphics state that the game shares: usable features, computed materials and draw
 * counts. Feature options are remembered in `layer`, so that start-up can apply them again to
 * whatever device is present. Computed textures pass through one helper that fills a texel array
 * from a function and hands it to Ghw, and the materials are then built on them. Counters grow
 * during a frame and are closed by gsys_ResetStats, while a save and restore pair around some
 * draws takes them out of the totals.
 */
#include "graphics/gsys.h"

#include "core/base/fixed.h"
#include "graphics/brelk/ghw.h"
#include "graphics/render_state.h"
#include "graphics/viewport.h"
#include "models/model_queue.h"

#include <algorithm>
#include <cmath>

GhwCaps gsys_Caps;
ProceduralTextures gsys_Procedural;
DrawCounters gsys_Counters;

namespace {

// `options` outlasts each gsys_Init; `saved` is a single slot, so save and restore pairs cannot
// nest.
struct LayerState {
    Flags<GraphicsOption> options;
    DrawCounters previousFrame;
    DrawCounters saved;
};

LayerState layer;

// Calls texelAt with the column running fastest, so the texels are packed row after row from row
// 0.
template <typename TexelAt>
GTexture* computeTexture(std::string_view name, int width, int height, TextureFlags flags, TexelAt texelAt)
{
    std::vector<std::uint32_t> texels;
    texels.reserve(std::size_t(width * height));
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            texels.push_back(texelAt(std::uint32_t(column), std::uint32_t(row)));
    return Ghw.CreateTexture(name, texels, width, height, flags);
}

std::uint32_t rampTexel(std::uint32_t column, std::uint32_t)
{
    // Adds 4 to each colour channel per column. Over 64 columns the grey runs from 0 to 252, so no
    // channel carries into the next one or into the opaque alpha.
    return 0xFF000000 + column * 0x040404;
}

// Mid-grey, which the doubling stage multiplies in as 1. The left half is transparent.
std::uint32_t clipTexel(std::uint32_t column, std::uint32_t)
{
    constexpr std::uint32_t kFirstOpaqueColumn = 2;
    return column < kFirstOpaqueColumn ? 0x00808080 : 0xFF808080;
}

std::uint32_t phongTexel(std::uint32_t column, std::uint32_t row)
{
    constexpr float kRowStep = 0.003921569f; // About 1/255, so that the last row reaches 1.
    const float x = float(row) * kRowStep;
    // A higher power gives a tighter highlight. Row 128 has x near 0.502, which gives 16 for power
    // 4 but 0 for powers 16 and 64; row 255 gives 255 for all three.
    const auto highlight = [x](int power) { return std::uint32_t(math_FloatToInt(255 * std::pow(double(x), power))); };
    return column << 24 | highlight(4) << 16 | highlight(16) << 8 | highlight(64);
}

} // namespace

void gsys_SetCapsMask(Flags<GraphicsOption> options)
{
    layer.options = options;
    // Starts from the device's own capabilities each time, so an option that is no longer set
    // gives its feature back. The masks can only take features away.
    gsys_Caps = Ghw.GetDeviceCaps();
    gsys_Caps.hardwareTransformAndLighting &= !options.has(GraphicsOption::NoHardwareTransform);
    gsys_Caps.vertexShaders &= !options.has(GraphicsOption::NoVertexShaders);
    gsys_Caps.pixelShaders &= !options.has(GraphicsOption::NoPixelShaders);
    gsys_Caps.indexedBlending &= !options.has(GraphicsOption::NoIndexedBlending);
}

void gsys_Init(int farPlane)
{
    gsys_SetNearPlane(kDefaultNearPlane);
    // A far plane of zero or less becomes 1.
    gsys_SetFarPlane(float(std::max(farPlane, 1)));
    gsys_SetCapsMask(layer.options);
    Ghw.SetClearDepth(kFarthestDepth);
    gsys_ResetStateStack();
}

void gsys_CreateProceduralTextures()
{
    constexpr MaterialCode kReflectOpaque = kTexturedOpaque | NOWRITEDEPTH;
    constexpr MaterialCode kReflectAdditive = kReflectOpaque | ASRC_ITERATED | AFUNC_ADD;
    constexpr MaterialCode kClipFlags = APPLYFOG | ALPHATEST;
    constexpr TextureFlags kClipSampling{TextureFlag::Clamp, TextureFlag::PointFilter, TextureFlag::NoMipmaps,
                                         TextureFlag::NeedsAlpha};

    GTexture* ramp = computeTexture("ReflectRamp", 64, 8, TextureFlag::Clamp, rampTexel);
    // Both clip materials use this one texture in both of their stages; they differ in flags and
    // pair mode.
    GTexture* clip = computeTexture("GSysClip", 4, 4, kClipSampling, clipTexel);
    gsys_Procedural = {
        .reflectRamp = Ghw.CreateMaterial(ramp, kTexturedOpaque | AFUNC_MULTIPLY),
        .reflectOpaque = Ghw.CreateMaterial(nullptr, kReflectOpaque),
        .reflectAdditive = Ghw.CreateMaterial(nullptr, kReflectAdditive),
        .dualReflectOpaque = Ghw.CreateDualMaterial(nullptr, nullptr, kReflectOpaque),
        .dualReflectAdditive = Ghw.CreateDualMaterial(nullptr, nullptr, kReflectAdditive),
        .clipOpaque =
            Ghw.CreateDualMaterial(clip, clip, kTexturedOpaque | ASRC_TEXTURE | kClipFlags, PairMode::SecondAlpha),
        .clipBlended = Ghw.CreateDualMaterial(clip, clip, kTexturedTranslucent | kClipFlags, PairMode::MultiplyDetail),
        .phong = computeTexture("gsys_phong", 256, 256, {TextureFlag::Clamp, TextureFlag::NeedsAlpha}, phongTexel),
    };
}

void gsys_ResetStats()
{
    // The copy has to come before the clearing, or the previous frame's totals would be lost.
    layer.previousFrame = gsys_Counters;
    gsys_Counters = {};
    gsys_FogApplied = kNoFogMode;
    model_ClearQueue();
}

void gsys_SaveStats()
{
    layer.saved = gsys_Counters;
}

void gsys_RestoreStats()
{
    // Replaces all four counters, so whatever was drawn since the save drops out. The slot keeps
    // its values.
    gsys_Counters = layer.saved;
}

DrawStats gsys_GetStats()
{
    return {gsys_Counters.triangles, gsys_Counters.vertices, layer.previousFrame.listDraws + gsys_Counters.stripDraws};
}

void gsys_DrawScreenTint(int width, int height)
{
    // The blend below multiplies source by destination and adds nothing. 0x60 is 96, and 96/255 is
    // about three eighths, so a channel of 200 becomes about 75.
    constexpr std::uint32_t kTint = 0xFF606060;
    const auto corner = [&](float u, float v) {
        return GhwScreenVertex{
            .x = u * float(width), .y = v * float(height), .z = 0.5f, .rhw = 0.5f, .diffuse = kTint, .u = u, .v = v};
    };
    // Top left, top right, bottom left, bottom right: the order in which a strip of two triangles
    // covers the rectangle.
    const std::array strip{corner(0, 0), corner(1, 0), corner(0, 1), corner(1, 1)};

    gpu::Device& device = *Ghw.GetDevice();
    Ghw.SetMaterial(Ghw.GetStdMaterial(StdMaterial::Blended), kIgnoreDepth);
    device.setRenderState(gpu::RenderState::SourceBlend, gpu::Blend::DestColor);
    device.setRenderState(gpu::RenderState::DestBlend, gpu::Blend::Zero);
    Ghw.DrawPrimitives(gpu::Primitive::TriangleStrip, strip);
    // The blend factors were set on the device itself and not through Ghw, so they are put back
    // here to ordinary alpha blending.
    device.setRenderState(gpu::RenderState::SourceBlend, gpu::Blend::SourceAlpha);
    device.setRenderState(gpu::RenderState::DestBlend, gpu::Blend::InverseSourceAlpha);
}

void gsys_DrawQueuedModels()
{
    model_DrawQueued();
}
