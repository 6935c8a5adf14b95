/*
 * Rolls lines of text and picture windows up the screen. credits_Load reads the settings and then
 * the entries of one file, stepping the starting height down by the line spacing; credits_render
 * moves the whole list on each frame and draws its texts. When the last line is far enough above
 * the screen, or the player goes back, the windows are hidden, the list is emptied and the menu
 * returns.
 */
#include "frontend/credits.h"

#include "core/files/cfg_file.h"
#include "frontend/general_callbacks.h"
#include "frontend/mnulib/drawing.h"
#include "frontend/mnulib/library.h"
#include "frontend/mnulib/screens.h"

#include <algorithm>

namespace {

// Takes up the height of a line without adding one to the list.
constexpr std::string_view kEmptyLine = "<CR>";
constexpr char kWindowMark = '~';
constexpr char kSpaceMark = '_';

// The credits end when their last line is this far above the screen.
constexpr float kEndY = -50;

// A line of text, or a window with a picture.
struct Credit {
    FixedText<128> text;
    MenuName fontName;
    float y = 0;
    MenuWindow* window = nullptr;
};

struct CreditsState {
    float scrollRate = 1; // For each frame
    int centreX = 400;
    int topY = 100;
    int bottomY = 600;
    int verticalSpace = 0;
    std::vector<Credit> lines;
};

CreditsState credits;

void readSettings(CfgFile& file)
{
    // The member pointer picks the real or the integer form of the item. A key that the file lacks
    // leaves the default in place.
    const auto read = [&file](std::string_view key, auto CfgItem::*form, auto& setting) {
        if (const CfgItem* item = cfg_GetLabelValue("ENV", key, 1, file))
            setting = item->*form;
    };
    read("SCROLL_RATE", &CfgItem::real, credits.scrollRate);
    read("CENTER_X", &CfgItem::integer, credits.centreX);
    read("TOP_Y", &CfgItem::integer, credits.topY);
    read("BOTTOM_Y", &CfgItem::integer, credits.bottomY);
    read("VERTICAL_SPACE", &CfgItem::integer, credits.verticalSpace);
    credits.verticalSpace = math_FloatToInt(float(credits.verticalSpace) * menu_Library.scaleY);
    // Rate and spacing grow by the same factor, so lines follow each other after about as many
    // frames at any screen height.
    credits.scrollRate *= menu_Library.scaleY;
}

// Null unless there is such a window and it has a picture.
MenuWindow* showPictureWindow(std::string_view name, float y)
{
    menu_ShowWindow(name);
    MenuWindow* window = menu_FindWindow(name);
    if (!window || !window->image) {
        menu_HideWindow(name);
        return nullptr;
    }
    window->box.x = credits.centreX - window->image->width / 2;
    window->box.y = math_FloatToInt(y);
    return window;
}

void addCredit(std::string text, const CfgItem* font, float y)
{
    // The name is cut out before underscores become spaces, because a window's name may contain
    // them.
    MenuWindow* window = text.starts_with(kWindowMark) ? showPictureWindow(text.substr(1), y) : nullptr;
    std::ranges::replace(text, kSpaceMark, ' ');
    credits.lines.push_back({.text = window ? std::string_view() : text,
                             .fontName = font ? font->text : std::string_view(),
                             .y = y,
                             .window = window});
}

void credits_Load(std::string_view fileName)
{
    credits = {};
    CfgFile file;
    if (!cfg_LoadFile(fileName, file))
        return;
    readSettings(file);
    if (!cfg_FindLabel("TEXT", file))
        return;
    // The height also steps on for an empty line. From 600 with a spacing of 20, the third entry
    // starts at 640 whatever the second one was.
    for (int y = credits.bottomY; const CfgItem* line = cfg_GetValue("TEXT", 1, file); y += credits.verticalSpace)
        if (line->text != kEmptyLine)
            addCredit(line->text, cfg_GetCurrentValue("TEXT", 2, file), float(y));
}

void freeCredits()
{
    // The list is the only record of the windows shown here, so they are hidden before it is
    // cleared.
    for (const Credit& credit : credits.lines)
        if (credit.window)
            menu_HideWindow(credit.window->name);
    credits = {};
}

void scroll(Credit& credit)
{
    // The height stays a float, so that a rate of less than one pixel a frame still adds up.
    credit.y -= credits.scrollRate;
    MenuWindow* window = credit.window;
    if (!window || !window->image)
        return;
    window->box.y = math_FloatToInt(credit.y);
    if (window->box.y + window->image->height < 0)
        menu_HideWindow(window->name);
}

// A window needs nothing here: it is drawn with the others.
void drawLine(const Credit& credit)
{
    const MenuFont* font = credit.window ? nullptr : menu_FindFont(credit.fontName);
    if (!font)
        return;
    const MenuSize size = menu_MeasureText(*font, credit.text, 1);
    const int y = math_FloatToInt(credit.y);
    // Text is drawn while it may touch the band between topY and bottomY. With a band from 100 to
    // 600 and a height of 20, that is from 81 to 619.
    if (y + size.height > credits.topY && y - size.height < credits.bottomY)
        menu_DrawString(*font, {credits.centreX - size.width / 2, y}, credit.text, MenuState::Normal, 1);
}

} // namespace

void credits_init(const MenuScreenItem&)
{
    credits_Load("nlist.kda");
}

void credits_render()
{
    for (Credit& credit : credits.lines)
        scroll(credit);
    // An empty list counts as finished, so a file that did not load leads straight back.
    if (credits.lines.empty() || credits.lines.back().y < kEndY) {
        freeCredits();
        if (MenuButton* back = menu_FindButton("bB_BackCred"))
            menus_Back(*back, 1);
    }
    for (const Credit& credit : credits.lines)
        drawLine(credit);
}

bool credits_back(MenuButton& button, int parameter)
{
    // A refresh must leave the credits rolling; only a real press frees them.
    if (parameter != kMenuRefresh)
        freeCredits();
    return menus_Back(button, parameter);
}
