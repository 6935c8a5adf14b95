/*
 * Builds the sky's mesh, a cap of rings 1280 units in radius, and draws it with two scrolling
 * cloud maps in the environment's current cloud colour. The maps and the device buffers share one
 * global record but come and go separately, and both draw calls do nothing until a material and
 * both buffers exist. The height of the apex is baked into the vertices, so a new height or new
 * buffers mean writing the mesh again.
 */
#include "render/environment/sky_dome.h"

#include "core/base/maths.h"
#include "graphics/brelk/ghw.h"
#include "graphics/texture_cache.h"
#include "graphics/viewport.h"
#include "render/environment/env_transitions.h"
#include "render/view_volume.h"
#include "world/env_settings.h"

#include <cmath>

namespace {

constexpr int kRings = 16;
constexpr int kSegments = 16;
// One vertex more than there are segments: the last lies on the first, so writeIndices can use
// segment + 1 without wrapping round.
constexpr int kRingVertices = kSegments + 1;
constexpr int kVertexCount = (kRings + 1) * kRingVertices;
constexpr int kTriangleCount = 2 * kRings * kSegments;
constexpr float kRingSpacing = 80;
constexpr double kSphereRadius = 3840;
constexpr float kFirstLayerSize = 480;
constexpr float kSecondLayerSize = 1024;
constexpr MaterialCode kDomeCode = kTexturedOpaque | APPLYFOG;

struct DomeVertex {
    static constexpr gpu::VertexFormat kFormat =
        gpu::kVertexPosition | gpu::kVertexDiffuse | gpu::kVertexSpecular | gpu::vertexCoordSets(2);

    Vec3 position;
    std::uint32_t diffuse = 0xFF606060;
    std::uint32_t specular = 0;
    Vec2 firstLayer;
    Vec2 secondLayer;
};

struct SkyDome {
    std::unique_ptr<gpu::VertexBuffer> vertices;
    std::unique_ptr<gpu::IndexBuffer> indices;
    GTexture* firstMap = nullptr;
    GTexture* secondMap = nullptr;
    GMaterial* material = nullptr;
    float height = 500;
};

SkyDome dome;

// The dome is a cap of a large sphere, stretched so that its apex is at 1 and its rim at 0.
float heightShare(float radius)
{
    const auto onSphere = [](double fromAxis) {
        return std::sqrt(kSphereRadius * kSphereRadius - fromAxis * fromAxis);
    };
    // The rim is at radius 1280, where the sphere is about 3620 high. At radius 640 it is about
    // 3786 high, so the share there is 166 / 220, or about 0.76.
    const double rim = onSphere(kRings * kRingSpacing);
    return float((onSphere(radius) - rim) / (kSphereRadius - rim));
}

void writeIndices(std::span<std::uint16_t> indices)
{
    auto out = indices.begin();
    for (int ring = 0; ring < kRings; ++ring) {
        for (int segment = 0; segment < kSegments; ++segment) {
            // Two triangles join this ring to the next: the first quad gives 0, 18, 17 and 0, 1,
            // 18. Ring 0 lies wholly on the apex, so the second triangle has no area there.
            for (int offset : {0, kRingVertices + 1, kRingVertices, 0, 1, kRingVertices + 1})
                *out++ = std::uint16_t(ring * kRingVertices + segment + offset);
        }
    }
}

void writeVertices(std::span<DomeVertex> vertices)
{
    for (int i = 0; i < kVertexCount; ++i) {
        const float radius = kRingSpacing * float(i / kRingVertices);
        const double angle = (i % kRingVertices) * 2 * kPi / kSegments;
        const float x = radius * float(std::sin(angle));
        const float z = radius * float(std::cos(angle));
        // Both layers are mapped from x and z alone, so they do not pinch at the apex.
        vertices[i] = {.position = {x, heightShare(radius) * dome.height, z},
                       .firstLayer = {x / kFirstLayerSize, z / kFirstLayerSize},
                       .secondLayer = {x / kSecondLayerSize, z / kSecondLayerSize}};
    }
}

// Each further bit of shift halves the layer's speed.
float drift(int shift)
{
    // The 32-bit counter wraps without a jump in a repeating texture, as 2^32 comes to 4 whole
    // repeats at shift 10, 2 at shift 11 and 1 at shift 12. A shift of 13 would jump by half a
    // repeat.
    return float(env_State.skyScroll >> shift) / (1 << 20);
}

void scrollLayer(int stage, float u, float v)
{
    Mat4 scroll = Mat4::identity();
    scroll.m[2][0] = u;
    scroll.m[2][1] = v;
    Ghw.SetTexCoordMode(stage, TexCoordMode::OwnTransformed2, &scroll);
}

void lightWithCloudColour(gpu::Device& device)
{
    using enum gpu::RenderState;
    // With these sources the vertex colours play no part. The diffuse is black and the ambient
    // light white, so lamps add nothing to the cloud colour, and the diffuse alpha of 1 keeps the
    // result opaque.
    for (gpu::RenderState source : {DiffuseSource, AmbientSource, EmissiveSource})
        device.setRenderState(source, gpu::MaterialSource::Material);
    device.setRenderState(Ambient, 0xFFFFFF);
    device.setRenderState(Lighting, true);
    device.setMaterial({.diffuse = {0, 0, 0, 1}, .ambient = gpu::Color::fromArgb(env_State.cloud.output & 0xFFFFFF)});
}

void skydome_Draw(gpu::Device& device, MaterialCode depthFlags)
{
    // Rising at a quarter of the camera's pace, the clouds come nearer without being reached.
    const FixedVec3& camera = view_Volume.pose.position;
    device.setTransform(gpu::Transform::World,
                        math_MatrixTranslation(math_FixedToD3DVector({camera.x, camera.y, camera.z >> 2})));
    lightWithCloudColour(device);
    Ghw.SetMaterial(dome.material, depthFlags);
    scrollLayer(0, drift(10), drift(10));
    scrollLayer(1, drift(11), -drift(12));

    device.setVertexBuffer(dome.vertices.get(), sizeof(DomeVertex));
    device.setIndexBuffer(dome.indices.get(), 0);
    device.setVertexFormat(DomeVertex::kFormat);
    device.drawIndexed(gpu::Primitive::TriangleList, 0, kTriangleCount);

    Ghw.SetTexCoordMode(0, TexCoordMode::Own);
    Ghw.SetTexCoordMode(1, TexCoordMode::Own);
    Ghw.SetMaterial(Ghw.GetStdMaterial(StdMaterial::Opaque));
}

} // namespace

