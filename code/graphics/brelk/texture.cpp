/*
 * Creates textures from pixels, palette indices or image files, and keeps account of the memory
 * they take. Pixel data passes through LoadPixels, which shrinks it if the texture was made
 * smaller than its source, and then Upload, which also fills the lower mip levels. Decoded files
 * go through createFromFile and Adopt instead. The byte totals and the size limit are shared by
 * all textures, and SetBytesHeld and MarkUsed keep the totals up to date.
 */
#include "graphics/brelk/texture.h"

#include "core/base/format.h"
#include "graphics/brelk/device.h"
#include "graphics/brelk/log.h"
#include "platform/files.h"

#include <algorithm>

namespace {

constexpr int kUsualMipLevels = 4;
constexpr int kWholeMipChain = 0;
constexpr int kBytesPerTexel = 4;

struct TextureSystem {
    std::int64_t bytesHeld = 0;
    std::int64_t bytesUsedThisFrame = 0;
    GhwSize maxSize{gpu::kAdapterCaps.maxTextureWidth, gpu::kAdapterCaps.maxTextureHeight};
};

constinit TextureSystem textures;

int limitMipLevels(int levels, TextureFlags flags)
{
    if (flags.has(TextureFlag::NoMipmaps))
        return 1;
    return flags.has(TextureFlag::ThreeMipmaps) ? std::min(levels, 3) : levels;
}

// A side of 1 or 2 gives kWholeMipChain.
int mipLevelsFor(GhwSize size, TextureFlags flags)
{
    int levels = 0;
    // A shorter side of 16 counts 16, 8 and 4 and gives 3 levels; from 32 upwards the result is 4.
    for (int side = std::min(size.width, size.height); side > 2 && levels < kUsualMipLevels; side /= 2)
        ++levels;
    return limitMipLevels(levels, flags);
}

GhwSize halved(GhwSize size, int times)
{
    // Halving 256 x 2 twice gives 64 x 1, since no side may reach 0.
    return {std::max(size.width >> times, 1), std::max(size.height >> times, 1)};
}

int halvingsAskedFor(TextureFlags flags)
{
    return flags.has(TextureFlag::QuarterSize) ? 2 : flags.has(TextureFlag::HalfSize) ? 1 : 0;
}

int halvingsToFit(GhwSize size, TextureFlags flags)
{
    int times = halvingsAskedFor(flags);
    // Both sides are halved equally often, which keeps the proportions: with a limit of 1024 x
    // 1024, a 2048 x 512 picture becomes 1024 x 256. The count starts from what the flags ask for,
    // so the limit can only add to it.
    while (size.width >> times > textures.maxSize.width || size.height >> times > textures.maxSize.height)
        ++times;
    return times;
}

gpu::Format storageFormat(TextureFlags flags)
{
    if (!brelk_Device.card.sixteenBitTextures)
        return gpu::Format::A8R8G8B8;
    // NeedsAlpha outranks NeedsFullColor when both are set.
    if (flags.has(TextureFlag::NeedsAlpha))
        return gpu::Format::A4R4G4B4;
    return flags.has(TextureFlag::NeedsFullColor) ? gpu::Format::A8R8G8B8 : gpu::Format::R5G6B5;
}

std::size_t area(GhwSize size)
{
    return std::size_t(size.width) * std::size_t(size.height);
}

// Each texel is the mean of a 2 x 2 block, channel by channel and rounded down. A side of 1 stays 1.
gpu::Image HalveBox(const gpu::Image& image)
{
    constexpr int kChannels = 4;
    constexpr int kBitsPerChannel = 8;
    constexpr std::uint32_t kChannelMask = 0xFF;
    gpu::Image half(std::max(image.width / 2, 1), std::max(image.height / 2, 1));
    for (int y = 0; y < half.height; ++y) {
        // In a side of 1 both indexes are 0, so the same texels are counted twice and the divisor
        // can stay 4. Of an odd side the last texel is dropped: 5 becomes 2, made from texels 0 to
        // 3.
        const int rows[] = {2 * y, std::min(2 * y + 1, image.height - 1)};
        for (int x = 0; x < half.width; ++x) {
            const int columns[] = {2 * x, std::min(2 * x + 1, image.width - 1)};
            std::uint32_t mean = 0;
            for (int channel = 0; channel < kChannels; ++channel) {
                const int shift = channel * kBitsPerChannel;
                std::uint32_t sum = 0;
                for (const int row : rows) {
                    for (const int column : columns)
                        sum += image.pixels[std::size_t(row) * image.width + column] >> shift & kChannelMask;
                }
                // Channel values 10, 20, 30 and 41 add up to 101 and give 25.
                mean |= sum / 4 << shift;
            }
            half.at(x, y) = mean;
        }
    }
    return half;
}

gpu::Image ReducePixels(std::span<const std::uint32_t> pixels, GhwSize from, GhwSize to)
{
    gpu::Image image(from.width, from.height);
    // Reads the full source area, so the span must hold at least that many pixels; LoadPixels
    // checks this first.
    std::copy_n(pixels.begin(), image.pixels.size(), image.pixels.begin());
    // The target size comes from halving the same source, so repeated halving lands on it exactly.
    while (image.width > to.width || image.height > to.height)
        image = HalveBox(image);
    return image;
}

std::unique_ptr<gpu::Texture> createFromFile(const gpu::ImageFile& file, TextureFlags flags, int halvings)
{
    gpu::Device* device = brelk_Device.device.get();
    if (!device)
        return nullptr;
    // Without KeepFileFormat the halvings are ignored, and the texture gets at most four levels.
    if (!flags.has(TextureFlag::KeepFileFormat))
        return device->createTexture(file, limitMipLevels(kUsualMipLevels, flags), gpu::Format::A8R8G8B8);
    const bool unpack = !brelk_Device.SupportsDxt3() && !flags.has(TextureFlag::SystemMemory);
    return device->createTexture(file, kWholeMipChain, unpack ? storageFormat(flags) : gpu::Format::Unknown, halvings);
}

// Only a texture that keeps its file's mip chain is reduced, by leaving out levels; a tiny one stays whole.
int levelsToSkip(const gpu::Image& top, TextureFlags flags)
{
    if (flags.has(TextureFlag::SystemMemory))
        return 0;
    const int halvings = halvingsToFit({top.width, top.height}, flags);
    // A 256 x 256 picture has 9 levels, so with one halving the first is skipped. A 2 x 2 picture
    // has 2, which is not more than 1 + 1, and keeps both.
    return gpu::fullMipCount(top.width, top.height) > halvings + 1 ? halvings : 0;
}

} // namespace

