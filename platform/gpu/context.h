// The open device behind the Device class: its state, and how much of that OpenGL has been told. Private to the device.
#pragma once

#include "platform/gpu/device.h"
#include "platform/gpu/program.h"
#include "platform/gpu/shader_key.h"

#include <string>
#include <unordered_map>

struct SDL_Window;

namespace gpu {

// The parts of OpenGL's state that lag behind the device's.
using Stale = uint32_t;
constexpr Stale kStaleProgram = 0x1;
constexpr Stale kStaleTextures = 0x2;
constexpr Stale kStaleBlend = 0x4;
constexpr Stale kStaleDepth = 0x8;
constexpr Stale kStaleStencil = 0x10;
constexpr Stale kStaleRaster = 0x20;
constexpr Stale kStaleViewport = 0x40;
constexpr Stale kStaleEverything = 0x7F;

// Textures are filled and read on a unit of their own, to leave the stages' bindings alone.
constexpr GLenum kScratchUnit = GL_TEXTURE0 + kTextureStages;

struct BackBuffer {
    GLuint texture = 0;
    GLuint samples = 0; // The multisampled colour, or 0.
    GLuint depth = 0;
    GLuint drawFramebuffer = 0;
    GLuint textureFramebuffer = 0; // The same as drawFramebuffer without multisampling.
};

// Small draws that wait to be drawn as one, as a plain list of lines or triangles.
struct Batch {
    std::vector<std::byte> vertices;
    GLenum mode = GL_TRIANGLES;
    int stride = 0;
    GLuint ring = 0;
    size_t ringSize = 0;
    size_t ringPosition = 0;
};

struct VertexSource {
    GLuint buffer = 0;
    VertexFormat format = 0;
    int stride = 0;
    friend bool operator==(const VertexSource&, const VertexSource&) = default;
};

struct Context {
    // Call before changing the state: the waiting draws belong to the old one.
    void willChange(Stale parts)
    {
        if (!batch.vertices.empty())
            flushBatch();
        stale |= parts;
    }

    void willChange(UniformGroup group)
    {
        willChange(Stale{0});
        ++versions[size_t(group)];
    }

    void flushBatch();
    bool applyState(); // False when nothing can be drawn.
    void resetState();
    void bindTarget();
    void createBackBuffer();
    void destroyBackBuffer();
    void forget(const Resource& resource); // It is about to be destroyed.

    SDL_Window* window = nullptr;
    void* glContext = nullptr;
    uint32_t serial = 0;
    uint32_t lossCount = 0;
    DeviceStatus status = DeviceStatus::Ready;
    bool inScene = false;
    PresentParameters parameters;

    PipelineState state;
    Stale stale = kStaleEverything;
    UniformVersions versions{};

    std::unordered_map<ShaderKey, Program, ShaderKeyHash> programs;
    std::unordered_map<std::string, LinkedProgram> vertexStages; // By their text, where stages are linked apart.
    std::unordered_map<std::string, LinkedProgram> fragmentStages;
    ShaderKey programKey;
    Program* program = nullptr;
    bool wholeProgramMayBeInUse = true; // Which would hide a bound pipeline. Linking leaves the new program in use.
    std::unordered_map<uint32_t, GLuint> samplers;
    std::array<GLuint, kTextureStages> boundTextures{};
    std::array<GLuint, kTextureStages> boundSamplers{};
    VertexSource boundVertices;
    GLuint boundIndices = 0;
    Batch batch;
    int unsubmittedPrimitives = 0;
    bool submitsInPortions = false; // Only a software renderer gains by it.
    // A graphics card may still read a buffer's old contents after the draw has returned, and takes fresh storage
    // rather than wait for it. A software renderer has read the vertices and indices before the draw returns, and fresh
    // storage would only cost it an allocation of the whole buffer each time.
    bool replacesDiscardedStorage = true;
    bool builtShaders = false; // Since the last present.
    int builtPrograms = 0;     // Since the device opened.

    BackBuffer backBuffer;
    GLuint targetFramebuffer = 0;
    GLuint presentProgram = 0;
    GLuint gammaTexture = 0; // 0 while the ramp changes nothing.
};

extern Context* activeContext;

GLenum glTarget(TextureKind kind);
GLenum glSurfaceTarget(TextureKind kind, int face);

} // namespace gpu
