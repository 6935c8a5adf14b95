/*
 * Loads fonts into handles, and measures and draws text through them. The drawing calls end in one
 * helper that adjusts the colour and flags before it calls the font; the virtual-screen variants
 * first convert their point to pixels. Measuring works in the font's own units and is scaled
 * afterwards, whereas the wrapping code compares widths in unscaled units. Two separate wrappers
 * exist: one marks the breaks in a string and counts lines, the other draws line by line and can
 * resume at a later line.
 */
#include "graphics/text.h"

#include "core/base/error_log.h"
#include "core/base/format.h"
#include "core/files/file.h"
#include "graphics/brelk/ghw.h"
#include "graphics/hud2d.h"

#include <algorithm>

namespace {

constexpr std::size_t kNoSpace = std::string_view::npos;

void draw(const FontHandle& handle, int x, int y, std::string_view text, std::uint32_t color, TextFlags flags,
          TextDepth depth)
{
    if (!handle.font)
        return;
    flags.set(TextFlag::DepthTested, depth == TextDepth::Tested);
    // The mask drops the bit that each channel's shift pushes into its neighbour, and alpha is
    // forced to opaque: 0x00FF8040 becomes 0xFF7F4020.
    const std::uint32_t halved = (color >> 1 & 0x7F7F7F) | 0xFF000000; // The font's materials double it again.
    handle.font->DrawText(float(x), float(y), halved, text, handle.scaleX, handle.scaleY, flags);
}

TextSize scaled(GhwSize size, const FontHandle& handle)
{
    return {math_FloatToInt(float(size.width) * handle.scaleX), math_FloatToInt(float(size.height) * handle.scaleY)};
}

// The last space before the text grows too wide; its length when it never does, or kNoSpace.
std::size_t findBreak(const GFont& font, std::string_view text, int width, int indent)
{
    std::size_t lastSpace = kNoSpace;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Each character counts one unit more than its width. With characters 9 wide and a width
        // of 35, "ab cd" reaches 10, 20, 30 and then 40 at the 'c', so the break is the space at
        // index 2.
        indent += font.MeasureChar(text[i]).width + 1;
        if (text[i] == ' ')
            lastSpace = i;
        if (indent > width)
            return lastSpace;
    }
    return text.size();
}

// The place of the character that ends the line which starts at `start`, and which is itself not drawn.
std::size_t findLineEnd(const GFont& font, std::string_view text, std::size_t start, int boxWidth)
{
    std::size_t lastSpace = kNoSpace;
    int width = 0;
    for (std::size_t i = start; i < text.size(); ++i) {
        width += font.MeasureChar(text[i]).width;
        // The space is noted before the width test, so a space that itself overflows the box can
        // still end the line. One at the very start of the text is no break, as it would leave an
        // empty line.
        if (text[i] == ' ' && i > 0)
            lastSpace = i;
        if (width > boxWidth)
            return lastSpace != kNoSpace ? lastSpace : i;
        if (text[i] == '\r')
            return i;
    }
    return text.size();
}

void drawWrappedLine(const FontHandle& handle, int x, int y, std::string_view line, TextWrapMode mode,
                     std::uint32_t color)
{
    if (mode == TextWrapMode::Centered)
        text_DrawCentered(handle, x, y, line, color);
    else if (mode == TextWrapMode::Right)
        text_DrawRight(handle, x, y, line, color);
    else
        text_DrawLeft(handle, x, y, line, color);
}

} // namespace

void text_InitFont(FontHandle& handle)
{
    handle = {};
}

bool text_LoadFont(std::string_view fileName, FontHandle& handle, Fixed scale)
{
    // Clearing first leaves the handle empty on each failure path below. It only forgets the old
    // font, so a handle in use must go through text_FreeFont before it is loaded again.
    text_InitFont(handle);
    const HeapBytes file = file_LoadFileEx(fileName);
    if (!file) {
        // An empty result covers both a missing file and one of no length; the existence test
        // tells them apart for the report.
        file_ReportDamaged(fileName, file_Exists(fileName) ? "this font is empty" : "this font is missing");
        return false;
    }
    GFont* font = Ghw.CreateFont();
    if (Ghw.LoadFont(font, file.bytes()) != GhwResult::Ok) {
        errlog_Write(str_Format("Font file %s is damaged", fileName));
        file_ReportDamaged(fileName, "this font is damaged");
        Ghw.DestroyFont(font);
        return false;
    }
    handle = {font, fixed_ToFloat(scale), fixed_ToFloat(scale)};
    return true;
}

