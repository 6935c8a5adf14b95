#pragma once

// What the water is drawn with: two small textures that follow an animated wave field, a material for each quality,
// and the render target of the reflection.

#include "core/base/fixed.h"
#include "graphics/brelk/ring_buffers.h"
#include "platform/float_math.h"

class GMaterial;
class GTarget;

enum class WaterQuality {
    Shaded,
    Waves,
    Reflection,
    RippledReflection, // Needs pixel shaders.
};

// The stages are the slopes, the two rows of their matrix with the place in the reflection, and the waves.
struct WaterShaderVertex {
    static constexpr gpu::VertexFormat kFormat = gpu::kVertexScreenPosition | gpu::kVertexDiffuse |
                                                 gpu::kVertexSpecular | gpu::vertexCoordSets(4) |
                                                 gpu::vertexCoordSetOf3(1) | gpu::vertexCoordSetOf3(2);

    platform::Vec4 position;
    std::uint32_t diffuse = 0;
    std::uint32_t specular = 0;
    platform::Vec2 slopes;
    platform::Vec3 reflectionU;
    platform::Vec3 reflectionV;
    platform::Vec2 waves;
};
static_assert(sizeof(WaterShaderVertex) == 64);

struct WaterResources {
    WaterQuality quality = WaterQuality::Shaded; // Fixed at the start of a mission, like all that is made for it.
    GMaterial* underMaterial = nullptr;
    GMaterial* waveMaterial = nullptr;
    GMaterial* reflectionMaterial = nullptr;
    GMaterial* quadMaterial = nullptr;
    GTarget* reflection = nullptr;
    int reflectionSize = 0;
    GDynBuffer vertices;
    Angle wobblePhase = 0;
};

extern WaterResources water_Resources;

// Lowers the player's water quality to what the device can do.
void water_Init();
void water_Free();

void water_CreateReflectionTarget();
void water_FreeReflectionTarget();

// At the start and the end of a mission, and around a loss of the device.
void water_RestoreDeviceObjects();
void water_ReleaseDeviceObjects();

void water_BuildNoise();
void water_AnimateTextures();
