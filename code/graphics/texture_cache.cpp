/*
 * Each loader builds a key from name, purpose and mip count and asks the graphics library for a
 * texture under it; only when there is none does it read a file, convert the pixels and create the
 * texture under that key. The library's lookup is the whole cache, as nothing is remembered here.
 * Pictures travel between the helpers as ImageData, and one without pixels passes through the
 * conversions unharmed until create turns it into null. Where a DDS file is found, most loaders
 * hand its bytes to the library without converting them.
 */
#include "graphics/texture_cache.h"

#include "core/base/format.h"
#include "core/base/maths.h"
#include "core/base/strings.h"
#include "core/files/file.h"
#include "graphics/brelk/ghw.h"
#include "graphics/image_file.h"

#include <algorithm>

namespace {

// The library takes no notice of this mark.
constexpr TextureFlags kNormalMap{0x1000000u};
constexpr std::uint32_t kOpaque = 0xFF000000;
constexpr std::uint32_t kColorBits = 0x00FFFFFF;

char mipLetter(int mips)
{
    // A count of 0 gives '1' and 8 gives '9', which keeps the count to one character of the key.
    // Different counts for one picture therefore make separate textures.
    return char('1' + mips);
}

bool hasExtension(std::string_view name, std::string_view upperCaseExtension)
{
    // Finds the extension anywhere in the name, in any case, so a suffix after it does no harm.
    // The extension passed in must be in capitals, as only the name is converted.
    return str_Upper(name).find(upperCaseExtension) != std::string::npos;
}

bool isTga(std::string_view name)
{
    return hasExtension(name, ".TGA");
}

std::string siblingFile(std::string_view name, std::string_view extension)
{
    return std::string(name.substr(0, name.rfind('.'))).append(extension);
}

bool looseFilesComeFirst()
{
    // The setting is read by writing it: the call returns the former value, which the next line
    // puts back.
    const bool looseFirst = file_SetLooseFirst(false);
    file_SetLooseFirst(looseFirst);
    return looseFirst;
}

// The DDS file that stands in for a picture. An artist's loose picture wins over it.
std::optional<std::string> findDds(std::string_view name)
{
    // The comparison below lets a name that is itself the DDS through, since a loose file cannot
    // override itself.
    std::string dds = siblingFile(name, ".dds");
    const bool overridden = looseFilesComeFirst() && file_LooseExists(name) && !str_EqualNoCase(name, dds);
    return !overridden && file_Exists(dds) ? std::optional(dds) : std::nullopt;
}

// The helpers below pass on a picture without pixels, and so one failure ends a whole chain of them.

// The data names the pictures that it wants, so one that is not there has been lost.
ImageData readSource(std::string_view name)
{
    ImageData image;
    ImageResult result = ImageResult::Ok;
    if (isTga(name))
        result = image_LoadTGA(image, str_Upper(name));
    else if (hasExtension(name, ".PCX"))
        result = image_LoadPCX(image, str_Upper(name));
    // A name that is neither TGA nor PCX keeps the result Ok, and so comes back without pixels and
    // without a report.
    if (result == ImageResult::Missing)
        file_ReportDamaged(name, "this picture is missing");
    return image;
}

TextureFlags sourceFlags(std::string_view name, TextureFlags flags)
{
    return isTga(name) ? flags | TextureFlag::NeedsAlpha : flags;
}

std::uint32_t opaqueGrey(std::uint32_t level)
{
    // The multiplication copies the level into red, green and blue, so 0x80 gives 0xFF808080. A
    // level above 255 would spill into the next channel.
    return kOpaque | level * 0x010101;
}

ImageData readGreyPcx(std::string_view name)
{
    ImageData8 indexed;
    ImageData grey;
    if (hasExtension(name, ".PCX") && image_LoadPCX8(indexed, str_Upper(name)) == ImageResult::Ok) {
        image_Alloc(grey, indexed.width, indexed.height);
        std::ranges::transform(indexed.pixels, grey.pixels.begin(), [&](std::uint8_t index) {
            const std::uint32_t color = indexed.palette[index];
            // Multiplying by 85 and shifting by 8 nearly divides the sum by three: white is 765 *
            // 85 >> 8 = 254, so the level never exceeds a byte.
            return opaqueGrey(((color >> 16 & 0xFF) + (color >> 8 & 0xFF) + (color & 0xFF)) * 85 >> 8);
        });
    }
    return grey;
}

ImageData converted(ImageData image, std::uint32_t (*convert)(std::uint32_t))
{
    std::ranges::transform(image.pixels, image.pixels.begin(), convert);
    return image;
}

std::uint32_t doubleColor(std::uint32_t pixel)
{
    // Clamping keeps a bright channel from carrying into its neighbour: 0x30 becomes 0x60, but
    // 0x90 becomes 0xFF rather than 0x120.
    const auto channel = [pixel](int shift) { return std::min((pixel >> shift & 0xFF) * 2, 0xFFu) << shift; };
    return (pixel & kOpaque) | channel(16) | channel(8) | channel(0);
}

std::uint32_t blueToAlpha(std::uint32_t pixel)
{
    // The shift pushes the other channels out at the top, which leaves blue alone in the alpha
    // byte.
    return pixel << 24 | kColorBits;
}

std::uint32_t invertedBlueToAlpha(std::uint32_t pixel)
{
    return blueToAlpha(~pixel);
}

std::uint32_t alphaToGrey(std::uint32_t pixel)
{
    return opaqueGrey(pixel >> 24);
}

std::uint32_t swapAlphaAndBlue(std::uint32_t pixel)
{
    // Puts the old alpha where normalMapOf looks for height, and the old blue in alpha, which
    // normalMapOf carries over: 0x80000020 becomes 0x20808080.
    return pixel << 24 | (alphaToGrey(pixel) & kColorBits);
}

ImageData withAlphaFrom(ImageData image, const ImageData& grey)
{
    // A grey picture of another size, or one that failed to load, leaves the colour picture with
    // its own alpha.
    if (grey.width == image.width && grey.height == image.height) {
        std::ranges::transform(
            image.pixels, grey.pixels, image.pixels.begin(),
            [](std::uint32_t color, std::uint32_t level) { return level << 24 | (color & kColorBits); });
    }
    return image;
}

// The height is the blue channel, and wraps round the edges.
ImageData normalMapOf(const ImageData& heights, float scale)
{
    const auto pixelAt = [&](int x, int y) {
        // Adding the size before taking the remainder keeps it from going negative: x = -1 in a
        // picture 64 wide reads column 63.
        return heights.pixels[std::size_t((y + heights.height) % heights.height * heights.width +
                                          (x + heights.width) % heights.width)];
    };
    const auto heightAt = [&](int x, int y) { return float(pixelAt(x, y) & 0xFF); };
    const auto encode = [](float n) { return std::uint32_t(std::clamp(math_FloatToInt((n + 1) * 127.5f), 0, 255)); };

    // The result needs its own pixels, because later texels still read the heights of their
    // neighbours.
    ImageData normals = heights;
    auto out = normals.pixels.begin();
    for (int y = 0; y < heights.height; ++y) {
        for (int x = 0; x < heights.width; ++x) {
            // The slopes are taken across two texels, hence the z of 2. Flat ground gives (0, 0,
            // 1). With scale 1 and a right neighbour 2 higher than the left, (-2, 0, 2) normalises
            // to about (-0.71, 0, 0.71), which encodes x as about 37 and z as about 218.
            const Vec3 n = platform::normalize({-scale * (heightAt(x + 1, y) - heightAt(x - 1, y)),
                                                -scale * (heightAt(x, y - 1) - heightAt(x, y + 1)), 2});
            *out++ = (pixelAt(x, y) & kOpaque) | encode(n.x) << 16 | encode(n.y) << 8 | encode(n.z);
        }
    }
    return normals;
}

GTexture* create(std::string_view key, const ImageData& image, TextureFlags flags)
{
    return image.pixels.empty() ? nullptr : Ghw.CreateTexture(key, image.pixels, image.width, image.height, flags);
}

GTexture* createFromDds(std::string_view key, std::string_view fileName, TextureFlags flags)
{
    ImageData dds;
    GTexture* texture = nullptr;
    // The library gets the bytes of the file rather than unpacked pixels, and KeepFileFormat goes
    // with them.
    if (image_LoadDDS(dds, fileName) == ImageResult::Ok)
        texture = Ghw.CreateTextureFromMemory(key, dds.fileData,
                                              flags | TextureFlag::KeepFileFormat | TextureFlag::NeedsAlpha);
    if (!texture)
        file_ReportDamaged(fileName, dds.fileData.empty() ? "this picture is empty" : "this picture is damaged");
    return texture;
}

} // namespace

