#pragma once

// One level of detail of a model, as it is drawn: nodes, their batches of triangles, materials, mirrors and projected
// lights. Positions are in device axes and model space. The reader has checked every index and set every pointer.

#include "core/base/fixed_text.h"
#include "core/base/flags.h"
#include "core/base/maths.h"
#include "models/waveforms.h"

#include <array>
#include <cstdint>
#include <vector>

class GMaterial;
class GTexture;
struct ModelBuffers;
struct ModelPassSet;

constexpr int kMaxModelNodes = 64;
constexpr int kMaxBatchBones = 23;
constexpr int kModelVariants = 3;

enum class VertexKind : std::uint8_t {
    None,
    Rigid,
    TwoBone, // One weight between the two bones of the batch.
    Palette, // Three weights over four of the batch's bones.
};

enum class ModelTextureFlag : std::uint16_t {
    SecondNameAlone = 0x8,
    AlphaFromSecondName = 0x100,
};

struct ModelTexture {
    FixedText<17> colorName;
    FixedText<17> secondName; // The source of alpha, bumps or glow.
    std::int16_t id = 0;
    Flags<ModelTextureFlag> flags;
    std::int16_t width = 0;
    std::int16_t height = 0;

    // Loaded with the materials.
    GTexture* firstLayer = nullptr;
    GTexture* secondLayer = nullptr;
    GTexture* secondPass = nullptr;
    GTexture* bump = nullptr;
};

enum class ModelMaterialFlag : std::uint32_t {
    TwoSided = 0x1,
    AlphaTestAbove = 0x2,
    AlphaTestAtMost = 0x4,
    ClampCoordinates = 0x8,
    FlipBook = 0x10,
    NoSceneLight = 0x100,
    ShaderLit = 0x200,
    OnlyWhenAsked = 0x10000, // Left out unless a pass asks for it, as mirror glass is.
    AfterModelLights = 0x20000,
    NotReflected = 0x40000,
    FarMirrorFade = 0x80000,
    SecondFogMode = 0x100000,
};

enum class ModelColorSource : std::uint8_t { None, Plain, Texture };
enum class ModelAlphaSource : std::uint8_t { None, Plain, Texture };
enum class ModelBlend : std::uint8_t { None, Opaque, Blend, Function11, Add, MultiplyDouble };

enum class ModelEffect : std::uint8_t {
    None,
    Bump,
    BumpAttenuated,
    IllumGradient,
    BumpSpecular,
    BumpChrome,
    BumpChromeLayered,
    Anisotropic,
    ObjectSpaceBump,
    Nothing,
    DiffuseSpecular,
    Phong,
    PhongTargets,
};

struct ModelMaterial {
    Flags<ModelMaterialFlag> flags;

    // A flip-book is this record and those after it; all of its frames exist, and there is at least one.
    std::int16_t flipBookRate = 0;
    std::int8_t frameCount = 1;
    std::int8_t selectorIndex = 0; // Which part-variant selector picks the frame; 16 and above: none.

    std::uint32_t color = 0; // 0x00RRGGBB, of the variant that was loaded.
    std::uint32_t effectColor = 0;
    std::uint8_t secondPassKind = 0;
    std::uint8_t secondPassTextured = 0;
    ModelEffect effect = ModelEffect::None;
    ModelColorSource colorSource = ModelColorSource::None;
    ModelAlphaSource alphaSource = ModelAlphaSource::None;
    std::uint8_t alpha = 0;
    std::uint8_t alphaReference = 0;
    ModelBlend blend = ModelBlend::None;
    bool paired = false; // The next record is this one's second layer.

    WaveParam channelU;
    WaveParam channelV;
    ColorWave colorChannel;
    WaveParam alphaChannel;

    ModelTexture* texture = nullptr;

    // Built with the textures.
    GMaterial* material = nullptr;
    ModelPassSet* passSet = nullptr;