GTextureBase::~GTextureBase()
{
    // Takes this texture's share out of the common total.
    SetBytesHeld(0);
    GMaterial::ForgetTexture(*this);
}

void GTextureBase::SetBytesHeld(std::int64_t count)
{
    // Only the difference is added: going from 1000 bytes to 400 lowers the total by 600.
    textures.bytesHeld += count - bytes;
    bytes = count;
}

void GTextureBase::MarkUsed(std::uint32_t frame)
{
    // A texture used several times, or in several stages, counts once a frame.
    if (lastFrameUsed != frame)
        textures.bytesUsedThisFrame += bytes;
    lastFrameUsed = frame;
}

void GTextureBase::Attach(int stage)
{
    if (stage < 0 || stage >= gpu::kTextureStages || !brelk_Device.device)
        return;
    MarkUsed(brelk_Device.frame);
    brelk_Device.device->setTexture(stage, texture.get());
    // The texture is set on the device at once, but filtering and clamping are only noted as
    // wanted. They wait for ApplyState, which Bind calls straight away and a caller of Attach can
    // put off until more stages are set up.
    brelk_State.wanted.stages[stage] = {
        .filtered = !sampling.has(TextureFlag::PointFilter),
        .clamped = sampling.has(TextureFlag::Clamp),
    };
}

void GTextureBase::Bind(int stage)
{
    Attach(stage);
    brelk_Device.ApplyState();
}

std::int64_t GTextureBase::BytesHeld()
{
    return textures.bytesHeld;
}

std::int64_t GTextureBase::BytesUsedThisFrame()
{
    return textures.bytesUsedThisFrame;
}

void GTextureBase::ResetFrameStats()
{
    textures.bytesUsedThisFrame = 0;
}

void GTexture::SetSize(GhwSize topLevel)
{
    size = topLevel;
    // An estimate from the top level at 4 bytes a texel, whatever the format and the mip levels:
    // 256 x 256 counts as 262144.
    SetBytesHeld(std::int64_t(area(size)) * kBytesPerTexel);
}

void GTexture::Create(int levels, gpu::Format format)
{
    if (brelk_Device.device)
        texture = brelk_Device.device->createTexture(size.width, size.height, levels, format);
}

