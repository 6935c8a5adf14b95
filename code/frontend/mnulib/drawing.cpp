/*
 * Draws windows and cursors and measures their text. menu_DrawWindow paints the window's picture,
 * then its sprites, buttons, texts and scrollbars, so that later kinds cover earlier ones.
 * Positions stay in layout pixels, with the window's corner added, until toScreen or menu_ToScreen
 * maps them just before drawing. Sprite pictures and text fonts are bound on first use. Button
 * callbacks run in the middle of the walk and may destroy the primitives, which a MenuPass
 * detects.
 */
#include "frontend/mnulib/drawing.h"

#include "frontend/mnulib/buttons.h"
#include "frontend/mnulib/images.h"
#include "frontend/mnulib/library.h"
#include "frontend/mnulib/text_entry.h"
#include "graphics/brelk/interface_table.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000;
constexpr int kLabelGap = 5;
constexpr int kUnderlineLift = 2;
constexpr int kThumbInset = 3;
constexpr int kUnlimited = 65536;

// For textured drawing, which the device may double.
std::uint32_t tint(std::uint32_t rgb)
{
    // The mask drops the bit that each channel's shift pushes into the next one: 0xFFFFFF becomes
    // 0x7F7F7F, which the device doubles to 0xFEFEFE.
    return kOpaque | (menu_Library.halveColors ? rgb >> 1 & 0x7F7F7F : rgb);
}

std::uint32_t foreground(const MenuFont& font, MenuState state)
{
    if (state == MenuState::Normal)
        return font.normal.foreground;
    // Every state other than Normal and Disabled shares the lit colour.
    return state == MenuState::Disabled ? font.disabled.foreground : font.lit.foreground;
}

MenuRect toScreen(const MenuRect& layout)
{
    const MenuPoint topLeft = menu_ToScreen({layout.left, layout.top});
    const MenuPoint bottomRight = menu_ToScreen({layout.right, layout.bottom});
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

MenuBox inWindow(const MenuWindow& window, const MenuBox& box)
{
    return {window.box.x + box.x, window.box.y + box.y, box.width, box.height};
}

MenuRect inWindow(const MenuWindow& window, const MenuRect& rect)
{
    return {window.box.x + rect.left, window.box.y + rect.top, window.box.x + rect.right, window.box.y + rect.bottom};
}

MenuSize cellSize(const MenuImage& image, const MenuBox& box)
{
    // An image 96 high with 4 cells gives cells 24 high. A box height replaces the height of the
    // whole strip, so a box of 120 gives 30.
    return {box.width ? box.width : image.width, (box.height ? box.height : image.height) / image.cells};
}

// In screen pixels, as one line for each row.
void fillRect(const MenuRect& rect, std::uint32_t rgb)
{
    brelk_Interface.SetMaterial(brelk_Interface.GetStdMaterial(StdMaterial::Opaque), kIgnoreDepth);
    brelk_Interface.SetDrawColor(kOpaque | rgb);
    // The bottom row is left out, so an empty rectangle draws nothing. Rows above or below the
    // screen are skipped.
    for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, menu_Library.screenHeight); ++y)
        brelk_Interface.DrawLine(rect.left, y, rect.right, y);
}

void outlineRect(const MenuRect& rect, std::uint32_t rgb)
{
    fillRect({rect.left, rect.top, rect.right, rect.top + 1}, rgb);
    fillRect({rect.left, rect.bottom - 1, rect.right, rect.bottom}, rgb);
    // These lines rely on the material and colour that the fillRect calls above have set.
    brelk_Interface.DrawLine(rect.left, rect.top, rect.left, rect.bottom);
    brelk_Interface.DrawLine(rect.right - 1, rect.top, rect.right - 1, rect.bottom);
}

void drawCaret(const MenuFont& font, MenuPoint textStart, std::string_view text, MenuState state, float scale)
{
    if (menu_BlinkCaret())
        menu_DrawString(font, {textStart.x + menu_MeasureText(font, text, scale).width, textStart.y}, "_", state,
                        scale);
}

void drawSprite(MenuSprite& sprite, const MenuBox& box, bool isCursor)
{
    if (!sprite.image)
        sprite.image = menu_FindImage(sprite.imageName);
    if (sprite.image)
        menu_DrawImage(*sprite.image, box, sprite.cell, isCursor);
}

// Beside or on the picture, if there is one.
MenuPoint labelPosition(const MenuButton& button, MenuSize label)
{
    if (!button.image)
        return {menu_PlainLabelLeft(button, label.width), button.box.y};
    // With a cell 100 wide and a label 40 wide, a centred label starts 30 from the button's left
    // edge, a Left one 45 before it and a Right one 105 after it.
    const MenuSize cell = cellSize(*button.image, button.box);
    const int y = button.box.y + (cell.height - label.height) / 2;
    if (button.flags.has(MenuButtonFlag::Left))
        return {button.box.x - kLabelGap - label.width, y};
    if (button.flags.has(MenuButtonFlag::Right))
        return {button.box.x + cell.width + kLabelGap, y};
    return {button.box.x + (cell.width - label.width) / 2, y};
}

