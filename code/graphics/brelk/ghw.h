#pragma once

// The graphics library as the game sees it: `Ghw.BeginScene()`, `Ghw.CreateMaterial(texture, code)` and so on.
// Colours are 0xAARRGGBB. Drawing and state calls need an open device. Window thread only.

#include "core/base/bytes.h"
#include "graphics/brelk/caps.h"
#include "graphics/brelk/device_state.h"
#include "graphics/brelk/font.h"
#include "graphics/brelk/image.h"
#include "graphics/brelk/material.h"
#include "graphics/brelk/result.h"
#include "graphics/brelk/screen_types.h"
#include "graphics/brelk/texture.h"
#include "platform/gpu/device.h"

namespace platform {
struct Message;
struct Window;
} // namespace platform

class GTarget;

struct GhwDisplayMode {
    int adapter = 0;
    int width = 0;
    int height = 0;
    bool depthBuffer = true; // There always is one; this only goes into the log.
    bool windowed = false;
    int bitsPerPixel = 32;
    int multisampleType = 0;
};

enum class TextureStat { BytesHeld = 1, BytesUsedThisFrame = 2 };

enum class ClearFlag : std::uint32_t { Target = 1, Depth = 2 };
using ClearFlags = Flags<ClearFlag>;
constexpr ClearFlags kClearAll{ClearFlag::Target, ClearFlag::Depth};

// Where a stage's texture coordinates come from. The digit is how many its texture matrix produces.
enum class TexCoordMode {
    Own = 1, // The set with the stage's number.
    Set0 = 2,
    Set1 = 3,
    Set2 = 4,
    Set3 = 5,
    OwnTransformed2 = 8,
    OwnTransformed3 = 9,
    CameraPosition2 = 12,
    CameraPosition3 = 13,
    CameraPositionProjected = 14,
    Reflection2 = 16,
    Reflection3 = 17,
    ReflectionProjected = 18,
};

enum class FogKind { Exponential = 0, Linear = 1 }; // Any other value is linear too.

// In the last three the vertices bring their own fog factor.
enum class GhwFogMode {
    Normal = 1,
    Thin = 2, // Reaches three times as far.
    VertexGrey = 3,
    VertexBlack = 4,
    VertexColored = 5,
};

// As the clear colour of Ghw.SelectTarget it keeps the target's picture.
constexpr std::uint32_t kKeepTargetColor = 0xABCDABCD;

struct GhwLibrary {
    using Pixels = std::span<const std::uint32_t>; // Rows packed, the top one first.
    using Vertices = std::span<const GhwScreenVertex>;

    // Adapters. These need Init, but no device.
    static GhwResult Init();
    static GhwResult Shutdown();
    static int GetAdapterCount();
    static const char* GetAdapterName(int adapter); // Null for a bad adapter.
    static GhwResult GetAdapterGuid(int adapter, GhwGuid& guid);
    static GhwCaps GetAdapterCaps(int adapter);
    static GhwResult TestDisplayFormat(int adapter, int width, int height, int bitsPerPixel);
    static void Log(std::string_view text);

    // The device. Opening, closing and DestroyAllObjects destroy every texture and material, and leave images and
    // fonts empty.
    static GhwResult OpenDevice(platform::Window* window, const GhwDisplayMode& mode);
    static GhwResult CloseDevice();
    static GhwResult ResetDevice(platform::Window* window, int width, int height);
    static GhwResult CheckDevice(); // Anything but Ok means: skip this frame.
    static void SetDeviceCallbacks(void (*release)(), void (*restore)());
    static bool HandleWindowMessage(const platform::Message& message);
    static gpu::Device* GetDevice(); // Null while closed.
    static GhwCaps GetDeviceCaps();
    static GhwResult DestroyAllObjects();
    static void SetGamma(float gamma);

    // Frames.
    static GhwResult BeginScene();
    static GhwResult EndScene();
    static GhwResult Present();
    static GhwResult SetPresentWindow(platform::Window* window);
    static GhwRect GetViewport(); // All zero without a device.
    static GhwResult Clear(const GhwRect* area, ClearFlags flags);
    // Copies rows until the area or the buffer ends. Without an area it takes the viewport's size from the top left.
    static GhwResult TakeSnapshot(const GhwRect* area, std::span<std::uint32_t> pixels);

    // Current values. They survive closing the device.
    static void SetClearColor(std::uint32_t color);
    static void SetClearDepth(float depth);
    static void SetDrawColor(std::uint32_t color);
    static void SetDrawDepth(float depth);
    static GMaterial* SetDrawMaterial(GMaterial* material); // For lines; returns the one before.
    // These two take effect with the next SetMaterial.
    static void SetTextureFactor(std::uint32_t color);
    static void SetCullMode(bool cullClockwise);
    static void SetAlphaRef(int reference); // Greater alphas pass; when negative, those up to its magnitude.
    static void SetTexCoordMode(int stage, TexCoordMode mode, const platform::Mat4* matrix = nullptr);
    static void SetFogColor(std::uint32_t color);
    static void SetFogRange(float start, float end, FogKind kind); // For the next SetFogMode.
    static void SetFogMode(GhwFogMode mode);

    // While an override is set, every material uses it in place of its own value.
    static GhwResult SetMaterialOverride(MaterialOverride slot, GTextureBase* texture);
    static GhwResult SetMaterialOverride(StencilMode mode);
    static GhwResult ClearMaterialOverride(MaterialOverride slot);

