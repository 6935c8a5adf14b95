/*
 * Creates, fills, reads back and deletes the OpenGL objects behind buffers, textures and depth
 * buffers, working through the global activeContext. Buffer writes land in memory first and reach
 * OpenGL at an unlock or an upload, while texture writes go straight to OpenGL once the queued
 * draws are flushed. Destructors follow one order: check that the device still lives, let the
 * context forget the resource, then delete its name. Constructors need an active context, since
 * they read its serials at once.
 */
#include "platform/gpu/context.h"

#include <algorithm>

namespace gpu {
namespace {

constexpr int kCubeFaces = 6;
constexpr uint32_t kOpaque = 0xFF000000;

// Flat and volume textures count as one face, so hasSurface accepts only face 0 for them.
int faceCount(TextureKind kind)
{
    return kind == TextureKind::Cube ? kCubeFaces : 1;
}

// A new surface starts transparent black. It is cleared a band of rows at a time, so that a large texture does not
// also need a whole picture of black beside it while it is made.
constexpr size_t kBlackBandTexels = 64 * 1024;

// Passing null only allocates the level; the bands then define its texels. With 65536 black texels
// and a width of 1024, a band is 64 rows, so 1024 rows take 16 uploads. The last band is cut to
// the rows left. The span must hold at least one full row.
void makeBlackSurface(GLenum target, int level, int width, int height, std::span<const uint32_t> black)
{
    glTexImage2D(target, level, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    const int bandRows = std::max(int(black.size() / size_t(width)), 1);
    for (int top = 0; top < height; top += bandRows) {
        glTexSubImage2D(target, level, 0, top, width, std::min(bandRows, height - top), GL_BGRA, GL_UNSIGNED_BYTE,
                        black.data());
    }
}

// Queued draws go out first, or they would sample the pixels about to be written. The texture is
// bound on the scratch unit, which leaves the bindings of other units alone.
void bindForTransfer(const Texture& texture)
{
    activeContext->flushBatch();
    glActiveTexture(kScratchUnit);
    glBindTexture(glTarget(texture.kind()), texture.glName());
}

} // namespace

GLenum glTarget(TextureKind kind)
{
    return kind == TextureKind::Cube     ? GL_TEXTURE_CUBE_MAP
           : kind == TextureKind::Volume ? GL_TEXTURE_3D
                                         : GL_TEXTURE_2D;
}

// OpenGL numbers the cube faces consecutively in the order +x, -x, +y, -y, +z, -z, so face 3 gives
// the -y target.
GLenum glSurfaceTarget(TextureKind kind, int face)
{
    return kind == TextureKind::Cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + GLenum(face) : glTarget(kind);
}

// Runs before the OpenGL name is deleted, while the context may still point at the resource.
// Losing either the texture or the depth buffer of the current target sends drawing back to the
// back buffer.
void Context::forget(const Resource& resource)
{
    willChange(kStaleProgram | kStaleTextures);
    for (Stage& stage : state.stages) {
        if (stage.texture == &resource)
            stage.texture = nullptr;
    }
    if (state.vertexBuffer == &resource)
        state.vertexBuffer = nullptr;
    if (state.indexBuffer == &resource)
        state.indexBuffer = nullptr;
    if (state.target.texture == &resource || state.target.depth == &resource) {
        state.target = {};
        bindTarget();
    }
    // OpenGL hands the name out again, so it must not look bound.
    boundTextures = {};
    boundVertices = {};
    boundIndices = 0;
}

Resource::Resource(Pool memory)
    : pool(memory), deviceSerial(activeContext->serial), lossSerial(activeContext->lossCount)
{
}

// Comparing serials as well as testing the pointer keeps a resource of an earlier device from
// taking a later device for its own.
bool Resource::deviceAlive() const
{
    return activeContext && activeContext->serial == deviceSerial;
}

// A loss only matters in the Default pool. If the count was 2 at creation and is 3 now, a Default
// resource is unusable and one from another pool still works.
bool Resource::usable() const
{
    return deviceAlive() && (pool != Pool::Default || activeContext->lossCount == lossSerial);
}

Buffer::Buffer(size_t size, Usage usage, Pool memory)
    : Resource(memory), bytes(usage == Usage::WriteOnly ? 0 : size), length(size), use(usage)
{
    glGenBuffers(1, &name);
    // The whole zero-filled copy counts as changed, so the first upload defines every byte even if
    // the caller wrote only some.
    changedEnd = usage == Usage::WriteOnly ? 0 : size;
    discarded = true;
    // The storage is made at once, so that a write-only buffer has its size before anything is staged.
    if (usage == Usage::WriteOnly && deviceAlive()) {
        glBindBuffer(GL_COPY_WRITE_BUFFER, name);
        glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(size), nullptr, GL_STATIC_DRAW);
        specified = true;
        discarded = false;
    }
}

Buffer::~Buffer()
{
    // Without its device the name means nothing, and deleting it could hit an object of another
    // device that has the same number.
    if (!deviceAlive())
        return;
    activeContext->forget(*this);
    glDeleteBuffers(1, &name);
}

std::span<std::byte> Buffer::lock(size_t offset, size_t size, LockFlags flags)
{
    // The offset is tested first, so the subtraction cannot wrap, as offset + size could. With a
    // length of 100 and an offset of 40, size 60 fits and 61 is refused. A refused lock is not
    // counted and must not be matched by an unlock.
    if (offset >= length || size > length - offset)
        return {};
    if (size == 0)
        size = length - offset;
    ++locks;
    // Several locks may be open at once. When the list grows, the inner vectors are moved and keep
    // their storage, so spans handed out earlier stay valid.
    if (use == Usage::WriteOnly)
        return staged.emplace_back(Staged{offset, std::vector<std::byte>(size)}).bytes;
    if (!(flags & kLockReadOnly)) {
        // Discard counts only for a dynamic buffer and only without NoOverwrite, which promises to
        // leave the data in use alone.
        const bool discard = use == Usage::Dynamic && flags & kLockDiscard && !(flags & kLockNoOverwrite);
        // Changes are kept as one interval, and equal ends mean none. Writing 0 to 16 and then 64
        // to 80 marks 0 to 80; a discard drops the earlier range and starts again with its own.
        const bool first = discard || changedBegin == changedEnd;
        changedBegin = first ? offset : std::min(changedBegin, offset);
        changedEnd = first ? offset + size : std::max(changedEnd, offset + size);
        discarded |= discard;
    }
    return std::span(bytes).subspan(offset, size);
}

bool Buffer::unlock()
{
    // Locks nest, and only the last unlock transfers anything.
    if (locks == 0)
        return false;
    // Scattered changes to a static buffer go one by one. A dynamic one waits: its draws may all be merged from memory.
    if (--locks == 0 && use == Usage::WriteOnly)
        uploadStaged();
    else if (locks == 0 && use == Usage::Static && deviceAlive())
        upload();
    return true;
}

void Buffer::uploadStaged()
{
    if (deviceAlive()) {
        glBindBuffer(GL_COPY_WRITE_BUFFER, name);
        // Ranges go out in the order they were locked, so where two overlap the later lock wins.
        // The list is emptied even without a device.
        for (const Staged& range : staged) {
            glBufferSubData(GL_COPY_WRITE_BUFFER, GLintptr(range.offset), GLsizeiptr(range.bytes.size()),
                            range.bytes.data());
        }
    }
    staged.clear();
}

void Buffer::upload()
{
    if (changedBegin == changedEnd)
        return;
    glBindBuffer(GL_COPY_WRITE_BUFFER, name);
    // Fresh storage lets draws in flight keep the old one, so the write need not wait for them.
    // Only the changed range of the new storage is then defined.
    if (!specified || (discarded && activeContext->replacesDiscardedStorage)) {
        glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(bytes.size()), nullptr,
                     use == Usage::Dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW);
        specified = true;
    }
    glBufferSubData(GL_COPY_WRITE_BUFFER, GLintptr(changedBegin), GLsizeiptr(changedEnd - changedBegin),
                    &bytes[changedBegin]);
    discarded = false;
    // While a lock is open the caller can still write through its span, so the range is kept and
    // sent again by the next upload.
    if (locks == 0)
        changedBegin = changedEnd = 0;
}