void skydome_Construct()
{
    // This frees the buffers but only forgets the map and material pointers, so loaded maps have
    // to go through skydome_ReleaseMaps first.
    dome = {};
}

void skydome_LoadMaps()
{
    dome.firstMap = gsys_LoadTextureWithAlpha(env_Settings.skyMap1, "", 0, TextureFlag::NeedsAlpha);
    dome.secondMap = gsys_LoadTextureWithAlpha(env_Settings.skyMap2, "", 0, TextureFlag::NeedsAlpha);
    // Stays null when the first map fails to load, even if the second is there, and then nothing
    // is drawn.
    dome.material = nullptr;
    if (dome.firstMap && dome.secondMap)
        dome.material = Ghw.CreateDualMaterial(dome.firstMap, dome.secondMap, kDomeCode, PairMode::MultiplyDetail);
    else if (dome.firstMap)
        dome.material = Ghw.CreateMaterial(dome.firstMap, kDomeCode);
}

void skydome_ReleaseMaps()
{
    Ghw.ReleaseMaterial(dome.material);
    Ghw.ReleaseTexture(dome.firstMap);
    Ghw.ReleaseTexture(dome.secondMap);
    dome.material = nullptr;
    dome.firstMap = dome.secondMap = nullptr;
}

void skydome_RestoreDeviceObjects()
{
    gpu::Device& device = *Ghw.GetDevice();
    dome.indices = device.createIndexBuffer(3 * kTriangleCount * sizeof(std::uint16_t), gpu::Usage::Static);
    dome.vertices = device.createVertexBuffer(kVertexCount * sizeof(DomeVertex), gpu::Usage::Static);
    skydome_BuildMesh();
}

void skydome_Release()
{
    dome.indices.reset();
    dome.vertices.reset();
}

void skydome_BuildMesh()
{
    // A height set before the buffers exist is kept in dome.height and takes effect once
    // skydome_RestoreDeviceObjects has made them.
    if (!dome.indices || !dome.vertices)
        return;
    if (const auto indices = dome.indices->lockAs<std::uint16_t>(); !indices.empty()) {
        writeIndices(indices);
        dome.indices->unlock();
    }
    if (const auto vertices = dome.vertices->lockAs<DomeVertex>(); !vertices.empty()) {
        writeVertices(vertices);
        dome.vertices->unlock();
    }
}

void skydome_SetHeight(float height)
{
    dome.height = height;
    skydome_BuildMesh();
}

void skydome_DrawView()
{
    if (dome.material && dome.vertices && dome.indices)
        skydome_Draw(*Ghw.GetDevice(), kIgnoreDepth);
}

void skydome_DrawBehind()
{
    if (!dome.material || !dome.vertices || !dome.indices)
        return;
    gpu::Device& device = *Ghw.GetDevice();
    const gpu::Viewport view = device.viewport();
    gpu::Viewport farthest = view;
    // Gives the whole dome one depth, however near its triangles are. The old viewport must come
    // back afterwards, or later draws would land at that depth too.
    farthest.minZ = farthest.maxZ = kFarthestDepth;
    device.setViewport(farthest);
    skydome_Draw(device, NOWRITEDEPTH);
    device.setViewport(view);
}
