/*
 * Records the texel bytes, four for each texel, then creates and fills the texture, which stays
 * null when there is no device.
 */
#include "graphics/brelk/volume_texture.h"

#include "graphics/brelk/ghw.h"

void GVolumeTexture::Init(int width, int height, int depth, std::span<const std::uint32_t> texels)
{
    SetBytesHeld(std::int64_t(sizeof(std::uint32_t)) * width * height * depth);
    gpu::Device* device = Ghw.GetDevice();
    texture = device ? device->createVolumeTexture(width, height, depth) : nullptr;
    if (texture)
        texture->write(texels);
}