Texture::Texture(const TextureShape& wanted, Pool memory) : Resource(memory), shape(wanted)
{
    glGenTextures(1, &name);
    bindForTransfer(*this);
    const GLenum target = glTarget(shape.kind);
    // The default maximum level is far higher than the levels made here, and a mipmapped filter
    // would then treat the texture as incomplete.
    glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, shape.levels - 1);
    // Storage is RGBA8 for every format, so the swizzle makes shaders see an alpha of one where
    // the format has none.
    if (!hasAlpha(shape.format))
        glTexParameteri(target, GL_TEXTURE_SWIZZLE_A, GL_ONE);

    if (shape.kind == TextureKind::Volume) {
        const std::vector<uint32_t> black(size_t(shape.width) * size_t(shape.height) * size_t(shape.depth));
        glTexImage3D(target, 0, GL_RGBA8, shape.width, shape.height, shape.depth, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                     black.data());
        return;
    }
    // One buffer serves every face and level, since no level is larger than level 0. The outer
    // maximum guarantees a whole row: a width of 100000 gets 100000 texels, not 65536.
    const std::vector<uint32_t> black(
        std::max(std::min(size_t(shape.width) * size_t(shape.height), kBlackBandTexels), size_t(shape.width)));
    for (int face = 0; face < faceCount(shape.kind); ++face) {
        for (int level = 0; level < shape.levels; ++level)
            makeBlackSurface(glSurfaceTarget(shape.kind, face), level, width(level), height(level), black);
    }
}

