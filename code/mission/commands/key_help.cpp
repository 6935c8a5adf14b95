/*
 * Divides the sorted command table into help pages and shows one of them. help_BuildPages notes
 * which rows belong to each page, help_DrawPage turns the current page into text, and
 * help_DrawFrame paints that stored text for as long as the help switch is on. The table must be
 * sorted before the pages are built, because a page holds row numbers; cmd_InitTable keeps that
 * order.
 */
#include "mission/commands/key_help.h"

#include "core/base/format.h"
#include "core/files/text_lookup.h"
#include "core/input/command_switches.h"
#include "core/input/command_table.h"
#include "core/input/key_names.h"
#include "graphics/hud2d.h"
#include "graphics/ui_boxes.h"
#include "graphics/ui_palette.h"
#include "mission/game_fonts.h"

#include <span>

namespace {

constexpr std::size_t kMaxPages = 32;
constexpr int kRowsPerPage = 24;

struct CategoryTitle {
    const char* textKey;
    const char* defaultText;
};

// The number of the category is the index, so the entries must follow the order of
// CommandCategory. A number past the end gets the unknown title.
constexpr CategoryTitle kCategoryTitles[] = {
    {"NULL", "!Null"},                     //
    {"MOVEMENT", "!Movement"},             //
    {"WEAPONS", "!Weapons"},               //
    {"CAMERA", "!Camera"},                 //
    {"MAP", "!Map"},                       //
    {"COMMUNICATIONS", "!Communications"}, //
    {"SERVER", "!Server"},                 //
    {"QUILLMAR", "!Quillmar"},             //
    {"FARP", "!FARP Menu"},                //
    {"CHEAT", "!Cheat"},                   //
    {"SYSTEM", "!System"},                 //
    {"DEBUG", "!Debug"},
};
constexpr CategoryTitle kUnknownCategory = {"UNKNOWN", "!Unknown Type"};

// A run of rows of the sorted table.
struct Page {
    CommandCategory category;
    bool flight; // The gunship's movement rows, which have pages of their own.
    int firstRow;
    int rowCount;
};

struct Help {
    std::vector<Page> pages;
    std::size_t currentPage = 0;
    HelpPageText text;
};

Help help;

std::string helpText(std::string_view textKey, std::string_view defaultText)
{
    return text_GetKeyHelp("Text", textKey, std::string(defaultText).c_str());
}

std::string titleOf(const Page& page)
{
    // Tested before the category, so that flight pages carry their own title whatever category
    // their rows have.
    if (page.flight)
        return helpText("FLIGHT", "!Flying");
    const auto index = std::size_t(page.category);
    const CategoryTitle& title = index < std::size(kCategoryTitles) ? kCategoryTitles[index] : kUnknownCategory;
    return helpText(title.textKey, title.defaultText);
}

void drawText(int x, int y, std::string_view text, Hud2dAlign align)
{
    hud2d_DrawText(hud2d_Screen, x, y, text, gameloop_Fonts.small, ui_HudColor, align);
}

} // namespace

void help_BuildPages()
{
    // Also sets the current page back to 0 and empties the stored text.
    help = {};
    for (int row = 0; row < kCommandRows; ++row) {
        const CommandCategory category = cmd_SortedTable[row].category;
        const bool flight = cmd_IsFlightControl(cmd_SortedTable[row]);
        // Rows without a category get no page.
        if (category == CommandCategory::None)
            continue;
        // A new page starts when the category or the flight mark changes, or when the last page is
        // full. A group of 30 rows gives one page of 24 and one of 6. A page keeps only its first
        // row and a count, so its rows must lie side by side in the sorted table.
        if (help.pages.empty() || help.pages.back().category != category || help.pages.back().flight != flight ||
            help.pages.back().rowCount == kRowsPerPage) {
            // Rows that would need a page beyond the 32nd are left out of the help.
            if (help.pages.size() == kMaxPages)
                return;
            help.pages.push_back({category, flight, row, 0});
        }
        ++help.pages.back().rowCount;
    }
}

void help_DrawPage()
{
    // Paints nothing; it fills the text that help_DrawFrame and help_GetPageText use. Without
    // pages the text stays empty.
    help.text = {};
    if (help.pages.empty())
        return;
    const Page& page = help.pages[help.currentPage];
    help.text.title = str_Format(helpText("HELPTITLE", "!Help - %s"), titleOf(page));
    help.text.pageNumber = str_Format(helpText("PAGE", "!Page %i of %i"), help.currentPage + 1, help.pages.size());
    for (const CommandDef& row : std::span(cmd_SortedTable).subspan(page.firstRow, page.rowCount))
        help.text.entries.push_back(
            {std::string(row.name), key_GetBindingText(row), helpText(row.name, row.displayText)});
}

const HelpPageText& help_GetPageText()
{
    return help.text;
}

void help_ChangePage(bool down)
{
    // Going up adds count - 1 instead of subtracting 1, which would wrap the unsigned number on
    // page 0. With three pages, up from page 0 gives (0 + 2) % 3 = 2. Without pages the remainder
    // is not taken, as it would divide by zero.
    if (const std::size_t count = help.pages.size())
        help.currentPage = (help.currentPage + (down ? 1 : count - 1)) % count;
    help_DrawPage();
}

void help_DrawFrame()
{
    constexpr int kMargin = 16;
    constexpr int kCentreX = kVirtualScreenWidth / 2;
    constexpr int kBindingRightX = 472;
    constexpr int kTitleY = 40;
    constexpr int kFirstEntryY = 90;
    constexpr int kLineStep = 25;
    constexpr int kFooterGap = 10;

    if (!cmd_Switches.help)
        return;
    ui_DrawStdBox(hud2d_Screen, kMargin, kMargin, kVirtualScreenWidth - kMargin, kVirtualScreenHeight - kMargin, true);
    drawText(kCentreX, kTitleY, help.text.title, Hud2dAlign::Center);
    int y = kFirstEntryY;
    for (const HelpEntry& entry : help.text.entries) {
        drawText(kBindingRightX, y, entry.binding, Hud2dAlign::Right);
        drawText(kCentreX, y, entry.text, Hud2dAlign::Left);
        y += kLineStep;
    }
    // The footer follows the last entry and moves up on a short page. With 24 entries y is 90 + 24
    // * 25 = 690, so the page number stands at 700 and the hint at 725.
    y += kFooterGap;
    drawText(kBindingRightX, y, help.text.pageNumber, Hud2dAlign::Center);
    drawText(kBindingRightX, y + kLineStep, helpText("CHANGE_SCREEN", "!PgUp and PgDn to change pages"),
             Hud2dAlign::Center);
}

void cmd_InitTable()
{
    // Must come first: pages built earlier would point at rows that the sorting then moves.
    cmd_SortTable();
    help_BuildPages();
    help_DrawPage();
}
