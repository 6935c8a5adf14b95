/*
 * Draws fading ripples on the water, one flat disc for each mark. wake_Add places a mark,
 * wake_TickMarks ages it and sets its alpha, and wake_DrawAll draws the one shared disc mesh at
 * every mark. The mesh belongs to the device and is dropped and rebuilt by
 * wake_ReleaseDeviceObjects and wake_RestoreDeviceObjects, while the textures and the material
 * come and go with wake_LoadTextures and wake_Free. Drawing is skipped while the mesh or the
 * material is absent.
 */
#include "effects/wakes.h"

#include "core/base/bounded_list.h"
#include "core/base/maths.h"
#include "graphics/brelk/ghw.h"
#include "graphics/texture_cache.h"
#include "graphics/viewport.h"
#include "world/env_settings.h"
#include "world/object_update.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Must be a power of two, because wake_Add uses its negative as a mask.
constexpr Fixed kMarkGrid = fixed_FromUnits(2);
constexpr int kFadeInTicks = 12;
constexpr int kLifeTicks = 32;

constexpr int kBands = 8;
constexpr int kSectors = 18;
constexpr int kRingVertices = kSectors + 1; // The seam is doubled for its texture coordinates.
// 9 rings of 19 vertices make 171; the 8 bands of 18 sectors make 288 triangles.
constexpr int kDiscVertices = (kBands + 1) * kRingVertices;
constexpr int kDiscTriangles = kBands * kSectors * 2;
constexpr float kBandWidth = 2.5f;

struct Wakes {
    BoundedList<WakeMark, 128> marks;
    GTexture* ripples = nullptr;
    GTexture* gradient = nullptr;
    GMaterial* material = nullptr;
    std::unique_ptr<gpu::VertexBuffer> discVertices;
    std::unique_ptr<gpu::IndexBuffer> discIndices;
} wakes;

UserVertex discVertex(float ring, float sector)
{
    const float angle = sector * float(2 * kPi / kSectors);
    // The 0.1 keeps the innermost ring open at radius 0.25, so its vertices do not fall together;
    // the outermost lies at 8.1 * 2.5 = 20.25.
    const float radius = (ring + 0.1f) * kBandWidth;
    return {.position = {std::sin(angle) * radius, 0, std::cos(angle) * radius},
            .diffuse = 0xFF606060,
            .uv0 = {4 * sector / kSectors, 2 * ring / kBands},
            .uv1 = {sector / kSectors, ring / kBands}};
}

void wake_BuildMesh(gpu::Device& device)
{
    wakes.discVertices = device.createVertexBuffer(kDiscVertices * sizeof(UserVertex), gpu::Usage::Static);
    const std::span<UserVertex> vertices = wakes.discVertices->lockAs<UserVertex>();
    // Vertices run ring by ring: number 20 is ring 1, sector 1.
    for (int i = 0; i < kDiscVertices; ++i)
        vertices[i] = discVertex(float(i / kRingVertices), float(i % kRingVertices));
    wakes.discVertices->unlock();

    wakes.discIndices = device.createIndexBuffer(kDiscTriangles * 3 * sizeof(std::uint16_t), gpu::Usage::Static);
    auto index = wakes.discIndices->lockAs<std::uint16_t>().begin();
    for (int band = 0; band < kBands; ++band) {
        for (int sector = 0; sector < kSectors; ++sector) {
            // Two triangles per cell, between a ring and the next one out. Band 1, sector 2 starts
            // at 19 + 2 = 21 and gives 21, 40, 41 and 21, 41, 22. The highest index is 133 + 17 +
            // 20 = 170, the last vertex.
            for (int corner : {0, kRingVertices, kRingVertices + 1, 0, kRingVertices + 1, 1})
                *index++ = std::uint16_t(band * kRingVertices + sector + corner);
        }
    }
    wakes.discIndices->unlock();
}

// The ripples run outward and turn slowly.
Mat4 rippleScroll()
{
    const std::uint32_t frame = obj_FrameCounter();
    Mat4 scroll = Mat4::identity();
    // Both offsets jump by whole numbers when they start over, from nearly 1 and nearly -12 back
    // to 0, so a repeating texture shows no seam.
    scroll.m[2][0] = float(frame % 512) / 512;
    scroll.m[2][1] = -float(frame % 1024) * 12 / 1024;
    return scroll;
}

