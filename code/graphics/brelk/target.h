#pragma once

// An off-screen picture to draw into and then to draw with; most have a depth buffer to match. Made and used through
// Ghw. The device's texture and depth buffer are made when the target is first selected or drawn with, so that a
// picture that a mission never shows (a scope, a cinematic's camera) holds no memory.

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

    // Checks that the device can make the target; what it holds is made at first use.
    GhwResult Init();
    void Release();

    // Selections of one target do not nest. Without a depth buffer, depth testing is off while it is selected.
    GhwResult Select(std::uint32_t clearColor, float clearDepth);
    GhwResult Deselect();

    gpu::Texture* deviceTexture() const; // Null when it failed or Init has not run.
    bool holdsPicture() const { return texture || depth; }
    int width() const { return columns; }
    int height() const { return rows; }

    // Around a device reset.
    static void ReleaseAll();
    static void RecreateAll();

private:
    bool make() const; // False when the device could not make what Init promised.

    int columns;
    int rows;
    bool withDepth;
    bool wanted = false; // Init has passed since the last Release.
    mutable bool made = false;
    mutable std::unique_ptr<gpu::Texture> texture;
    mutable std::unique_ptr<gpu::DepthBuffer> depth;
    std::optional<DrawDestination> previous;
};