Texture::~Texture()
{
    if (!deviceAlive())
        return;
    activeContext->forget(*this);
    glDeleteTextures(1, &name);
}

// Each level halves the size but stops at one: 256 by 4 at level 4 is 16 by 1.
int Texture::width(int level) const
{
    return std::max(shape.width >> level, 1);
}

int Texture::height(int level) const
{
    return std::max(shape.height >> level, 1);
}

bool Texture::hasSurface(int level, int face) const
{
    return deviceAlive() && level >= 0 && level < shape.levels && face >= 0 && face < faceCount(shape.kind);
}

bool Texture::write(std::span<const uint32_t> pixels, int level, int face)
{
    // hasSurface comes first, so a negative level never reaches the shifts in width and height. A
    // volume of 32 by 32 by 8 needs 8192 pixels.
    if (!hasSurface(level, face) || pixels.size() < size_t(width(level)) * size_t(height(level)) * size_t(shape.depth))
        return false;
    bindForTransfer(*this);
    if (shape.kind == TextureKind::Volume) {
        glTexSubImage3D(GL_TEXTURE_3D, 0, 0, 0, 0, shape.width, shape.height, shape.depth, GL_BGRA, GL_UNSIGNED_BYTE,
                        pixels.data());
    } else {
        glTexSubImage2D(glSurfaceTarget(shape.kind, face), level, 0, 0, width(level), height(level), GL_BGRA,
                        GL_UNSIGNED_BYTE, pixels.data());
    }
    return true;
}

bool Texture::writeArea(std::span<const uint32_t> pixels, int rowLength, Rect area, int level)
{
    // The last row needs only its own columns, not a full stride: 10 columns and 5 rows with a row
    // length of 100 need 410 pixels.
    const int columns = area.right - area.left, rows = area.bottom - area.top;
    if (shape.kind != TextureKind::Flat || !hasSurface(level, 0) || columns <= 0 || rows <= 0 || area.left < 0 ||
        area.top < 0 || area.right > width(level) || area.bottom > height(level) || rowLength < columns ||
        pixels.size() < size_t(rowLength) * size_t(rows - 1) + size_t(columns))
        return false;
    bindForTransfer(*this);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glTexSubImage2D(GL_TEXTURE_2D, level, area.left, area.top, columns, rows, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    // The row length is global unpack state and would skew every later upload if it stayed set.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    return true;
}

Image Texture::read(int level, int face) const
{
    if (!hasSurface(level, face) || shape.kind == TextureKind::Volume)
        return {};
    Image image(width(level), height(level));
    bindForTransfer(*this);
    glGetTexImage(glSurfaceTarget(shape.kind, face), level, GL_BGRA, GL_UNSIGNED_BYTE, image.pixels.data());
    // The swizzle affects sampling only, not reading back, so the missing alpha is filled in here.
    if (!hasAlpha(shape.format)) {
        for (uint32_t& pixel : image.pixels)
            pixel |= kOpaque;
    }
    return image;
}

void Texture::filterMipLevels(std::span<const uint32_t> top)
{
    if (shape.levels == 1 || shape.kind == TextureKind::Volume || !deviceAlive())
        return;
    // The pixels as level 0 holds them, which spares reading it back: that would wait for all drawing queued before.
    Image image(shape.width, shape.height);
    if (top.size() < image.pixels.size())
        return;
    std::copy_n(top.begin(), image.pixels.size(), image.pixels.begin());
    // Alpha is made opaque before filtering, so the lower levels carry the same alpha that
    // sampling gives level 0.
    if (!hasAlpha(shape.format)) {
        for (uint32_t& pixel : image.pixels)
            pixel |= kOpaque;
    }
    // Each level is filtered from the one above it, not from level 0.
    for (int level = 1; level < shape.levels; ++level) {
        image = halve(image);
        write(image.pixels, level);
    }
}

// Living in the Default pool makes it unusable after a device loss. The storage has a single
// sample, to match the textures it is attached beside.
DepthBuffer::DepthBuffer(int width, int height) : Resource(Pool::Default)
{
    glGenRenderbuffers(1, &name);
    glBindRenderbuffer(GL_RENDERBUFFER, name);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
}

DepthBuffer::~DepthBuffer()
{
    if (!deviceAlive())
        return;
    activeContext->forget(*this);
    glDeleteRenderbuffers(1, &name);
}

} // namespace gpu