    // Textures. A name that exists gives that texture, unchanged. Holders are not counted: one release ends it.
    // Without pixels a texture starts black. Only CreateTextureFromMemory returns null.
    static GTexture* CreateTexture(std::string_view name, Pixels pixels, int width, int height, TextureFlags flags);
    static GTexture* CreateTextureFromIndexed(std::string_view name, std::span<const std::uint8_t> indices,
                                              Pixels palette, int width, int height, TextureFlags flags);
    static GTexture* CreateTextureFromFile(std::string_view fileName, TextureFlags flags);
    static GTexture* CreateTextureFromMemory(std::string_view name, ByteSpan file, TextureFlags flags);
    static GTexture* FindTexture(std::string_view name);
    static GhwResult LoadTexturePixels(GTexture* texture, Pixels pixels);
    static GhwResult GetTextureSize(const GTexture* texture, int& width, int& height);
    static GhwResult GetTexturePixels(const GTexture* texture, std::span<std::uint32_t> pixels, int level = 0);
    static GhwResult ReleaseTexture(GTexture* texture); // Refuses null and what is already gone, like ReleaseMaterial.
    static std::int64_t GetTextureMemoryStats(TextureStat stat);

    // Materials. Any texture may be null. With a block, only the flags of the code count.
    static GMaterial* CreateMaterial(GTextureBase* texture, MaterialCode code);
    static GMaterial* CreateDualMaterial(GTextureBase* first, GTextureBase* second, MaterialCode code,
                                         PairMode mode = PairMode::Multiply);
    static GMaterial* CreateMaterialFromBlock(GTextureBase* texture, const MaterialBlock& block, MaterialCode code);
    static GMaterial* CreateDualMaterialFromBlock(GTextureBase* first, GTextureBase* second, const MaterialBlock& block,
                                                  MaterialCode code);
    static GMaterial* CreateDualMaterialFromBlockEx(GTextureBase* first, GTextureBase* second,
                                                    const MaterialBlock& block, gpu::PixelProgram program,
                                                    MaterialCode code);
    static GMaterial* CreateQuadMaterialFromBlock(const StageTextures& textures, const MaterialBlock& block,
                                                  gpu::PixelProgram program, MaterialCode code);
    static GMaterial* GetStdMaterial(StdMaterial id);
    static GhwResult SetMaterial(const GMaterial* material, MaterialCode extraFlags = 0); // Null changes nothing.
    static GhwResult ReleaseMaterial(GMaterial* material);

    // Lines, in the draw colour with the draw material. The end of each becomes the current point.
    static void MoveToPt(GhwPoint point);
    static void MoveTo(int x, int y);
    static void DrawLinePt(GhwPoint from, GhwPoint to);
    static void DrawLine(int x1, int y1, int x2, int y2);
    static void LineToPt(GhwPoint point);
    static void LineTo(int x, int y);

    // Screen geometry, with the material set last. A quad has the draw colour and the draw depth.
    static GhwResult DrawPrimitives(gpu::Primitive type, Vertices vertices);
    static GhwResult DrawIndexedPrimitives(gpu::Primitive type, Vertices vertices,
                                           std::span<const std::uint16_t> indices);
    static void DrawQuad(const GhwRectF& texture, const GhwRectF& screen);

    // Images and fonts for callers that hold them by pointer; see image.h and font.h. Null is refused.
    static GImage* CreateImage();
    static GhwResult DestroyImage(GImage* image);
    static GhwResult InitImage(GImage* image, Pixels pixels, int width, int height, MaterialCode code,
                               TextureFlags flags);
    static GhwResult InitImageFrames(GImage* image, Pixels pixels, int width, int height, int frameHeight,
                                     MaterialCode code, TextureFlags flags);
    static GhwResult DrawImage(const GImage* image, const GhwRect& rect, std::uint32_t color);
    static GhwResult DrawImageFrame(const GImage* image, const GhwRect& rect, std::uint32_t color, int frame);
    static GhwResult DrawImageClipped(const GImage* image, const GhwQuad& quad, std::uint32_t color, int frame);
    static GFont* CreateFont();
    static void DestroyFont(GFont* font);
    static GhwResult LoadFont(GFont* font, ByteSpan file);
    static void ReleaseFontPages(GFont* font);
    static GhwResult DrawText(const GFont* font, float x, float y, std::uint32_t color, std::string_view text,
                              float scaleX = 1, float scaleY = 1, TextFlags flags = {});
    static GhwSize MeasureText(const GFont* font, std::string_view text);
    static GhwSize MeasureChar(const GFont* font, char character);

    // Render targets. They survive a device reset, but their pictures do not.
    static GTarget* CreateTarget(int width, int height); // With a depth buffer.
    static GTarget* CreateTargetEx(int width, int height, bool withDepth);
    static GhwResult ReleaseTarget(GTarget* target);
    static GhwResult SelectTarget(GTarget* target, std::uint32_t clearColor, float clearDepth);
    static GhwResult DeselectTarget(GTarget* target);
    static void SetTargetTexture(const GTarget* target, int stage);
    // These bracket a pass that selects several targets in turn; in between, DeselectTarget does nothing.
    static void SaveRenderTarget();
    static void RestoreRenderTarget();
};

inline constexpr GhwLibrary Ghw;
