#pragma once

// What decals and scars share: their pictures, the rule on what takes a mark, and the way they reach the device.

#include "effects/scars.h"
#include "graphics/brelk/ring_buffers.h"

#include <optional>
#include <vector>

class GMaterial;
struct ModelObject;

// A mark is lifted this far off its surface, so that the two do not fight for depth.
constexpr float kMarkLift = 0.012f;
constexpr std::uint32_t kMarkColour = 0xFF7F7F7F;

constexpr int kMarkRingVertices = 1000;
constexpr int kMarkRingIndices = 2100;

struct MarkLook {
    int texture = 0;
    Fixed size = 0;
};

bool scar_HasGroup(ScarGroupId group);

// One of the group's pictures, at random.
std::optional<MarkLook> scar_ChooseLook(ScarGroupId group);

// Null when the object, the point or the struck triangle takes no marks. The hit may be null.
const ModelObject* scar_MarkableModel(const WorldObject& object, const RayHit* hit, const FixedVec3& point);

bool scar_HasScarAt(const WorldObject& object, const FixedVec3& centre);

// Gathers triangles, and draws them through a pair of rings whenever the picture changes or the rings would overflow.
class MarkBatch {
public:
    MarkBatch(gpu::VertexFormat format, int stride) : vertexFormat(format), vertexSize(stride) {}

    void createRings();
    void releaseRings();
    void restartRings();

    // At most kMarkRingVertices vertices, and any number of indices.
    void add(int texture, std::span<const std::byte> vertices, std::span<const std::uint16_t> indices);
    void draw();

private:
    gpu::VertexFormat vertexFormat;
    int vertexSize;
    GDynBuffer vertexRing;
    GDynIndexBuffer indexRing;
    int batchTexture = 0;
    std::vector<std::byte> batchVertices;
    std::vector<std::uint16_t> batchIndices;
};

extern MarkBatch scar_DecalBatch;
extern MarkBatch scar_ScarBatch;

void scar_ClearDecals();
int scar_DropDecals(const WorldObject& owner);

void scar_CreatePool();
void scar_EmptyPool();
