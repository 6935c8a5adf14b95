#pragma once

// Keeps the geometry of recently used cells in equal slots of one vertex buffer and one index buffer. The ground has
// one of these for each level of detail, and the foliage one for each layer. Where every cell is made from the same
// meshes, their indices are kept once and serve every slot.

#include "core/base/function_ref.h"
#include "platform/gpu/resources.h"
#include "render/terrain/lod_stream.h"

#include <array>
#include <optional>

// The corners of the box around the vertices that a mesh uses, placed as its vertices are.
struct MeshBounds {
    platform::Vec3 low;
    platform::Vec3 high;
};

// How low and how high a mesh's triangles reach over each square of a grid laid over its vertices; a triangle counts
// on every square that the box around it touches. A square that no triangle touches stays empty.
struct MeshHeights {
    static constexpr int kSide = 16;
    static constexpr float kEmpty = 3.4e38f;

    platform::Vec3 low; // Of the grid, placed as the vertices are.
    float squareRows = 1;
    float squareColumns = 1;
    std::array<float, kSide * kSide> lowest;
    std::array<float, kSide * kSide> highest;
};

// One mesh of a cached cell.
struct CellDraw {
    gpu::VertexBuffer* vertices = nullptr;
    gpu::IndexBuffer* indices = nullptr;
    int stride = 0;
    int baseVertex = 0;
    int firstIndex = 0;
    LodStrip strip;
    MeshBounds bounds;
    const MeshHeights* heights = nullptr;
};

// Whether each slot has indices of its own, or all share the first fill's.
enum class CellIndices { PerSlot, Shared };

class CellCache {
public:
    // The room of one slot while it is being filled. Its meshes' indices lie one after another. Once the shared
    // meshes are made, a fill finds them in place and writes only the vertices.
    struct Contents {
        std::span<std::byte> vertexBytes;
        std::span<std::uint16_t> indices;
        std::vector<LodStrip>& meshes;
        bool sharedMeshesMade = false;

        template <typename Vertex>
        std::span<Vertex> vertices() const
        {
            return {reinterpret_cast<Vertex*>(vertexBytes.data()), vertexBytes.size() / sizeof(Vertex)};
        }
    };

    using Fill = FunctionRef<void(CellKey key, const Contents& contents)>;

    // Makes as many of the wanted slots as 16-bit indices can reach. Every vertex begins with its position, three
    // floats.
    void create(int wantedSlots, int verticesPerSlot, int vertexStride, int indicesPerSlot,
                CellIndices indices = CellIndices::PerSlot);
    int slotCount() const { return int(slots.size()); }

    // Fills the slots used longest ago with the first `most` of the keys that are missing. Returns how many those were.
    int load(std::span<const CellKey> keys, int most, Fill fill);

    // The fraction, 0..15, picks among the cell's meshes.
    std::optional<CellDraw> find(CellKey key, int fraction = 0) const;

private:
    struct Slot {
        CellKey key = kNoCell;
        std::uint32_t lastUse = 0;
        std::vector<LodStrip> meshes;
        std::vector<MeshBounds> bounds; // One for each mesh.
        std::vector<MeshHeights> heights;
    };

    void fillOldestSlot(CellKey key, Fill fill);
    void keepSharedMeshes(const Slot& slot);

    std::unique_ptr<gpu::VertexBuffer> vertexBuffer;
    std::unique_ptr<gpu::IndexBuffer> indexBuffer;
    std::vector<Slot> slots;
    int slotVertices = 0;
    int slotIndices = 0;
    int stride = 0;
    CellIndices sharing = CellIndices::PerSlot;
    std::vector<std::uint16_t> sharedIndices; // Read again for each slot's bounds.
    std::vector<LodStrip> sharedMeshes;       // Empty until the first fill.
    gpu::LockFlags lockFlags = 0;
    std::uint32_t loadCount = 0;
};
