#pragma once

// Packs the cached models into shared vertex and index buffers.

#include "models/model_object.h"
#include "platform/gpu/types.h"

class GDynBuffer;

// What every vertex in the buffers ends with, or, with tangents, continues after.
struct SurfaceVertex {
    static constexpr gpu::VertexFormat kFormat = gpu::kVertexNormal | gpu::kVertexDiffuse | gpu::vertexCoordSets(2);
    Vec3 normal;
    std::uint32_t color;
    Vec2 uv0;
    Vec2 uv1;
};

struct RigidVertex {
    static constexpr gpu::VertexFormat kFormat = gpu::kVertexPosition | SurfaceVertex::kFormat;
    Vec3 position;
    SurfaceVertex surface;
};

struct PaletteVertex {
    static constexpr gpu::VertexFormat kFormat = gpu::kVertexPositionIndexedBlend | SurfaceVertex::kFormat;
    Vec3 position;
    std::array<float, 3> weights;
    std::array<std::uint8_t, 4> boneSlots;
    SurfaceVertex surface;
};

// Places the cached models that have no place yet.
void model_CreateVertexBuffers();
void model_ReleaseVertexBuffers();

// Around a loss of the device.
void gpm_ReleaseDeviceObjects();
void gpm_RestoreDeviceObjects();

// The ring of RigidVertex that models are skinned into on the processor.
GDynBuffer& model_SkinningPool();
