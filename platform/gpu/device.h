// The 3-D device: a fixed-function pipeline with four texture stages and a set of hand-written programs, over OpenGL.
//
// Clip depth runs from 0 to 1, pixel centres lie at whole coordinates and row 0 is the top, in render targets too.
// Drawing goes to an off-screen back buffer that present() scales to the window. Setting a state is cheap, setting it
// to the value it has is free, and runs of small draws under one state are merged. Window thread only.
#pragma once

#include "platform/gpu/adapter.h"
#include "platform/gpu/resources.h"
#include "platform/gpu/types.h"

#include <array>
#include <memory>
#include <span>

namespace gpu {

struct PresentParameters {
    int width = 0;
    int height = 0;
    Format backBufferFormat = Format::A8R8G8B8;
    Format depthFormat = Format::D24S8;
    int samples = 0; // 0 for no multisampling.
    bool windowed = false;
};

enum class DeviceStatus { Ready, Lost, NeedsReset };

using ClearFlags = uint32_t;
constexpr ClearFlags kClearTarget = 1;
constexpr ClearFlags kClearDepth = 2;
constexpr ClearFlags kClearStencil = 4;

using GammaRamp = std::array<uint16_t, 256>; // For red, green and blue alike.

struct Context;

class Device {
public:
    // Opens the device on the program's window. Null, with the reason on standard error, when there is no window or no
    // OpenGL 3.3, or while another device is open.
    static std::unique_ptr<Device> create(const PresentParameters& parameters);
    ~Device();

    // Makes a new back buffer and puts every state back to its default. Fails while the status is Lost.
    bool reset(const PresentParameters& parameters);
    const PresentParameters& parameters() const;
    DeviceStatus status();
    // status() answers Lost once and then NeedsReset; nothing is drawn until the reset.
    void forceLoss();

    bool beginScene(); // False inside a scene.
    bool endScene();   // False outside one.
    bool present();    // The back buffer keeps its picture.
    void setGammaRamp(const GammaRamp& ramp);

    // Deletes the programs built from the states drawn so far, with all that the driver compiled for them. Each is
    // built again when a draw next needs it.
    void dropPrograms();
    // Says that no shaders are coming for a while, as present does after a frame that built some.
    void endShaderBurst();
    // How many programs draws have built since the device opened, those dropped since included.
    int builtProgramCount() const;

    // Each gives null for a size or format that the adapter does not support. Level count 0 is the complete chain.
    std::unique_ptr<VertexBuffer> createVertexBuffer(size_t bytes, Usage usage, Pool pool = Pool::Default);
    std::unique_ptr<IndexBuffer> createIndexBuffer(size_t bytes, Usage usage, Pool pool = Pool::Default);
    std::unique_ptr<Texture> createTexture(int width, int height, int levels, Format format, Pool pool = Pool::Managed);
    std::unique_ptr<Texture> createTargetTexture(int width, int height, Format format);
    std::unique_ptr<Texture> createCubeTexture(int edge, Format format); // One level; can be drawn into.
    std::unique_ptr<Texture> createVolumeTexture(int width, int height, int depth);
    std::unique_ptr<DepthBuffer> createDepthBuffer(int width, int height, Format format);
    // Takes the file's levels from firstLevel on, and makes those that it lacks with the box filter. A picture above
    // the adapter's limit starts at the first level that fits. Format::Unknown keeps the file's own format.
    std::unique_ptr<Texture> createTexture(const ImageFile& file, int levels, Format format, int firstLevel = 0);

    // Also sets the viewport to the whole target.
    bool setRenderTarget(const RenderTarget& target);
    RenderTarget renderTarget() const;
    bool setViewport(const Viewport& viewport); // False for a negative size.
    Viewport viewport() const;
    // Clears the viewport, or the part of the area inside it, whatever the write masks say.
    bool clear(ClearFlags flags, uint32_t color, float depth, uint32_t stencil = 0, const Rect* area = nullptr);
    Image readRenderTarget();
    Image readBackBuffer();
    Image readWindow(); // What present() would show: scaled and through the gamma ramp.

    void setRenderState(RenderState state, StateValue value);
    uint32_t renderState(RenderState state) const;
    void setStageState(int stage, StageState state, StateValue value); // Stages above 3 are ignored, here and below.
    uint32_t stageState(int stage, StageState state) const;
    void setTexture(int stage, Texture* texture);
    bool validate() const { return true; } // Every set-up of the stages draws in one pass.

    void setTransform(Transform which, const Mat4& matrix);
    const Mat4& transform(Transform which) const;
    void setWorldMatrix(int index, const Mat4& matrix); // For vertex blending; matrix 0 is the world transform.
    void setTextureTransform(int stage, const Mat4& matrix);

    void setMaterial(const Material& material);
    void setLight(int index, const Light& light);
    void enableLight(int index, bool on);

    // A vertex program reads coordinate sets 2 and 3 as the tangent and the binormal.
    void setVertexFormat(VertexFormat format, VertexProgram program = VertexProgram::None);
    void setPixelProgram(PixelProgram program);
    // Promises that every skinned vertex drawn by a program carries the weights 1, 0, 0, so that it follows its first
    // bone alone: the program then leaves the others out, which gives the same place for less work.
    void setFirstBoneOnly(bool promised);
    void setVertexConstant(int index, const Vec4& value);
    void setVertexConstants(int first, const Mat4& rows); // Four registers, one for each row.
    void setPixelConstant(int index, const Vec4& value);

    void setVertexBuffer(VertexBuffer* buffer, int stride);
    void setIndexBuffer(IndexBuffer* buffer, int baseVertex);

    // These count primitives, not vertices. False, and nothing drawn, when the range leaves its buffer.
    bool draw(Primitive type, int firstVertex, int primitiveCount);
    bool drawIndexed(Primitive type, int firstIndex, int primitiveCount);
    bool drawUser(Primitive type, int primitiveCount, std::span<const std::byte> vertices, int stride);
    bool drawIndexedUser(Primitive type, int primitiveCount, std::span<const uint16_t> indices,
                         std::span<const std::byte> vertices, int stride);

    // Waits until everything asked for so far is drawn.
    void finish();

private:
    explicit Device(std::unique_ptr<Context> opened);

    std::unique_ptr<Context> context;
};

// The open device, or null.
Device* currentDevice();

// The whole primitives that so many vertices or indices make; 0 for an unknown type.
int primitiveCount(Primitive type, int vertexCount);

// The number of OpenGL errors and failed program builds since the last call.
int takeErrorCount();

} // namespace gpu
