// Buffers, textures and depth buffers. The device creates them and the caller owns them: destroying one unbinds it,
// and one that outlives its device is harmless.
#pragma once

#include "platform/gpu/image.h"
#include "platform/gpu/types.h"

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace gpu {

class Resource {
public:
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;

    // False once its device is gone, and in the Default pool after a device loss. Such a resource draws nothing.
    bool usable() const;
    unsigned glName() const { return name; }

protected:
    explicit Resource(Pool pool);
    ~Resource() = default;
    bool deviceAlive() const;

    unsigned name = 0;

private:
    Pool pool;
    uint32_t deviceSerial;
    uint32_t lossSerial;
};

// A dynamic buffer keeps a copy in memory, from which small draws are merged. A write-only one is static and keeps
// none: what is locked is staged and sent at the unlock, and a lock shows unspecified bytes, not the earlier contents.
enum class Usage { Static, Dynamic, WriteOnly };

// Discard and NoOverwrite are promises about draws in flight, and may be combined. Earlier draws are safe either way.
using LockFlags = uint32_t;
constexpr LockFlags kLockReadOnly = 0x10;
constexpr LockFlags kLockNoOverwrite = 0x1000;
constexpr LockFlags kLockDiscard = 0x2000;

class Buffer : public Resource {
public:
    // Size 0 locks from the offset to the end. Empty when the range is not inside the buffer.
    std::span<std::byte> lock(size_t offset = 0, size_t size = 0, LockFlags flags = 0);

    // The same, counted in elements.
    template <typename Element>
    std::span<Element> lockAs(size_t first = 0, size_t count = 0, LockFlags flags = 0)
    {
        const std::span<std::byte> locked = lock(first * sizeof(Element), count * sizeof(Element), flags);
        return {reinterpret_cast<Element*>(locked.data()), locked.size() / sizeof(Element)};
    }

    bool unlock(); // False when not locked.

    size_t size() const { return length; }
    // Empty for a write-only buffer.
    std::span<const std::byte> contents() const { return bytes; }
    Usage usage() const { return use; }
    void upload(); // The device does this before it draws from the buffer.

protected:
    Buffer(size_t size, Usage usage, Pool pool);
    ~Buffer();

private:
    struct Staged {
        size_t offset;
        std::vector<std::byte> bytes;
    };

    void uploadStaged();

    std::vector<std::byte> bytes;
    std::vector<Staged> staged;
    size_t length;
    Usage use;
    int locks = 0;
    size_t changedBegin = 0, changedEnd = 0;
    bool discarded = false;
    bool specified = false; // Whether OpenGL holds storage for it.
};

class VertexBuffer : public Buffer {
public:
    VertexBuffer(size_t size, Usage usage, Pool pool) : Buffer(size, usage, pool) {}
};

// 16-bit indices.
class IndexBuffer : public Buffer {
public:
    IndexBuffer(size_t size, Usage usage, Pool pool) : Buffer(size, usage, pool) {}
};

enum class TextureKind : uint8_t { Flat, Cube, Volume };

struct TextureShape {
    TextureKind kind = TextureKind::Flat;
    int width = 0, height = 0, depth = 1;
    int levels = 1;
    Format format = Format::A8R8G8B8;
};

// Cube faces are numbered +x, -x, +y, -y, +z, -z. A new texture is black.
class Texture : public Resource {
public:
    Texture(const TextureShape& shape, Pool pool);
    ~Texture();

    TextureKind kind() const { return shape.kind; }
    Format format() const { return shape.format; }
    int levelCount() const { return shape.levels; }
    int width(int level = 0) const;
    int height(int level = 0) const;

    // Replaces a whole level (all slices of a volume). False for a bad level or face, or too few pixels.
    bool write(std::span<const uint32_t> pixels, int level = 0, int face = 0);
    // Replaces a rectangle of a level of a flat texture and keeps the rest. The pixels begin at the rectangle's top
    // left, with rowLength pixels from the start of one row to the next. False for a bad level, an empty rectangle or
    // one outside the level, or too few pixels.
    bool writeArea(std::span<const uint32_t> pixels, int rowLength, Rect area, int level = 0);
    // A level of a flat or cube texture, also one that was drawn into; empty for a bad level or face.
    Image read(int level = 0, int face = 0) const;
    // Fills the lower levels with the box filter from the pixels that level 0 was written with.
    void filterMipLevels(std::span<const uint32_t> top);

private:
    bool hasSurface(int level, int face) const;

    TextureShape shape;
};

// Depth with an 8-bit stencil, whatever the format asked for.
class DepthBuffer : public Resource {
public:
    DepthBuffer(int width, int height);
    ~DepthBuffer();
};

// Where the device draws: level 0 of a texture or cube face, or, without a texture, the back buffer with its own depth.
struct RenderTarget {
    Texture* texture = nullptr;
    int face = 0;
    DepthBuffer* depth = nullptr;
    friend bool operator==(const RenderTarget&, const RenderTarget&) = default;
};

} // namespace gpu
