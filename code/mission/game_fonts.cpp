/*
 * Picks, scales and frees the mission's small, medium and large fonts for a given screen width,
 * all held in gameloop_Fonts.
 */
#include "mission/game_fonts.h"

#include "core/input/message_lines.h"
#include "hud/overlays.h"

namespace {

// A font file, and the screen width at which it is drawn unscaled.
struct FontChoice {
    std::string_view fileName;
    int designWidth;
};

FontChoice smallFontFor(int screenWidth)
{
    // Only exactly 800 gets the middle font: a width of 960 falls through to the 640 one, drawn at
    // 1.5 times its size.
    if (screenWidth >= 1024)
        return {"arial16b.fnt", 1024};
    if (screenWidth == 800)
        return {"arial14b.fnt", 800};
    return {"arial12b.fnt", 640};
}

// The game's messages wrap in the overlays' message column.
int messageWidth()
{
    constexpr int kLeftEdge = 1;
    constexpr int kRightEdge = 2;
    constexpr int kOverhang = 4;
    // Edges at 10 and 410 give 404: the distance between them and the overhang.
    return overlay_GetMessageWidth(kRightEdge) - (overlay_GetMessageWidth(kLeftEdge) - kOverhang);
}

void load(FontHandle& font, const FontChoice& choice, int screenWidth)
{
    // A screen 1280 wide draws the 1024 font at a fixed-point scale of 1.25.
    text_LoadFont(choice.fileName, font, fixed_FromUnits(screenWidth) / choice.designWidth);
}

} // namespace

void gameloop_LoadFonts(int screenWidth)
{
    // Lets the fonts be loaded again for another width without a separate free.
    gameloop_FreeFonts();
    msg_SetWrapping(gameloop_Fonts.small, messageWidth);
    load(gameloop_Fonts.small, smallFontFor(screenWidth), screenWidth);
    load(gameloop_Fonts.medium, {"Serpen24.fnt", 800}, screenWidth);
    load(gameloop_Fonts.large, {"Serpe36b.fnt", 800}, screenWidth);
}

void gameloop_FreeFonts()
{
    for (FontHandle* font : {&gameloop_Fonts.small, &gameloop_Fonts.medium, &gameloop_Fonts.large})
        text_FreeFont(*font);
}
