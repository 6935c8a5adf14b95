/*
 * Lays a page out as one box per word, then draws the part of it that the window shows. boxes runs
 * parallel to shown.words, so an index found in one is used in the other, and show rebuilds both
 * together. Boxes and rules are in page coordinates; top is the page row at the window's upper
 * edge, subtracted in blend and added in linkAt. Scrolling therefore changes only top and needs no
 * new layout.
 */
#include "platform/torvis/page_view.h"

#include <algorithm>

namespace torvis {
namespace {

constexpr std::string_view kFamily = "Liberation Sans";
constexpr int kEmsAcross = 44;
constexpr int kSmallestEm = 9;

constexpr std::uint32_t kOpaque = 0xFF000000;
constexpr int kSolid = 255;
constexpr int kRuleCoverage = 72;
constexpr int kHighlightCoverage = 48;

} // namespace

// A width of 880 gives an em of 20 and headings of 30; a width of 300 would give 6 and is raised
// to 9. A typeface may be null, which glyph and lineHeight allow for.
PageView::PageView(int width, int height) : width(width), height(height), em(std::max(width / kEmsAcross, kSmallestEm))
{
    faces[int(TextStyle::Body)].typeface = platform::Typeface::open({kFamily, em});
    faces[int(TextStyle::Bold)].typeface = platform::Typeface::open({kFamily, em, true});
    faces[int(TextStyle::Heading)].typeface = platform::Typeface::open({kFamily, em * 3 / 2, true});
}

void PageView::show(Page page)
{
    shown = std::move(page);
    top = 0;
    layOut();
}

const platform::Glyph& PageView::glyph(TextStyle style, char character)
{
    Face& face = faces[int(style)];
    // The cast keeps bytes above 127 from becoming negative indexes where char is signed. Each
    // glyph is made on first use and then kept.
    std::optional<platform::Glyph>& cached = face.glyphs[std::uint8_t(character)];
    if (!cached)
        cached = face.typeface ? face.typeface->glyph(std::uint8_t(character)) : platform::Glyph{};
    return *cached;
}

int PageView::measure(TextStyle style, std::string_view text)
{
    int total = 0;
    for (char character : text)
        total += glyph(style, character).advance;
    return total;
}

int PageView::lineHeight(TextStyle style) const
{
    const auto& typeface = faces[int(style)].typeface;
    return (typeface ? typeface->lineHeight() : em) + em / 4;
}

void PageView::layOut()
{
    boxes.clear();
    rules.clear();
    const int margin = em;
    Box line{margin, margin, 0, 0};
    for (const Word& word : shown.words) {
        const int wordWidth = measure(word.style, word.text);
        // No space is added at the start of a line.
        const int space = word.gap == Gap::Space && line.width > 0 ? measure(word.style, " ") : 0;
        // Lines break only at spaces, so words joined by Gap::None stay together, and a word too
        // wide for the line runs past the margin. With 840 pixels of room, 800 + 5 + 50 = 855
        // breaks.
        const bool overflows = space > 0 && line.width + space + wordWidth > width - 2 * margin;
        // The first word has no line above it to leave, so its gap adds no height.
        if (!boxes.empty() && (overflows || word.gap >= Gap::Line))
            line = {margin, line.y + line.height + (word.gap >= Gap::Paragraph ? em * 2 / 3 : 0), 0, 0};
        else
            line.width += space;
        if (word.gap == Gap::Rule) {
            rules.push_back({margin, line.y, width - 2 * margin, 1});
            // The rule takes the line's old top, and the text moves down to clear it.
            line.y += em * 2 / 3;
        }
        boxes.push_back({line.x + line.width, line.y, wordWidth, lineHeight(word.style)});
        line.width += wordWidth;
        line.height = std::max(line.height, boxes.back().height);
    }
    pageHeight = line.y + line.height + margin;

    // The blanks inside a link belong to it.
    for (std::size_t i = 1; i < boxes.size(); ++i)
        if (shown.words[i].link != kNoLink && shown.words[i].link == shown.words[i - 1].link &&
            boxes[i].y == boxes[i - 1].y)
            boxes[i - 1].width = boxes[i].x - boxes[i - 1].x;
}

int PageView::linkAt(int x, int y) const
{
    if (x < 0 || x >= width || y < 0 || y >= height)
        return kNoLink;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (const Box& box = boxes[i];
            x >= box.x && x < box.x + box.width && y + top >= box.y && y + top < box.y + box.height)
            return shown.words[i].link;
    return kNoLink;
}

void PageView::scrollBy(int pixels)
{
    // With a page of 1000 and a window of 400, top stays within 0 to 600. A page shorter than the
    // window stays at 0.
    top = std::clamp(top + pixels, 0, std::max(pageHeight - height, 0));
}

void PageView::scrollLines(int lines)
{
    scrollBy(lines * lineHeight(TextStyle::Body));
}

void PageView::scrollPages(int pages)
{
    // One line less than the window, so the last line read is still in view.
    scrollBy(pages * (height - lineHeight(TextStyle::Body)));
}

// Goes to the link's first word, and moves only when that is not wholly visible. Its top is then
// put at half the window's height, as far as scrollBy's limits allow. A link without words changes
// nothing.
void PageView::scrollTo(int link)
{
    const auto word = std::ranges::find(shown.words, link, &Word::link);
    if (word == shown.words.end())
        return;
    const Box& box = boxes[std::size_t(word - shown.words.begin())];
    if (box.y < top || box.y + box.height > top + height)
        scrollBy(box.y - height / 2 - top);
}

void PageView::blend(std::span<std::uint32_t> pixels, int x, int y, std::uint32_t colour, int coverage) const
{
    y -= top;
    if (x < 0 || x >= width || y < 0 || y >= height)
        return;
    std::uint32_t& pixel = pixels[std::size_t(y * width + x)];
    std::uint32_t mixed = kOpaque;
    for (int shift : {0, 8, 16}) {
        const int under = pixel >> shift & 0xFF;
        const int over = colour >> shift & 0xFF;
        // Signed arithmetic lets a channel go down as well as up: 200 towards 100 at coverage 48
        // gives 200 - 18 = 182. Coverage 0 keeps the pixel's colour and 255 replaces it.
        mixed |= std::uint32_t(under + (over - under) * coverage / kSolid) << shift;
    }
    pixel = mixed;
}

// Columns are cut at the window's right edge here; blend drops whatever else lies outside.
void PageView::fill(std::span<std::uint32_t> pixels, const Box& box, std::uint32_t colour, int coverage) const
{
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < std::min(box.x + box.width, width); ++x)
            blend(pixels, x, y, colour, coverage);
}