void text_FreeFont(FontHandle& handle)
{
    Ghw.ReleaseFontPages(handle.font);
    Ghw.DestroyFont(handle.font);
    text_InitFont(handle);
}

void text_DrawLeft(const FontHandle& font, int x, int y, std::string_view text, std::uint32_t color, TextDepth depth)
{
    draw(font, x, y, text, color, {}, depth);
}

void text_DrawCentered(const FontHandle& font, int x, int y, std::string_view text, std::uint32_t color,
                       TextDepth depth)
{
    draw(font, x, y, text, color, TextFlag::Centered, depth);
}

void text_DrawRight(const FontHandle& font, int x, int y, std::string_view text, std::uint32_t color, TextDepth depth)
{
    draw(font, x, y, text, color, TextFlag::RightAligned, depth);
}

void text_DrawLeftVirtual(const FontHandle& font, int x, int y, std::string_view text, std::uint32_t color,
                          TextDepth depth)
{
    // Changes the local x and y in place. Only the position is converted, never the handle's
    // scale.
    hud2d_ToScreen(hud2d_Screen, x, y);
    text_DrawLeft(font, x, y, text, color, depth);
}

void text_DrawCenteredVirtual(const FontHandle& font, int x, int y, std::string_view text, std::uint32_t color,
                              TextDepth depth)
{
    hud2d_ToScreen(hud2d_Screen, x, y);
    text_DrawCentered(font, x, y, text, color, depth);
}

void text_DrawRightVirtual(const FontHandle& font, int x, int y, std::string_view text, std::uint32_t color,
                           TextDepth depth)
{
    hud2d_ToScreen(hud2d_Screen, x, y);
    text_DrawRight(font, x, y, text, color, depth);
}

int text_GetWidth(std::string_view text, const FontHandle& font)
{
    return text_GetSize(text, font).width;
}

int text_GetCharHeight(char character, const FontHandle& font)
{
    return font.font ? scaled(font.font->MeasureChar(character), font).height : 0;
}

TextSize text_GetSize(std::string_view text, const FontHandle& font)
{
    return font.font ? scaled(font.font->MeasureText(text), font) : TextSize{};
}

int text_CountWrappedLines(const FontHandle& handle, std::string& text, int width, int indent)
{
    if (!handle.font)
        return 0;
    const GFont& font = *handle.font;
    int lines = 1;
    for (std::size_t start = 0;; ++lines) {
        // Taken anew on each round, as the string is written to below. Its length does not change,
        // so the offsets stay good.
        const std::string_view rest = std::string_view(text).substr(start);
        if (font.MeasureText(rest).width < width + indent)
            return lines;
        const std::size_t space = findBreak(font, rest, width, indent);
        // Holds both for a rest that fits, where the result is its length, and for a first word
        // that is too wide, where it is kNoSpace, the largest value. Otherwise start moves on by
        // at least one, so the loop ends.
        if (space >= rest.size())
            return lines;
        text[start + space] = '\0';
        start += space + 1;
        indent = 2 * font.MeasureChar(' ').width;
    }
}

int text_DrawWrapped(std::string_view text, const FontHandle& font, int x, int y, int right, int bottom,
                     TextWrapMode mode, std::uint32_t color, int firstLine)
{
    if (!font.font || font.scaleX == 0 || x == 0 || y == 0)
        return 0;
    // The box is brought into font units, so that findLineEnd can add up unscaled character
    // widths.
    const int boxWidth = math_FloatToInt(float(right - x) / font.scaleX);
    const int lineHeight = font.font->MeasureChar('I').height;
    std::size_t start = 0;
    for (int line = 0;; ++line) {
        const std::size_t end = findLineEnd(*font.font, text, start, boxWidth);
        // Skipped lines are still measured, because their breaks decide where firstLine starts,
        // but y stays put, so the first drawn line lands at the top of the box.
        if (line >= firstLine) {
            drawWrappedLine(font, x, y, text.substr(start, end - start), mode, color);
            y += lineHeight;
        }
        if (end == text.size())
            return 0;
        if (y + lineHeight > bottom)
            return line + 1;
        start = end + 1;
        // Makes a carriage return and line feed pair count as one break.
        if (text.substr(start).starts_with('\n'))
            ++start;
    }
}
