#pragma once

// An off-screen picture to draw into and then to draw with; most have a depth buffer to match. Made and used through
// Ghw.

#include "graphics/brelk/object_registry.h"
#include "graphics/brelk/result.h"
#include "platform/gpu/resources.h"

// Where the device was drawing, to go back to.
struct DrawDestination {
    gpu::RenderTarget target;
    gpu::Viewport viewport;

    static DrawDestination Current();
    bool Restore() const;
};

// In the first format that works with that colour format; null when none does.
std::unique_ptr<gpu::DepthBuffer> brelk_CreateDepthBuffer(int width, int height, gpu::Format colorFormat);

class GTarget final : public GObject {
public:
    static constexpr GObjectType kType = GObjectType::Target;

    GTarget(int width, int height, bool withDepth) : GObject(kType), columns(width), rows(height), withDepth(withDepth)
    {
    }

    GhwResult Init();
    void Release();

    // Selections of one target do not nest. Without a depth buffer, depth testing is off while it is selected.
    GhwResult Select(std::uint32_t clearColor, float clearDepth);
    GhwResult Deselect();

    gpu::Texture* deviceTexture() const { return texture.get(); }
    int width() const { return columns; }
    int height() const { return rows; }

    // Around a device reset.
    static void ReleaseAll();
    static void RecreateAll();

private:
    int columns;
    int rows;
    bool withDepth;
    std::unique_ptr<gpu::Texture> texture;
    std::unique_ptr<gpu::DepthBuffer> depth;
    std::optional<DrawDestination> previous;
};
