#pragma once

// Keeps the geometry of recently used cells in slots of vertex and index buffers. The ground has one of these for
// each level of detail, and the foliage one for each layer. Where every cell is made from the same meshes, their
// indices are kept once and serve every slot; where cells differ much in size, each takes only the room it fills.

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

// A run of a mesh's triangles that lie near one another, and the box around them, so that a draw can leave out the
// runs that lie outside the view. Counted in triangles from the mesh's first. A run of a strip begins on an even
// triangle, so that its triangles keep the way they face.
struct MeshPiece {
    int firstTriangle = 0;
    int triangleCount = 0;
    MeshBounds bounds;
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
    std::span<const MeshPiece> pieces; // Cover the mesh one after another; none where it is drawn only whole.
};

enum class CellLayout {
    Slots,         // Each slot has room for the largest cell, in one vertex buffer and one index buffer.
    SharedIndices, // The same, but the first fill's indices and meshes serve every slot.
    Packed,        // Each cell takes the room it fills, in buffers that are made as they are needed.
};

class CellCache {
public:
    // The room of one slot while it is being filled. Its meshes' indices lie one after another; in a packed cache a
    // mesh's vertex span counts the vertices that it uses from the first. Once shared meshes are made, a fill finds
    // them in place and writes only the vertices.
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
                CellLayout layout = CellLayout::Slots);
    int slotCount() const { return int(slots.size()); }

    // Fills the slots used longest ago with the first `most` of the keys that are missing. Returns how many those were.
    int load(std::span<const CellKey> keys, int most, Fill fill);

    // The fraction, 0..15, picks among the cell's meshes.
    std::optional<CellDraw> find(CellKey key, int fraction = 0) const;

private:
    // Where a slot's cell lies in a packed cache.
    struct Room {
        int chunk = -1;
        int firstVertex = 0;
        int vertexCount = 0;
        int firstIndex = 0;
        int indexCount = 0;
    };

    struct Slot {
        CellKey key = kNoCell;
        std::uint32_t lastUse = 0;
        std::vector<LodStrip> meshes;
        std::vector<MeshBounds> bounds; // One for each mesh.
        std::vector<MeshHeights> heights;
        std::vector<std::vector<MeshPiece>> pieces;
        Room room;
    };

    struct Chunk {
        std::unique_ptr<gpu::VertexBuffer> vertices;
        std::unique_ptr<gpu::IndexBuffer> indices;
    };

    void fillOldestSlot(CellKey key, Fill fill);
    bool fillSlot(Slot& slot, Fill fill); // False when a packed cache has no room left for the cell.
    void keepSharedMeshes(const Slot& slot);
    bool packSlot(Slot& slot, std::span<const std::byte> vertices, std::span<const std::uint16_t> indices);
    std::optional<Room> findRoom(int vertexCount, int indexCount);
    std::optional<Room> findRoomIn(int chunk, int vertexCount, int indexCount) const;

    std::unique_ptr<gpu::VertexBuffer> vertexBuffer;
    std::unique_ptr<gpu::IndexBuffer> indexBuffer;
    std::vector<Slot> slots;
    int slotVertices = 0;
    int slotIndices = 0;
    int stride = 0;
    CellLayout layout = CellLayout::Slots;
    gpu::Usage usage = gpu::Usage::Static;
    gpu::LockFlags lockFlags = 0;
    std::uint32_t loadCount = 0;

    // Filled in memory first when the slots do not lie in the buffers themselves. A shared list is read again for
    // each slot's bounds.
    std::vector<std::byte> scratchVertices;
    std::vector<std::uint16_t> scratchIndices;
    std::vector<LodStrip> sharedMeshes; // Empty until the first fill.

    std::vector<Chunk> chunks;
    int chunkVertices = 0;
    int chunkIndices = 0;
    int mostChunks = 0; // Beyond these the cells are laid out afresh.
    bool layingOut = false;
};
