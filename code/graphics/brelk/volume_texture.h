#pragma once

// A three-dimensional texture with one level. It does not survive a device reset: its owner makes it again.

#include "graphics/brelk/texture.h"

class GVolumeTexture final : public GTextureBase {
public:
    static constexpr GObjectType kType = GObjectType::VolumeTexture;

    GVolumeTexture() : GTextureBase(kType) {}

    // The texels are packed, x fastest and z slowest.
    void Init(int width, int height, int depth, std::span<const std::uint32_t> texels);
};