    const ModelMaterial& secondLayer() const { return this[1]; } // Only when paired.
};

// Triangles of one material.
struct PrimBatch {
    ModelMaterial* material = nullptr;
    int firstIndex = 0; // Its place among all the indices of its model.
    bool strip = false;
    int baseVertex = 0;
    int vertexCount = 0; // From the base vertex on; every index is below it.
    std::vector<std::uint16_t> indices;
    std::vector<std::uint8_t> bones; // Skinned batches: the nodes that its vertices' bone slots name.
    bool firstBoneOnly = false;      // Palette skins: every vertex has the weights 1, 0, 0.
};

struct BatchList {
    std::vector<PrimBatch> opaque;
    std::vector<PrimBatch> sorted; // Translucent, drawn back to front.
};

struct ModelNode {
    int parent = 0; // For skeletons; an animated node names its own.
    Vec3 pivot{};
    BatchList batches; // Empty in a skinned model.
    bool fixedFunctionPath = false;
    bool shaderPath = false;
};

enum class AnimNodeFlag : std::uint32_t {
    Animated = 0x1,
    Spin = 0x2,
    WaveRotation = 0x4,
    OrderZXY = 0x8, // Otherwise Y, X, Z.
    UniformScale = 0x10,
    AxisScale = 0x20,
    FacesCamera = 0x100,
    FacesCameraUpright = 0x200,
};

struct AnimNode {
    Flags<AnimNodeFlag> flags;
    std::uint8_t parent = 0;     // The node whose final matrix carries the pivot.
    std::uint8_t node = 0;       // The node whose input matrix and pivot are used.
    const Mat4* frame = nullptr; // The axes of the rotations, when they are not the model's.
    Vec3 spinRate{};             // Turns a second about each axis.
    WaveParam rotationX;         // In 1/16384 of a turn.
    WaveParam rotationY;
    WaveParam rotationZ;
    std::array<WaveParam, 3> scale; // 256 is the node's own size. A uniform scale is the first.
};

constexpr std::uint32_t kPlanarMirror = 1;

struct ModelMirror {
    std::uint32_t type = 0;
    Vec3 point{};
    Vec3 normal{};
    PrimBatch surface;
};

// A texture that the model casts on itself and on whoever sits in it: the second one of its material's record.
struct ModelLight {
    Vec3 direction{};
    Mat4 projector{};
    ModelMaterial* material = nullptr;

    // Built with the textures.
    GTexture* glowTexture = nullptr;
    GMaterial* multiplyMaterial = nullptr;
    GMaterial* addMaterial = nullptr;
};

struct RenderModel {
    bool skinned = false;
    VertexKind vertexKind = VertexKind::None;
    std::int16_t frameTime = 0;  // Milliseconds for each frame of its flip-books; with 0 they stand still.
    std::int16_t frameCount = 1; // At least 1.

    std::vector<ModelNode> nodes;    // At least one, at most kMaxModelNodes.
    std::vector<AnimNode> animNodes; // None, or one for each node.
    BatchList skin;                  // The batches of a skinned model.
    std::vector<ModelMaterial> materials;
    std::vector<ModelMirror> mirrors;
    std::vector<ModelLight> lights;
    ModelBuffers* buffers = nullptr; // Those of the model it belongs to.

    int nodeCount() const { return int(nodes.size()); }

    // Visits the batches, then the mirrors' surfaces, in the order of their indices in the model's buffers.
    template <typename Visit>
    void forEachBatch(Visit visit)
    {
        const auto visitList = [&](BatchList& list) {
            for (PrimBatch& batch : list.opaque)
                visit(batch);
            for (PrimBatch& batch : list.sorted)
                visit(batch);
        };
        visitList(skin);
        for (ModelNode& node : nodes)
            visitList(node.batches);
        for (ModelMirror& mirror : mirrors)
            visit(mirror.surface);
    }
};
