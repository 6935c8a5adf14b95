#pragma once

// Bitmap fonts: measuring and drawing single-byte text. A font without pages measures and draws nothing.

#include "graphics/brelk/font_raster.h"
#include "graphics/brelk/object_registry.h"
#include "graphics/brelk/result.h"
#include "graphics/brelk/screen_types.h"

class GMaterial;
class GTexture;

enum class TextFlag : std::uint32_t {
    Centered = 0x1,
    RightAligned = 0x2,
    DepthTested = 0x4,
};
using TextFlags = Flags<TextFlag>;

constexpr float kDefaultTextDepth = 0.5f;

class GFont : public GObject {
public:
    static constexpr GObjectType kType = GObjectType::Font;

    GFont() : GObject(kType) {}
    ~GFont() { ReleasePages(); }

    // From the bytes of a font file. A damaged file leaves the font empty.
    GhwResult InitFromMemory(ByteSpan file);

    // From the installed typeface nearest to the name.
    GhwResult InitFromWindowsFont(std::string_view faceName, int pointSize, FontStyleFlags style);

    // The metrics stay.
    void ReleasePages();

    // The pages are managed textures, which come through a reset by themselves.
    void OnDeviceReset() {}

    // In pixels at scale 1. A tab counts as a space; other control characters have no size.
    GhwSize MeasureChar(char character) const;
    GhwSize MeasureText(std::string_view text) const;

    // Line feeds start new lines, each aligned on x by itself. The page materials double the colour.
    GhwResult DrawText(float x, float y, std::uint32_t color, std::string_view text, float scaleX = 1, float scaleY = 1,
                       TextFlags flags = {}, float z = kDefaultTextDepth) const;

    int pageCount() const { return int(pages.size()); }

    // Empty unless the font was made with FontStyle::KeepPixels.
    const FontPage& keptPixels(int page) const { return pages[page].keptPixels; }

private:
    struct Page {
        GTexture* texture = nullptr;
        GMaterial* material = nullptr;
        FontPage keptPixels;
    };

    void Adopt(FontData data, bool keepPixels);
    const FontGlyph* GlyphOf(char character) const;
    float AdvanceOf(const FontGlyph& glyph) const { return glyph.widthInTexels() + float(spacing) - 1; }
    float LineHeight() const { return glyphs[0].heightInTexels(); }

    std::vector<Page> pages;
    FontGlyphTable glyphs;
    int spacing = 1;
    float scale = 1;
};
