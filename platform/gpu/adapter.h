// The one display adapter and what it can do. Its answers are fixed, and need no open device.
#pragma once

#include "platform/gpu/types.h"

#include <array>

namespace gpu {

constexpr int kAdapterCount = 1;

struct AdapterInfo {
    const char* description = "OpenGL 3.3 device";
    uint32_t vendorId = 0;
    uint32_t deviceId = 0;
    uint32_t subsystemId = 0;
    uint64_t driverVersion = 0x0003'0003'0000'0000; // Four 16-bit numbers, the most significant first.
    std::array<uint32_t, 4> identifier = {0x4B6F7276, 0x616E6520, 0x47505520, 0x00000001};
    bool certifiedDriver = false;
};

struct AdapterCaps {
    int maxTextureWidth = 2048;
    int maxTextureHeight = 2048;
    int maxTextureAspect = 2048;
    int maxSimultaneousTextures = kTextureStages;
    uint32_t textureMemory = 256u << 20;
    int maxStreams = 1;
    int maxVertexBlendMatrices = kWorldMatrices;
    int maxVertexBlendMatrixIndex = kWorldMatrices - 1;
    uint32_t vertexProgramVersion = 0x0101;
    int vertexProgramConstants = kVertexConstants;
    uint32_t pixelProgramVersion = 0x0101;
    bool hardwareTransformAndLighting = true;
    bool drawsScreenVertices = true;
    bool batchesPrimitives = true;
    bool texturesInSystemMemory = false;
    bool selectsAndDisablesStages = true;
    bool fullScreenGamma = true;
    bool tableFog = false;
    bool wFog = false;
};

inline constexpr AdapterInfo kAdapterInfo;
inline constexpr AdapterCaps kAdapterCaps;
constexpr int kDesktopBitsPerPixel = 32;

bool supportsDisplayFormats(Format display, Format backBuffer);
bool supportsDepthFormat(Format format);
bool supportsTextureFormat(Format format); // For render targets too, the compressed formats aside.
bool supportsMultisampling(int samples);
bool hasAlpha(Format format);

} // namespace gpu