void GTexture::Adopt(std::unique_ptr<gpu::Texture> created)
{
    texture = std::move(created);
    // The source size is taken from the finished texture, so later LoadPixels calls expect pixels
    // of that size and do not shrink them. A null texture gives 0 x 0 and counts no bytes.
    sourceSize = texture ? GhwSize{texture->width(), texture->height()} : GhwSize{};
    SetSize(sourceSize);
}

bool GTexture::Upload(std::span<const std::uint32_t> pixels)
{
    if (!texture || !texture->write(pixels))
        return false;
    if (texture->levelCount() > 1)
        texture->filterMipLevels(pixels);
    return true;
}

void GTexture::InitFromPixels(int width, int height, std::span<const std::uint32_t> pixels, TextureFlags flags)
{
    if (width <= 0 || height <= 0)
        return;
    sourceSize = {width, height};
    // Must come before Create, which uses the reduced size, as does the mip level count.
    SetSize(halved(sourceSize, halvingsToFit(sourceSize, flags)));
    Create(mipLevelsFor(size, flags), storageFormat(flags));
    LoadPixels(pixels);
}

void GTexture::InitFromIndexed(int width, int height, std::span<const std::uint8_t> indices,
                               std::span<const std::uint32_t> palette, TextureFlags flags)
{
    if (width <= 0 || height <= 0)
        return;
    sourceSize = {width, height};
    // Indexed pictures keep their full size, whatever the flags and the limit say.
    SetSize(sourceSize);
    Create(mipLevelsFor(size, flags), gpu::Format::A8R8G8B8);
    if (!texture)
        return;

    std::array<std::uint32_t, 256> colors;
    // Indices beyond the palette become greys with an equal alpha: 0x80 gives 0x80808080.
    for (std::uint32_t index = 0; index < colors.size(); ++index)
        colors[index] = index < palette.size() ? palette[index] : index * 0x01010101;
    Upload(gpu::expandPalette(width, height, indices, colors).pixels);
}

void GTexture::InitFromFile(std::string_view fileName, TextureFlags flags)
{
    const std::optional<Bytes> bytes = platform::readFile(fileName);
    // A file that cannot be read or decoded leaves the texture as it was.
    if (const std::optional<gpu::ImageFile> file = bytes ? gpu::decodeImageFile(*bytes) : std::nullopt)
        Adopt(createFromFile(*file, flags, 0));
}

void GTexture::InitFromMemory(ByteSpan bytes, TextureFlags flags)
{
    if (const std::optional<gpu::ImageFile> file = gpu::decodeImageFile(bytes))
        Adopt(createFromFile(*file, flags, levelsToSkip(file->levels.front(), flags)));
    else
        brelk_Log(str_Format("GTexture::InitFromMemory failed during D3DX call (%08x) line %ld\n", GhwResult::Failed,
                             __LINE__));
}

bool GTexture::LoadPixels(std::span<const std::uint32_t> pixels)
{
    // A span too short for the source size is not reduced but handed to Upload as it is.
    if (texture && size != sourceSize && pixels.size() >= area(sourceSize))
        return Upload(ReducePixels(pixels, sourceSize, size).pixels);
    return Upload(pixels);
}

bool GTexture::LoadPixelsArea(std::span<const std::uint32_t> pixels, int rowLength, const GhwRect& area)
{
    // In a reduced texture the caller's coordinates would not fit, and with several levels the
    // lower ones would keep the old picture.
    if (!texture || size != sourceSize || texture->levelCount() > 1)
        return false;
    return texture->writeArea(pixels, rowLength, {area.x1, area.y1, area.x2, area.y2});
}

bool GTexture::CopyPixels(std::span<std::uint32_t> pixels, int level) const
{
    if (!texture)
        return false;
    const gpu::Image image = texture->read(level);
    // A buffer that is too small is left untouched instead of being partly filled.
    if (image.pixels.empty() || pixels.size() < image.pixels.size())
        return false;
    std::copy(image.pixels.begin(), image.pixels.end(), pixels.begin());
    return true;
}

GTexture* GTexture::FindByName(std::string_view name)
{
    return Find<GTexture>([name](const GTexture& texture) { return texture.key == name; });
}

void GTexture::DestroyAll()
{
    // Uses delete, so every live texture must have come from new, and pointers to them are invalid
    // afterwards.
    ForEach<GTexture>([](GTexture& texture) { delete &texture; });
}

void GTexture::SetMaxSize(int width, int height)
{
    // Applies to textures set up from now on; existing ones keep their size.
    textures.maxSize = {width, height};
}

GhwSize GTexture::MaxSize()
{
    return textures.maxSize;
}
