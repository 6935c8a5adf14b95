#pragma once

// A cube map that is drawn into or computed. Its picture is lost in a device reset, and its owner fills it again.
// Faces are numbered +x, -x, +y, -y, +z, -z, in the device's axes.

#include "core/base/function_ref.h"
#include "graphics/brelk/result.h"
#include "graphics/brelk/texture.h"

struct CubeLight {
    platform::Vec3 direction; // The way the light travels.
    std::uint32_t color = 0;
    float intensity = 1;
    int exponent = 1;
};

class GEnvCube final : public GTextureBase {
public:
    static constexpr GObjectType kType = GObjectType::EnvCube;
    static constexpr int kFaceCount = 6;
    static constexpr int kDefaultEdge = 256;
    using FaceRenderer = FunctionRef<void(const platform::Mat4& view, int face)>;

    explicit GEnvCube(int edge = kDefaultEdge);

    // Until this has succeeded, filling and rendering do nothing.
    GhwResult Init();
    void Release();

    // Each texel holds the direction through it as a colour.
    void FillNormalisation();
    void FillLighting(std::span<const CubeLight> lights);

    // Draws one face, the next in turn, with the device's transforms set for it.
    void RenderNextFace(platform::Vec3 eye, FaceRenderer render);

    int edge() const { return edgeLength; }

    // Around a device reset.
    static void ReleaseAll();
    static void RecreateAll();

private:
    void Fill(float texelOffset, FunctionRef<std::uint32_t(platform::Vec3 direction)> colorToward);

    int edgeLength;
    int nextFace = 0;
    std::unique_ptr<gpu::DepthBuffer> depth;
};