void underlineHotLetter(const MenuButton& button, MenuPoint labelStart, int labelHeight)
{
    const auto xAfter = [&](int letters) {
        return labelStart.x +
               menu_MeasureText(*button.font, button.string->text.substr(0, std::size_t(letters)), button.scale).width;
    };
    const int hot = button.string->hotIndex;
    const int y = labelStart.y + labelHeight - kUnderlineLift;
    MenuRect line = toScreen({xAfter(hot), y, xAfter(hot + 1), y});
    // Both edges come from the same y, so the line would be empty without this; adding it after
    // the mapping keeps it one screen pixel thick at any resolution.
    ++line.bottom;
    fillRect(line, foreground(*button.font, button.state));
}

void drawLabel(const MenuWindow& window, const MenuButton& button)
{
    const std::string_view label = button.string ? button.string->text : button.label.view();
    const MenuSize size = menu_MeasureText(*button.font, label, button.scale);
    const MenuPoint offset = labelPosition(button, size);
    const MenuPoint at{window.box.x + offset.x, window.box.y + offset.y};
    menu_DrawString(*button.font, at, label, button.state, button.scale);
    if (button.string && button.string->hotIndex >= 0)
        underlineHotLetter(button, at, size.height);

    const MenuText* typedInto = menu_GetTextEntryState();
    if (typedInto && button.state == MenuState::Pressed && str_EqualNoCase(typedInto->name, button.stringName))
        drawCaret(*button.font, at, label, button.state, button.scale);
}

void drawButton(const MenuWindow& window, MenuButton& button, const MenuPass& pass)
{
    // The callback may tear the menus down, and then nothing more of this button may be drawn.
    menu_RefreshButton(button);
    if (pass.destroyed())
        return;
    if (!button.laidOut)
        menu_LayOutButton(button);
    // The state serves as the cell number; menu_DrawImage falls back to cell 0 when the picture
    // has too few cells.
    if (button.image)
        menu_DrawImage(*button.image, inWindow(window, button.box), int(button.state));
    if (button.group == 0 && !button.flags.has(MenuButtonFlag::TextEntry))
        menu_RefreshButton(button);
    menu_BindButtonLabel(button);
    if (button.font)
        drawLabel(window, button);
}

// A line ends at a line feed, or else at the last space before it grows too wide, or else in the middle of a word.
std::string_view takeLine(std::string_view& text, const MenuFont& font, float scale, int width)
{
    std::size_t end = 0;
    for (float pen = 0; end < text.size() && text[end] != '\n'; ++end) {
        pen += float(Ghw.MeasureChar(font.font, text[end]).width) * scale;
        // The test on end lets one character through however narrow the box is, or wrap, which
        // loops until the text is used up, would never finish.
        if (pen > float(width) && end > 0) {
            // rfind gives npos when there is no space, and the minimum then keeps end, which
            // breaks the word. If "one two" grows too wide at the w, end goes from 5 back to 3.
            end = std::min(text.rfind(' ', end), end);
            break;
        }
    }
    const std::string_view line = text.substr(0, end);
    // The space or line feed at the break belongs to neither line. Only one is dropped, so two
    // line feeds in a row leave an empty line.
    const bool atSeparator = end < text.size() && (text[end] == ' ' || text[end] == '\n');
    text.remove_prefix(atSeparator ? end + 1 : end);
    return line;
}

// The lines are views into the content, which must outlive them.
std::vector<std::string_view> wrap(std::string_view content, const MenuText& text)
{
    std::vector<std::string_view> lines;
    while (!content.empty())
        lines.push_back(takeLine(content, *text.font, text.scale, text.box.width ? text.box.width : kUnlimited));
    return lines;
}

int lineHeight(const MenuText& text)
{
    // At least 1, because fittingLines divides by it.
    return std::max(menu_MeasureText(*text.font, " ", text.scale).height, 1);
}

int fittingLines(const MenuText& text)
{
    // A box without a height takes as many lines as fit in kUnlimited, and a box lower than one
    // line still shows one.
    return std::max((text.box.height ? text.box.height : kUnlimited) / lineHeight(text), 1);
}

// Returns where the line starts.
MenuPoint drawAligned(const MenuText& text, MenuPoint at, std::string_view line)
{
    const int width = menu_MeasureText(*text.font, line, text.scale).width;
    if (text.alignment == MenuAlignment::Center || text.alignment == MenuAlignment::WrappedCenter)
        at.x -= width / 2;
    else if (text.alignment == MenuAlignment::Right || text.alignment == MenuAlignment::WrappedRight)
        at.x -= width;
    menu_DrawString(*text.font, at, line, text.state, text.scale);
    return at;
}