void prepareDisc(gpu::Device& device)
{
    using enum gpu::RenderState;
    // Colours must come from the material, not the vertices, or the alpha that wake_DrawAll sets
    // for each mark would have no effect.
    for (gpu::RenderState source : {DiffuseSource, AmbientSource, EmissiveSource})
        device.setRenderState(source, gpu::MaterialSource::Material);
    device.setRenderState(Ambient, 0x00FFFFFFu);
    device.setRenderState(Lighting, true);

    const Mat4 scroll = rippleScroll();
    Ghw.SetMaterial(wakes.material, NOWRITEDEPTH);
    Ghw.SetTexCoordMode(0, TexCoordMode::OwnTransformed2, &scroll);
    device.setVertexFormat(UserVertex::kFormat);
    device.setVertexBuffer(wakes.discVertices.get(), sizeof(UserVertex));
    device.setIndexBuffer(wakes.discIndices.get(), 0);
}

} // namespace

std::span<const WakeMark> wake_Marks()
{
    return wakes.marks;
}

void wake_Add(Fixed x, Fixed y, float strength)
{
    // The mask rounds down to a multiple of 2 units, for negative values too: 5.3 becomes 4 and
    // -0.5 becomes -2.
    wakes.marks.add({.x = x & -kMarkGrid, .y = y & -kMarkGrid, .strength = strength});
}

void wake_TickMarks()
{
    for (WakeMark& mark : wakes.marks) {
        ++mark.age;
        // Age 6 gives 6/12 = 0.5, age 12 gives 20/20 = 1, age 22 gives 10/20 = 0.5 and age 32
        // gives 0.
        const float fade = mark.age < kFadeInTicks ? float(mark.age) / kFadeInTicks
                                                   : float(kLifeTicks - mark.age) / (kLifeTicks - kFadeInTicks);
        mark.alpha = fade * mark.strength;
    }
    // Testing for equality is enough, as ages rise by one and a mark goes in the very tick it
    // reaches kLifeTicks.
    wakes.marks.eraseFrom(std::ranges::remove(wakes.marks, kLifeTicks, &WakeMark::age).begin());
}

void wake_DrawAll()
{
    if (!wakes.material || !wakes.discVertices || wakes.marks.empty())
        return;
    gpu::Device& device = *Ghw.GetDevice();
    prepareDisc(device);
    for (const WakeMark& mark : wakes.marks) {
        device.setMaterial({.diffuse = {0, 0, 0, mark.alpha}, .ambient = {0.4f, 0.4f, 0.4f}});
        gsys_SetWorldMatrix(math_MatrixTranslation(math_FixedToD3DVector({mark.x, mark.y, env_Settings.waterHeight})));
        device.drawIndexed(gpu::Primitive::TriangleList, 0, kDiscTriangles);
    }
    // The scrolling coordinates are switched off again, so that later drawing does not inherit
    // them.
    Ghw.SetTexCoordMode(0, TexCoordMode::Own);
    Ghw.SetMaterial(Ghw.GetStdMaterial(StdMaterial::Opaque));
}

void wake_LoadTextures()
{
    wakes.ripples = gsys_LoadTextureWithAlpha("wake5.tga", "", 0, TextureFlag::NeedsAlpha);
    wakes.gradient = gsys_LoadTextureWithAlpha("wakegrad.tga", "", 0, TextureFlag::NeedsAlpha);
    // The material needs both pictures; if either is absent it stays null and no wakes are drawn.
    wakes.material =
        wakes.ripples && wakes.gradient
            ? Ghw.CreateDualMaterial(wakes.ripples, wakes.gradient, kTexturedTranslucent, PairMode::MultiplyDetail)
            : nullptr;
}

void wake_Free()
{
    // The material goes before the textures it was made from, and the exchange leaves null behind
    // for the test in wake_DrawAll.
    Ghw.ReleaseMaterial(std::exchange(wakes.material, nullptr));
    Ghw.ReleaseTexture(std::exchange(wakes.ripples, nullptr));
    Ghw.ReleaseTexture(std::exchange(wakes.gradient, nullptr));
    wakes.marks.clear();
}

void wake_ReleaseDeviceObjects()
{
    gsys_ReleaseUserRing();
    // The marks are kept and go on ageing while there is no mesh to draw them with.
    wakes.discIndices.reset();
    wakes.discVertices.reset();
}

void wake_RestoreDeviceObjects()
{
    if (gpu::Device* device = Ghw.GetDevice()) {
        wake_BuildMesh(*device);
        gsys_CreateUserRing();
    }
}
