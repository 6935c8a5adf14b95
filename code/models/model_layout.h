#pragma once

// Where things lie in a model file. In order, a file holds:
//
//     header, points, u32 count and textures, collision head and data, vertices, each level's head and data,
//     register names, rotation frames, and then the light, tangent and occluder chunks that the header announces.
//
// Each namespace is one record, with the offsets of its fields. What lies between them is not used.

#include <cstddef>
#include <cstdint>

namespace model_layout {

using Offset = const std::size_t;

constexpr std::uint8_t kVersion = 2;
constexpr int kLatestRevision = 259;
constexpr char kKindLetters[] = "MSP"; // For the vertex kinds 1 to 3.
constexpr std::size_t kVertexSizes[] = {0, 44, 48, 60};
constexpr std::size_t kNameSize = 16;
constexpr std::size_t kMatrixSize = 64;

enum class Chunk : std::uint32_t { Lights = 0x1, Tangents = 0x2, Occluders = 0x4 };
enum class LevelFlag : std::uint32_t { Skinned = 0x1, AnimNodes = 0x2 };

// It starts with "GP", the kind's letter, u8 version and i32 revision.
namespace header {
Offset kChunks = 24, kLevelCount = 28, kThresholds = 32, kDrawCodes = 64;
Offset kRadius = 96; // Then the horizontal and the vertical half-size.
Offset kVertexCount = 136, kPointCount = 176, kRegisterCount = 188, kFrameCount = 196, kOccluderCount = 208;
Offset kSize = 236;
} // namespace header

// It starts with the position, the direction and i32 node.
namespace point {
Offset kName = 32, kSize = 48;
}

// It starts with the two names.
namespace texture {
Offset kId = 36; // Then flags, width and height, 16 bits each.
Offset kSize = 60;
} // namespace texture

// The data holds seven arrays; their counts lie eight bytes apart. Boxes are x, y and z pairs of least and greatest.
namespace collision {
Offset kHasZones = 0, kDataSize = 4, kReferenceOffset = 12, kBox = 24, kCounts = 48, kSize = 136;
enum Array { Vertices, Normals, Polygons, Nodes, Spare, Planes, Volumes, ArrayCount };
constexpr std::size_t kRecordSizes[] = {8, 8, 44, 128, 12, 16, 96};
} // namespace collision

// Each node takes the next so many records of the shared arrays.
namespace collision_node {
Offset kFlags = 0, kVertexCount = 4, kPolygonCount = 12, kNormalCount = 20, kVolumeCount = 28, kParent = 36;
Offset kPivot = 52, kBox = 64, kHitRadius = 88;
} // namespace collision_node

// Each volume takes the next so many planes.
namespace volume {
Offset kKind = 0, kFlags = 4, kBox = 8, kPlaneCount = 72;
}

// The data holds: spare records, nodes, (a skin list,) batch lists, batches, materials, (animated nodes,) mirrors and
// lights.
namespace level {
Offset kDataSize = 0, kMaterialCount = 8, kNodeCount = 16, kSpareCount = 24, kFrameCount = 34, kFrameTime = 58;
Offset kFlags = 80, kMirrorCount = 96, kLightCount = 104, kSize = 136;
Offset kSpareSize = 12;
} // namespace level

namespace node {
Offset kListCount = 4, kParent = 12, kPivot = 28, kPathFlags = 68, kSize = 72;
}

namespace skin_list {
Offset kListCount = 4, kSize = 28;
}

namespace batch_list {
Offset kOpaqueCount = 4, kSortedCount = 12, kSize = 32;
}

// Its u16 indices follow it.
namespace batch {
Offset kMaterial = 0, kIndexCount = 8, kStrip = 12, kBaseVertex = 16, kHighestVertex = 20, kRigidSize = 40;
Offset kBones = 24, kBoneCount = 47, kSkinnedSize = 48;
} // namespace batch

// A wave is u8 kind, u8 phase, u16 rate, and a start and an end: i16 values or u32 colours.
namespace material {
Offset kFlags = 16; // Then i16 flip-book rate, i8 frame count and i8 selector.
Offset kVariantColors = 31, kVariantTextures = 40, kAlphaTexture = 43;
Offset kEffectColor = 44; // Then the two second-pass bytes and the effect.
Offset kSources = 56;     // Colour source, alpha source, alpha, alpha reference, blend and pairing, a byte each.
Offset kWaves = 80;       // U, V, colour and alpha.
Offset kSize = 152;
} // namespace material

// It starts with u32 flags, u8 parent and u8 node.
namespace anim_node {
Offset kFrame = 8;
Offset kRotations = 12; // About Y, X and Z: three waves, or three floats for a spin.
Offset kScales = 36, kSize = 92;
} // namespace anim_node

// It starts with u32 type, the point and the normal, and ends with a rigid batch.
namespace mirror {
Offset kBatch = 48;
}

namespace light {
Offset kDirection = 32, kProjector = 64, kMaterial = 128, kSize = 232;
}

namespace register_name {
Offset kSize = 44;
}

// The chunk is i32 version and u32 size, then this head and the points. A point starts with a colour wave.
namespace light_chunk {
constexpr int kOldestVersion = 256;
Offset kCount = 36, kHeadSize = 60;
Offset kPointPosition = 12, kPointRadius = 28, kPointSize = 48;
} // namespace light_chunk

namespace tangent_chunk {
Offset kDataSize = 4, kHeadSize = 16, kRecordSize = 24;
}

// All heads come first; then each occluder's vertices, planes and faces. A head starts with its type and two cells.
namespace occluder {
Offset kVertexCount = 20, kPlaneCount = 28, kFaceCount = 36, kSize = 60;
Offset kVertexSize = 12, kPlaneSize = 16;
Offset kFacePlane = 3, kFaceSize = 12; // The vertex comes first, and three u16 edges follow the plane.
constexpr std::uint16_t kEdgeReversed = 0x8000;
} // namespace occluder

} // namespace model_layout
