#pragma once

// Named textures. The list of live textures is also their cache.

#include "core/base/bytes.h"
#include "core/base/fixed_text.h"
#include "graphics/brelk/object_registry.h"
#include "graphics/brelk/screen_types.h"
#include "graphics/brelk/texture_flags.h"
#include "platform/gpu/resources.h"

// What flat, cube and volume textures share: they can be bound to a stage, be part of a material, and count as texture
// memory.
class GTextureBase : public GObject {
public:
    // Null when it could not be created.
    gpu::Texture* deviceTexture() const { return texture.get(); }
    TextureFlags flags() const { return sampling; }
    void SetFlags(TextureFlags flags) { sampling = flags; }

    // Binds it with the filter and addressing of its flags, at once. A stage outside 0 to 3 does nothing.
    void Bind(int stage);
    // The same, but the filter and addressing wait for the next GhwDevice::ApplyState.
    void Attach(int stage);
    void MarkUsed(std::uint32_t frame);

    static std::int64_t BytesHeld();
    static std::int64_t BytesUsedThisFrame();
    static void ResetFrameStats();

protected:
    using GObject::GObject;
    ~GTextureBase();

    void SetBytesHeld(std::int64_t count);

    std::unique_ptr<gpu::Texture> texture;

private:
    TextureFlags sampling;
    std::int64_t bytes = 0;
    std::optional<std::uint32_t> lastFrameUsed;
};

// Made and released through Ghw.
class GTexture final : public GTextureBase {
public:
    static constexpr GObjectType kType = GObjectType::Texture;
    using Name = FixedText<64>;

    explicit GTexture(std::string_view name) : GTextureBase(kType), key(name) {}

    void InitFromPixels(int width, int height, std::span<const std::uint32_t> pixels, TextureFlags flags);
    // Without a palette each index is its own grey level and alpha.
    void InitFromIndexed(int width, int height, std::span<const std::uint8_t> indices,
                         std::span<const std::uint32_t> palette, TextureFlags flags);
    void InitFromFile(std::string_view fileName, TextureFlags flags);
    void InitFromMemory(ByteSpan file, TextureFlags flags);

    // Takes pixels of the texture's present size or, for one that was reduced, of the size it was made from.
    bool LoadPixels(std::span<const std::uint32_t> pixels);
    // Writes a part of the top level straight from a larger picture, whose rows are rowLength pixels apart, and keeps
    // the rest. Refused by a texture that was reduced or has smaller levels: those are made from whole pictures.
    bool LoadPixelsArea(std::span<const std::uint32_t> pixels, int rowLength, const GhwRect& area);
    bool CopyPixels(std::span<std::uint32_t> pixels, int level) const;

    // Of the top level, after any reduction.
    GhwSize GetSize() const { return size; }
    int width() const { return size.width; }
    int height() const { return size.height; }
    // Of the picture it was made from, before any reduction.
    GhwSize GetSourceSize() const { return sourceSize; }
    std::string_view name() const { return key; }

    static GTexture* FindByName(std::string_view name); // Case matters.
    static bool IsValid(const GTexture* pointer) { return IsLive(pointer); }
    static void DestroyAll();
    static void SetMaxSize(int width, int height);
    static GhwSize MaxSize();

private:
    void SetSize(GhwSize topLevel);
    void Create(int levels, gpu::Format format);
    void Adopt(std::unique_ptr<gpu::Texture> created);
    bool Upload(std::span<const std::uint32_t> pixels);

    Name key;
    GhwSize size;
    GhwSize sourceSize;
};
