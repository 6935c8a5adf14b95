/*
 * Holds a cube texture with one depth buffer for its faces, and either computes its texels from
 * their directions or renders the scene into one face per call. Init comes first, and the static
 * pair drops and recreates the surfaces of all cubes around a device reset. Rendering borrows the
 * shared device: it saves the destination and transforms, draws, and puts them back.
 */
#include "graphics/brelk/cube_target.h"

#include "core/base/fixed.h"
#include "graphics/brelk/device.h"
#include "graphics/brelk/target.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

using platform::Mat4;
using platform::Vec3;

// Six faces of four bytes and a depth buffer of two.
constexpr int kBytesPerFaceTexel = 26;
constexpr float kNearPlane = 0.5f;
constexpr float kFarPlane = 1000;

struct CubeFace {
    Vec3 forward;
    Vec3 up;
};

// The position in this table is the face number given to the device and to the renderer, so the
// order is fixed.
constexpr CubeFace kFaces[GEnvCube::kFaceCount] = {
    {{1, 0, 0}, {0, 1, 0}},  // +x
    {{-1, 0, 0}, {0, 1, 0}}, // -x
    {{0, 1, 0}, {0, 0, -1}}, // +y
    {{0, -1, 0}, {0, 0, 1}}, // -y
    {{0, 0, 1}, {0, 1, 0}},  // +z
    {{0, 0, -1}, {0, 1, 0}}, // -z
};

// Clamps before packing, so a channel cannot spill into its neighbour: (300, 128, -5) becomes
// 0xFFFF8000.
std::uint32_t opaqueColor(Vec3 channels)
{
    const auto byte = [](float value) { return std::uint32_t(math_FloatToInt(std::clamp(value, 0.0f, 255.0f))); };
    return 0xFF000000 | byte(channels.x) << 16 | byte(channels.y) << 8 | byte(channels.z);
}

Vec3 lightFrom(const CubeLight& light, Vec3 direction)
{
    // Negated because the light's direction is the way it travels: a light going straight down
    // fully lights the direction straight up.
    const float facing = -dot(direction, light.direction);
    // Directions turned away get nothing, and without this an even exponent would light them too.
    if (facing <= 0)
        return {};
    const Vec3 color{float(light.color >> 16 & 0xFF), float(light.color >> 8 & 0xFF), float(light.color & 0xFF)};
    return color * light.intensity * std::pow(facing, float(light.exponent));
}

// Serves both to keep the caller's matrices and to set the cube's own.
struct Transforms {
    Mat4 world;
    Mat4 view;
    Mat4 projection;

    static Transforms of(const gpu::Device& device)
    {
        using enum gpu::Transform;
        return {device.transform(World), device.transform(View), device.transform(Projection)};
    }

    void setOn(gpu::Device& device) const
    {
        device.setTransform(gpu::Transform::World, world);
        device.setTransform(gpu::Transform::View, view);
        device.setTransform(gpu::Transform::Projection, projection);
    }
};

} // namespace

GEnvCube::GEnvCube(int edge) : GTextureBase(kType), edgeLength(edge)
{
    // An edge of 256 counts as 256 * 256 * 26 = 1703936 bytes.
    SetBytesHeld(std::int64_t(edge) * edge * kBytesPerFaceTexel);
}

GhwResult GEnvCube::Init()
{
    // Makes repeated calls possible, as RecreateAll needs. The format is read anew each time
    // because the back buffer's may have changed.
    Release();
    const gpu::Format format = brelk_Device.parameters.backBufferFormat;
    if (brelk_Device.device)
        texture = brelk_Device.device->createCubeTexture(edgeLength, format);
    if (!texture)
        return GhwResult::Failed;
    depth = brelk_CreateDepthBuffer(edgeLength, edgeLength, format);
    return depth ? GhwResult::Ok : GhwResult::NoDepthFormat;
}

void GEnvCube::Release()
{
    depth.reset();
    texture.reset();
}

void GEnvCube::ReleaseAll()
{
    ForEach<GEnvCube>([](GEnvCube& cube) { cube.Release(); });
}

void GEnvCube::RecreateAll()
{
    ForEach<GEnvCube>([](GEnvCube& cube) { cube.Init(); });
}

void GEnvCube::Fill(float texelOffset, FunctionRef<std::uint32_t(Vec3)> colorToward)
{
    if (!texture)
        return;
    const auto half = float(edgeLength / 2);
    // Runs from 1 at the first texel down towards -1. With an edge of 256, an offset of 0 gives 1
    // to -0.992, and an offset of 0.5 samples the texels' middles, 0.996 to -0.996.
    const auto fromCentre = [&](int texel) { return (half - float(texel) - texelOffset) / half; };
    gpu::Image image(edgeLength, edgeLength);
    for (int face = 0; face < kFaceCount; ++face) {
        const auto& [forward, up] = kFaces[face];
        // For +z this is -x, so column 0 looks to the left and row 0 upwards.
        const Vec3 left = cross(forward, up);
        for (int row = 0; row < edgeLength; ++row) {
            for (int column = 0; column < edgeLength; ++column)
                image.at(column, row) =
                    colorToward(normalize(forward + fromCentre(row) * up + fromCentre(column) * left));
        }
        texture->write(image.pixels, 0, face);
    }
}

void GEnvCube::FillNormalisation()
{
    // Maps -1 to 1 onto the byte range: 0 becomes 128, and 1 gives 255.5, which is clamped to 255.
    Fill(0, [](Vec3 direction) { return opaqueColor(direction * 127.5f + Vec3{128, 128, 128}); });
}

void GEnvCube::FillLighting(std::span<const CubeLight> lights)
{
    Fill(0.5f, [lights](Vec3 direction) {
        Vec3 sum;
        for (const CubeLight& light : lights)
            sum += lightFrom(light, direction);
        // Clamped only after all lights are added, so overlapping lights saturate. Without lights
        // the cube is opaque black.
        return opaqueColor(sum);
    });
}

void GEnvCube::RenderNextFace(Vec3 eye, FaceRenderer render)
{
    if (!texture)
        return;
    gpu::Device& device = *brelk_Device.device;
    const DrawDestination destination = DrawDestination::Current();
    const Transforms transforms = Transforms::of(device);
    // The turn passes on even when the target cannot be set. Six calls go round the whole cube.
    const int face = std::exchange(nextFace, (nextFace + 1) % kFaceCount);
    if (!device.setRenderTarget({texture.get(), face, depth.get()}))
        return;
    device.setViewport({0, 0, edgeLength, edgeLength, destination.viewport.minZ, destination.viewport.maxZ});

    // A square view of 90 degrees covers exactly one face, so the six pictures meet at their
    // edges.
    const Transforms camera{
        .world = Mat4::identity(),
        .view = platform::lookAt(eye, eye + kFaces[face].forward, kFaces[face].up),
        .projection = platform::perspectiveFov(std::numbers::pi_v<float> / 2, 1, kNearPlane, kFarPlane),
    };
    camera.setOn(device);

    // The cube's depth buffer need not have a stencil, so clears and materials leave it alone meanwhile.
    const int stencilBits = std::exchange(brelk_Device.stencilBits, 0);
    render(camera.view, face);
    brelk_Device.stencilBits = stencilBits;
    // The renderer has changed the device's state, so what the caller had set must be sent again.
    brelk_State.reapply = true;

    destination.Restore();
    transforms.setOn(device);
}