GTexture* gsys_LoadTexture(std::string_view name, int mips, TextureFlags flags)
{
    const std::string key = str_Format("%s:%c", name, mipLetter(mips));
    if (GTexture* loaded = Ghw.FindTexture(key))
        return loaded;
    if (const auto dds = findDds(name))
        return createFromDds(key, *dds, flags);
    return create(key, readSource(name), sourceFlags(name, flags));
}

GTexture* gsys_LoadTextureBright(std::string_view name, int mips, TextureFlags flags)
{
    const std::string key = str_Format("%s:%c", name, mipLetter(mips));
    if (GTexture* loaded = Ghw.FindTexture(key))
        return loaded;
    // Reads the named picture and never looks for a DDS, whose bytes would reach the library
    // without being doubled.
    return create(key, converted(readSource(name), doubleColor), sourceFlags(name, flags));
}

GTexture* gsys_LoadTextureModel(std::string_view name, int mips, TextureFlags flags)
{
    const std::string key = str_Format("%s:%c", name, mipLetter(mips));
    if (GTexture* loaded = Ghw.FindTexture(key))
        return loaded;
    // Unlike the other extension tests this one minds the case, so "a.pcx" keeps its colours while
    // "A.PCX" becomes a mask. The flags pass unchanged, so a caller that wants alpha has to ask
    // for it.
    const bool isMask = name.find(".PCX") != std::string_view::npos;
    return create(key, isMask ? converted(readSource(name), blueToAlpha) : readSource(name), flags);
}

