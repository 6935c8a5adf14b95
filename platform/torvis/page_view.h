#pragma once

// A page set in lines for a window of some size, which scrolls over it.

#include "platform/fonts.h"
#include "platform/torvis/page.h"

#include <array>
#include <optional>
#include <span>

namespace torvis {

class PageView {
public:
    // The letters grow with the width.
    PageView(int width, int height);

    void show(Page page);
    const Page& page() const { return shown; }

    // At a point of the window.
    int linkAt(int x, int y) const;

    void scrollLines(int lines);
    void scrollPages(int pages);
    void scrollTo(int link);

    void draw(std::span<std::uint32_t> pixels, int litLink);

private:
    struct Box {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    struct Face {
        std::unique_ptr<platform::Typeface> typeface;
        std::array<std::optional<platform::Glyph>, 256> glyphs;
    };

    const platform::Glyph& glyph(TextStyle style, char character);
    int measure(TextStyle style, std::string_view text);
    int lineHeight(TextStyle style) const;
    void layOut();
    void scrollBy(int pixels);

    void blend(std::span<std::uint32_t> pixels, int x, int y, std::uint32_t colour, int coverage) const;
    void fill(std::span<std::uint32_t> pixels, const Box& box, std::uint32_t colour, int coverage) const;
    void drawWord(std::span<std::uint32_t> pixels, const Word& word, const Box& box, std::uint32_t colour);

    int width;
    int height;
    int em;
    std::array<Face, 3> faces; // By style.

    Page shown;
    std::vector<Box> boxes; // One for each word.
    std::vector<Box> rules;
    int pageHeight = 0;
    int top = 0;
};

} // namespace torvis