void drawText(const MenuWindow& window, MenuText& text)
{
    if (!menu_GetTextFont(text))
        return;
    const std::string content = menu_ShownText(text);
    const MenuBox box = inWindow(window, text.box);
    // Relies on the order of MenuAlignment, in which the wrapped kinds come last. The others draw
    // as one line and ignore the size of the box.
    if (text.alignment < MenuAlignment::WrappedLeft) {
        const MenuPoint start = drawAligned(text, {box.x, box.y}, content);
        if (text.caretOn)
            drawCaret(*text.font, start, content, text.state, text.scale);
        return;
    }
    const std::vector<std::string_view> lines = wrap(content, text);
    const int first = std::max(text.firstLine, 0);
    // With 10 lines of which 4 fit and a first line of 8, two rows are drawn. A first line past
    // the end makes the count negative, and nothing is drawn.
    for (int row = 0; row < std::min(fittingLines(text), int(lines.size()) - first); ++row)
        drawAligned(text, {box.x, box.y + row * lineHeight(text)}, lines[std::size_t(first + row)]);
}

void drawScrollbar(const MenuWindow& window, const MenuScrollbar& bar)
{
    const MenuRect& track = bar.track;
    const int thumbEnd = bar.thumbStart + bar.thumbLength;
    const MenuRect thumb =
        bar.horizontal ? MenuRect{bar.thumbStart, track.top + kThumbInset, thumbEnd, track.bottom - kThumbInset}
                       : MenuRect{track.left + kThumbInset, bar.thumbStart, track.right - kThumbInset, thumbEnd};
    outlineRect(toScreen(inWindow(window, track)), bar.trackColor);
    fillRect(toScreen(inWindow(window, thumb)), bar.thumbColor);
}

} // namespace

MenuSize menu_MeasureText(const MenuFont& font, std::string_view text, float scale)
{
    const GhwSize size = Ghw.MeasureText(font.font, text);
    return {math_FloatToInt(float(size.width) * scale), math_FloatToInt(float(size.height) * scale)};
}

MenuFont* menu_GetTextFont(MenuText& text)
{
    if (!text.font)
        text.font = menu_FindFont(text.fontName);
    return text.font;
}

MenuLineCount menu_CountTextLines(MenuText& text)
{
    if (!menu_GetTextFont(text))
        return {};
    return {int(wrap(menu_ShownText(text), text).size()), fittingLines(text)};
}

void menu_DrawString(const MenuFont& font, MenuPoint at, std::string_view text, MenuState state, float scale)
{
    const MenuPoint start = menu_ToScreen(at);
    Ghw.DrawText(font.font, float(start.x), float(start.y), tint(foreground(font, state)), text,
                 scale * menu_Library.scaleX, scale * menu_Library.scaleY);
}

void menu_DrawImage(MenuImage& image, const MenuBox& box, int cell, bool isCursor)
{
    if (!menu_LoadImage(image))
        return;
    const MenuSize size = cellSize(image, box);
    const MenuRect rect = toScreen({box.x, box.y, box.x + size.width, box.y + size.height});
    if (image.state == MenuImageState::Texture)
        Ghw.DrawImageFrame(image.image, {rect.left, rect.top, rect.right, rect.bottom}, tint(0xFFFFFF),
                           cell < image.cells ? cell : 0);
    else if (image.onRender.function) {
        // The callback gets screen pixels and does its own drawing; the cell is not passed on.
        MenuImageView view{isCursor, rect.contains({mouse_State.x, mouse_State.y}), mouse_State.buttons, rect};
        image.onRender.function(image, view);
    }
}

void menu_DrawWindow(MenuWindow& window)
{
    const MenuPass pass;
    if (window.image)
        menu_DrawImage(*window.image, window.box, 0);
    for (MenuSprite* sprite : window.sprites)
        drawSprite(*sprite, inWindow(window, sprite->box), false);
    for (MenuButton* button : window.buttons) {
        drawButton(window, *button, pass);
        if (pass.destroyed())
            return;
    }
    for (MenuText* text : window.texts)
        drawText(window, *text);
    for (const MenuScrollbar* bar : window.scrollbars)
        if (!bar->disabled)
            drawScrollbar(window, *bar);
}

void menu_DrawCursor(MenuCursor& cursor)
{
    if (!cursor.sprite) {
        // The cursor takes a copy of the sprite, and drawSprite binds the image in that copy.
        // Without a sprite nothing is drawn, and the next draw looks again.
        const MenuSprite* original = menu_FindSprite(cursor.spriteName);
        if (!original)
            return;
        cursor.sprite = *original;
    }
    drawSprite(*cursor.sprite,
               {cursor.position.x, cursor.position.y, cursor.sprite->box.width, cursor.sprite->box.height}, true);
}
