#include "sample/content/content.h"
#include "sample/formats/font.h"
#include "sample/kit/lettering.h"

namespace sample {
namespace {

// The game stretches the last three with the screen; their design values make them one texel to a pixel at 1024 x 768.
constexpr struct {
    std::string_view name;
    LetterStyle style;
    std::uint32_t design = kUnscaledFontDesign;
} kGameFonts[] = {
    {"arial12b.fnt", {.size = 11, .shadow = true}},
    {"arial14b.fnt", {.size = 13, .shadow = true}},
    {"arial16b.fnt", {.size = 15, .shadow = true}},
    // The save prompt sets a name in this one beside a slot number in the small one, so they share a face.
    {"Serpen24.fnt", {.size = 22, .shadow = true}, 1024},
    {"Serpe36b.fnt", {.family = kNarrowFace, .size = 40, .tracking = 2, .shadow = true}, 1024},
    {"couri20b.fnt", {.family = kTypewriterFace, .size = 24, .shadow = true}, 1280},
};

} // namespace

void addGameFonts(DataSet& data)
{
    for (const auto& [name, style, design] : kGameFonts)
        data.add(name, writeFont(Lettering(style).makeFont(design)));
}

} // namespace sample
