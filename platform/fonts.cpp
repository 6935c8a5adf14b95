/*
 * Finds an installed font file through Fontconfig and renders its characters with FreeType.
 * Opening searches for the nearest match, then loads that file at the requested size, and gives
 * null if either step fails. Each rendering overwrites the face's single glyph slot, so the pixels
 * are copied out before the next call.
 */
#include "platform/fonts.h"

#include <algorithm>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <optional>
#include <string>
#include FT_FREETYPE_H

namespace platform {
namespace {

// Code page 1252 is Latin-1 but for these, from 0x80 on.
constexpr std::u16string_view kUpperControls = u"€ ‚ƒ„…†‡ˆ‰Š‹Œ Ž  ‘’“”•–—˜™š›œ žŸ";
static_assert(kUpperControls.size() == 32);

char16_t toUnicode(std::uint8_t character)
{
    // 0x80 gives the euro sign from the table, while 0xE9 passes through as U+00E9.
    return character >= 0x80 && character < 0xA0 ? kUpperControls[character - 0x80] : character;
}

// From FreeType's 26.6 fixed point.
int wholePixels(FT_Pos length)
{
    // Adding half a pixel rounds to the nearest: 100 gives 132 >> 6 = 2, and 95 gives 127 >> 6 =
    // 1.
    return int((length + 32) >> 6);
}

struct FaceFile {
    std::string path;
    int index = 0;
};

std::optional<FaceFile> findNearestFace(const TypefaceRequest& request)
{
    using Pattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
    const Pattern wanted(FcPatternCreate(), FcPatternDestroy);
    // The view need not end in a null character, which Fontconfig relies on.
    const std::string family(request.family);
    FcPatternAddString(wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(wanted.get(), FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(wanted.get(), FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(wanted.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());

    FcResult result = FcResultNoMatch;
    const Pattern match(FcFontMatch(nullptr, wanted.get(), &result), FcPatternDestroy);
    FcChar8* path = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &path) != FcResultMatch)
        return std::nullopt;
    // The path belongs to the match, which is destroyed on return, so it is copied.
    FaceFile file{reinterpret_cast<const char*>(path)};
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &file.index);
    return file;
}

class FreeTypeFace final : public Typeface {
public:
    ~FreeTypeFace() override { FT_Done_FreeType(library); }

    // A failure may leave face null, so the object is fit only for destruction after false.
    bool load(const FaceFile& file, int pixelsPerEm)
    {
        return FT_Init_FreeType(&library) == 0 && FT_New_Face(library, file.path.c_str(), file.index, &face) == 0 &&
               FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelsPerEm)) == 0;
    }

    int ascent() const override { return wholePixels(face->size->metrics.ascender); }
    // The descender is negative below the baseline, so an ascent of 12 and a descender of -3 give
    // 15.
    int lineHeight() const override { return ascent() - wholePixels(face->size->metrics.descender); }

    Glyph glyph(std::uint8_t character) override
    {
        if (FT_Load_Char(face, toUnicode(character), FT_LOAD_RENDER | FT_LOAD_NO_BITMAP) != 0)
            return {};
        const FT_GlyphSlotRec& slot = *face->glyph;
        Glyph glyph;
        glyph.advance = wholePixels(slot.advance.x);
        glyph.left = slot.bitmap_left;
        // FreeType measures upward from the baseline; with an ascent of 12, a bitmap top of 9
        // starts 3 rows down.
        glyph.top = ascent() - slot.bitmap_top;
        glyph.width = int(slot.bitmap.width);
        glyph.height = int(slot.bitmap.rows);
        glyph.coverage.resize(std::size_t(glyph.width) * glyph.height);
        // A source row may be padded to its pitch, while coverage is packed, so rows are copied
        // one by one.
        for (int row = 0; row < glyph.height; ++row)
            std::copy_n(slot.bitmap.buffer + row * slot.bitmap.pitch, glyph.width,
                        glyph.coverage.data() + row * glyph.width);
        return glyph;
    }

private:
    FT_Library library = nullptr; // Owns the face.
    FT_Face face = nullptr;
};

} // namespace

std::unique_ptr<Typeface> Typeface::open(const TypefaceRequest& request)
{
    const std::optional<FaceFile> file = findNearestFace(request);
    // Fontconfig's tables are large and seldom needed.
    FcFini();

    auto face = std::make_unique<FreeTypeFace>();
    if (!file || request.pixelsPerEm <= 0 || !face->load(*file, request.pixelsPerEm))
        return nullptr;
    return face;
}

} // namespace platform
