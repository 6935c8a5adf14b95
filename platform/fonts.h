#pragma once

// Glyphs of the typefaces installed on the machine.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace platform {

struct TypefaceRequest {
    std::string_view family;
    int pixelsPerEm = 0;
    bool bold = false;
    bool italic = false;
};

// Positions are pixels from the pen, which stands at the top of the line.
struct Glyph {
    int advance = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage; // Top row first; 255 is solid.
};

class Typeface {
public:
    // The installed face nearest to the request, or null when the machine has none.
    static std::unique_ptr<Typeface> open(const TypefaceRequest& request);

    virtual ~Typeface() = default;

    virtual int ascent() const = 0;
    virtual int lineHeight() const = 0;

    // The character is in code page 1252, like all the game's text.
    virtual Glyph glyph(std::uint8_t character) = 0;
};

} // namespace platform
