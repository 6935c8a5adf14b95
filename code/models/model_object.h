#pragma once

// A model in memory: up to four levels of detail over one array of vertices, a collision model, named points, lights
// and occluders. The cache owns it, and every object that shows it shares it.

#include "models/collision_model.h"
#include "models/draw_functions.h"
#include "models/render_model.h"

#include <array>
#include <cstdint>
#include <vector>

namespace gpu {
class IndexBuffer;
class VertexBuffer;
} // namespace gpu

constexpr int kMaxDetailLevels = 4;

// The most that one vertex buffer takes, and so the most that a model may have.
constexpr int kMaxModelVertices = 32766;

// In game axes.
struct ModelUserPoint {
    FixedVec3 position;
    FixedVec3 direction;
    int node = 0; // Always a node of the first level of detail.
    FixedText<17> name;
};

// In device axes. A rigid vertex has no weights; a two-bone vertex has only the first.
struct ModelVertex {
    Vec3 position{};
    std::array<float, 3> weights{};
    std::array<std::uint8_t, 4> boneSlots{}; // Into the bones of the batch that draws it; below kMaxBatchBones.
    Vec3 normal{};
    std::uint32_t color = 0;
    Vec2 uv0{};
    Vec2 uv1{};
};

struct ModelTangent {
    Vec3 tangent{};
    Vec3 binormal{};
};

// Where an object carries a dynamic light.
struct LightPoint {
    ColorWave colorWave; // Of kind 0 for a steady white light.
    Vec3 position{};
    float radius = 0;
};

// A point p lies normal . p + distance in front of it.
struct OccluderPlane {
    Vec3 normal{};
    float distance = 0;
};

struct OccluderEdge {
    std::uint8_t from = 0;
    std::uint8_t to = 0;
    bool reversed = false;

    constexpr bool joinsSameVertices(const OccluderEdge& other) const { return from == other.from && to == other.to; }
};

struct OccluderFace {
    std::uint8_t vertex = 0; // Any vertex on the face.
    std::uint8_t plane = 0;
    std::array<OccluderEdge, 3> edges;
};

enum class OccluderType : std::uint8_t { Solid, WithOpenings, PortalToOutside, PortalBetweenCells };

// A building's view of its rooms keeps a bit for each cell, and flags in the bits above them.
constexpr int kMaxBuildingCells = 28;

// A wall that hides what is behind it, or an opening between two cells of a building. It has at least one face.
struct Occluder {
    OccluderType type = OccluderType::Solid;
    std::uint8_t cellA = 0; // Below kMaxBuildingCells; cell 0 is the outside.
    std::uint8_t cellB = 0;
    Vec3 centre{};
    float radius = 0;
    float flatness = 0; // Near 1 for a broad shape and near 0 for a pole, which hides little.
    std::vector<Vec3> vertices;
    std::vector<OccluderPlane> planes;
    std::vector<OccluderFace> faces;
};

enum class MemorySet : std::uint8_t { None, System, Video };

// Where the model lies in a shared pair of buffers.
struct BufferSlot {
    MemorySet placement = MemorySet::None; // Chosen by the reader; the rest is filled when the buffers are built.
    gpu::VertexBuffer* vertexBuffer = nullptr;
    gpu::IndexBuffer* indexBuffer = nullptr;
    int vertexBase = 0;
    int indexBase = 0;
    int stride = 0;
    bool softwareProcessing = false;
};

struct ModelBuffers {
    BufferSlot fixedFunction;
    BufferSlot shader;
    std::uint32_t vertexFormat = 0;
    bool buffered = false;
};

// Its records point at each other, so it stays where it was made.
struct ModelObject {
    ModelObject() = default;
    ModelObject(const ModelObject&) = delete;
    ModelObject& operator=(const ModelObject&) = delete;

    FixedText<32> name; // With ".3DI".
    Fixed radius = 0;
    Fixed horizontalHalfSize = 0;
    Fixed verticalHalfSize = 0;

    std::vector<RenderModel> renderModels;                   // The finest first. A model may have none.
    std::array<Fixed, kMaxDetailLevels> detailThresholds{};  // The size on screen above which each level is used.
    std::array<std::uint32_t, kMaxDetailLevels> drawCodes{}; // See drawtype_Code.
    std::array<DrawFn, kMaxDetailLevels> drawFunctions{};    // Bound by whoever first loads the model.
    NodeMatrixFn nodeMatrixFunction = nullptr;

    CollisionModel collision;
    std::vector<ModelUserPoint> points;
    std::vector<LightPoint> lightPoints;
    std::vector<Occluder> occluders;

    VertexKind vertexKind = VertexKind::None;
    std::vector<ModelVertex> vertices;
    std::vector<ModelTangent> tangents; // None, or one for each vertex.
    std::vector<ModelTexture> textures;
    std::vector<Mat4> rotationFrames;
    int indexTotal = 0;
    bool usesShaders = false;
    ModelBuffers buffers;

    // The code of each of its materials becomes (code & materialMask) | materialFlags.
    std::uint32_t materialFlags = 0;
    std::uint32_t materialMask = ~0u;

    bool skinned() const { return vertexKind == VertexKind::TwoBone || vertexKind == VertexKind::Palette; }
    int nodeCount() const { return renderModels.empty() ? 0 : renderModels.front().nodeCount(); }
    Fixed lowestHeight() const { return collision.box.min.z; }
};