void PageView::drawWord(std::span<std::uint32_t> pixels, const Word& word, const Box& box, std::uint32_t colour)
{
    int pen = box.x;
    for (std::size_t i = 0; i < word.text.size() && pen < width; ++i) {
        const platform::Glyph& letter = glyph(word.style, word.text[i]);
        for (int y = 0; y < letter.height; ++y)
            for (int x = 0; x < letter.width; ++x)
                blend(pixels, pen + letter.left + x, box.y + letter.top + y, colour,
                      letter.coverage[std::size_t(y * letter.width + x)]);
        pen += letter.advance;
    }
}

void PageView::draw(std::span<std::uint32_t> pixels, int litLink)
{
    // blend indexes by the window's size, so a smaller buffer is left untouched.
    if (std::ssize(pixels) < width * height)
        return;
    std::ranges::fill(pixels, kOpaque | shown.background);
    for (const Box& rule : rules)
        fill(pixels, rule, shown.textColour, kRuleCoverage);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Word& word = shown.words[i];
        const Box& box = boxes[i];
        if (box.y + box.height < top || box.y >= top + height)
            continue;
        if (word.link != kNoLink) {
            // Drawn before the letters, so that they stand on top of the highlight. Coverage 0
            // leaves an unlit link's background as it was.
            fill(pixels, box, shown.linkColour, word.link == litLink ? kHighlightCoverage : 0);
            // With an em of 20 and a box 28 high, the underline lies 28 - 6 = 22 rows below the
            // box's top.
            fill(pixels, {box.x, box.y + box.height - em / 3, box.width, 1}, shown.linkColour, kSolid);
        }
        drawWord(pixels, word, box, word.link != kNoLink ? shown.linkColour : shown.textColour);
    }
}

} // namespace torvis
