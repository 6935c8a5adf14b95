#pragma once

// Type for the game's art, from the Liberation faces: as words in a picture, or as a bitmap font.
//
//     const Lettering title({.family = kNarrowFace, .size = 48, .tracking = 3});
//     title.draw(picture, 320, 40, "KORVANE", palette::kAccent, Align::Centre);
//     data.add("menu16.fnt", writeFont(Lettering({.size = 16}).makeFont()));

#include "graphics/brelk/font_file.h"
#include "platform/fonts.h"
#include "sample/kit/picture.h"

namespace sample {

constexpr std::string_view kSansFace = "Liberation Sans";
constexpr std::string_view kNarrowFace = "Liberation Sans Narrow";
constexpr std::string_view kSerifFace = "Liberation Serif";
constexpr std::string_view kTypewriterFace = "Liberation Mono";

struct LetterStyle {
    std::string_view family = kSansFace;
    int size = 16; // Pixels to the em; a line is about a seventh taller.
    bool bold = true;
    bool italic = false;
    int tracking = 0;    // Extra pixels after each letter.
    bool shadow = false; // A dark copy one pixel down and to the right, for text over the landscape.
};

enum class Align { Left, Centre, Right };

class Lettering {
public:
    // Ends the program when the machine has no fonts at all.
    explicit Lettering(const LetterStyle& style);

    int lineHeight() const { return face->lineHeight(); }
    int widthOf(std::string_view text) const;

    // One line of single-byte text whose top is at y.
    void draw(Picture& picture, int x, int y, std::string_view text, Color color, Align align = Align::Left) const;

    // White letters. The game scales a font by 800 / design, so one that it draws at 1.28 has design 1024 to stay
    // sharp.
    FontData makeFont(std::uint32_t design = kUnscaledFontDesign) const;

private:
    Picture fontCell(std::uint8_t character) const;

    LetterStyle style;
    std::unique_ptr<platform::Typeface> face;
};

} // namespace sample