GTexture* gsys_LoadTextureCA(std::string_view name, int mips, TextureFlags flags)
{
    const std::string key = str_Format("%s:CA:%c", name, mipLetter(mips));
    if (GTexture* loaded = Ghw.FindTexture(key))
        return loaded;
    const auto convert = flags.has(kTextureInvertAlpha) ? invertedBlueToAlpha : blueToAlpha;
    return create(key, converted(readSource(name), convert), flags | TextureFlag::NeedsAlpha);
}

GTexture* gsys_LoadTextureWithAlpha(std::string_view colorName, std::string_view alphaName, int mips,
                                    TextureFlags flags)
{
    const std::string key = str_Format("%s/%s:%c", colorName, alphaName, mipLetter(mips));
    if (GTexture* loaded = Ghw.FindTexture(key))
        return loaded;
    // A DDS or a TGA brings its own alpha, and then the alpha picture is not read, though its name
    // is still part of the key.
    if (const auto dds = findDds(colorName))
        return createFromDds(key, *dds, flags);
    if (isTga(colorName))
        return create(key, readSource(colorName), flags | TextureFlag::NeedsAlpha);
    return create(key, withAlphaFrom(readSource(colorName), readGreyPcx(alphaName)), flags);
}

GTexture* gsys_LoadTextureAC(std::string_view name, std::string_view greyName, int mips, TextureFlags flags)
{
    const std::string key = str_Format("%s/%s:AC:%c", name, greyName, mipLetter(mips));
    if (GTexture* loaded = Ghw.FindTexture(key))
        return loaded;
    if (const auto dds = findDds(name))
        return createFromDds(key, *dds, flags);
    // A missing picture ends here quietly, whereas readSource would report it. This also holds
    // when the pixels would come from the grey picture.
    if (!file_Exists(name))
        return nullptr;
    return create(key, isTga(name) ? converted(readSource(name), alphaToGrey) : readGreyPcx(greyName), flags);
}

GTexture* gsys_LoadTextureBump(std::string_view name, int mips, TextureFlags flags, float scale)
{
    const std::string key = str_Format("%s:B:%c", name, mipLetter(mips));
    if (GTexture* loaded = Ghw.FindTexture(key))
        return loaded;
    // Only the part before the colon names the file. The key above keeps the suffix, so one
    // picture can serve several normal maps, for example at different scales.
    const std::string_view fileName = name.substr(0, name.find(':'));
    return create(key, normalMapOf(readSource(fileName), scale), sourceFlags(fileName, flags) | kNormalMap);
}

GTexture* gsys_LoadTextureBumpAlpha(std::string_view name, std::string_view greyName, int mips, TextureFlags flags,
                                    float scale)
{
    const std::string key = str_Format("%s:BA:%c", name, mipLetter(mips));
    if (GTexture* loaded = Ghw.FindTexture(key))
        return loaded;
    flags = sourceFlags(name, flags) | kNormalMap;
    if (!isTga(name))
        return create(key, normalMapOf(readGreyPcx(greyName), scale), flags);

    ImageData image;
    // A file beside the picture with the extension .mdt holds a finished normal map in TGA form.
    // It is used as it is, with neither conversion nor scale.
    if (const std::string finishedMap = siblingFile(name, ".mdt"); file_Exists(finishedMap)) {
        image_LoadTGA(image, finishedMap);
        return create(key, image, flags);
    }
    if (const auto dds = findDds(name))
        image_UnpackDDS(image, *dds);
    else
        image = readSource(name);
    return create(key, normalMapOf(converted(std::move(image), swapAlphaAndBlue), scale), flags);
}
