/*
 * Types captions, fades lines and runs up counters, each from a countdown or tick count held in
 * its event. Update changes that state once a tick and Draw only reads it. Places are given on a
 * 1024 by 768 screen and mapped onto the cinematic's viewport as they are drawn. The cinematic's
 * fonts sit in a table shared by captions and fading lines, loaded when first prepared and kept
 * until cine_ReleaseFont.
 */
#include "mission/cinematic/text_events.h"

#include "core/base/format.h"
#include "core/files/file.h"
#include "graphics/brelk/font.h"
#include "mission/game_fonts.h"

#include <algorithm>

namespace {

constexpr int kKeyTicks = 4;
constexpr int kNewLineTicks = 12;
constexpr int kReadingTicks = 62;
constexpr int kCaptionLines = 3;
constexpr int kLineHeight = 28;
// Two neighbouring bits of the tick: the cursor is hidden for ticks 0 to 7 of every 32 and shown
// for 8 to 31.
constexpr int kCursorTickBits = 0x18;
constexpr int kCountTicks = 4;

constexpr std::uint32_t kPlainTextColour = 0x808080;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

// The face is used when the font file cannot be read.
struct CineFontRecord {
    std::string_view faceName;
    int height = 0;
    FontStyleFlags style;
    std::unique_ptr<GFont> font;
};

// The first entry alone has a face to fall back on; the others start empty.
std::array<CineFontRecord, kCineFonts> fontTable = {{{"Courier New", 20, {FontStyle::Bold, FontStyle::Outline}, {}}}};

// Gives null for an index outside the table, which includes the negative numbers of the game's own
// fonts, so preparing a line in one of those loads nothing.
CineFontRecord* fontRecord(int index)
{
    return index >= 0 && index < kCineFonts ? &fontTable[index] : nullptr;
}

bool loadFont(CineFontRecord& record)
{
    // The font object is made before the file is read, so it exists even when this returns false.
    record.font = std::make_unique<GFont>();
    const HeapBytes file = file_LoadFileEx("couri20b.fnt");
    return file && record.font->InitFromMemory(file.bytes()) == GhwResult::Ok;
}

float screenX(float x)
{
    // In a viewport 640 wide that starts at 0, an x of 512 lands on 320.
    return x / 1024 * float(cine_State.viewport.width()) + float(cine_State.viewport.x1);
}

float screenY(float y)
{
    return y / 768 * float(cine_State.viewport.height()) + float(cine_State.viewport.y1);
}

void drawInCineFont(int index, GhwPointF place, std::uint32_t colour, std::string_view text, TextFlags flags)
{
    const CineFontRecord* record = fontRecord(index);
    // Glyphs are at their natural size in a viewport 640 wide, though places are counted in
    // 1024ths.
    const float scale = float(cine_State.viewport.width()) / 640;
    if (record && record->font)
        record->font->DrawText(screenX(place.x), screenY(place.y), colour, text, scale, scale, flags);
}

const FontHandle* gameFont(int index)
{
    switch (index) {
    case kCineSmallFont: return &gameloop_Fonts.small;
    case kCineMediumFont: return &gameloop_Fonts.medium;
    case kCineLargeFont: return &gameloop_Fonts.large;
    default: return nullptr;
    }
}

} // namespace

void cine_ReleaseFont(int index)
{
    fontTable[index].font.reset();
}

CineTeletype& cine_NewTeletype(int start, int duration, std::string_view text, GhwPointF place, int font)
{
    int lines = 1;
    int needed = kReadingTicks;
    std::size_t length = 0;
    for (const char character : text) {
        if (character == '\n') {
            // The third newline ends the caption and is itself left out, as length has not counted
            // it yet.
            if (lines == kCaptionLines)
                break;
            ++lines;
            needed += kNewLineTicks;
        } else if (character != '\r') {
            // A carriage return adds no time but stays in the text.
            needed += kKeyTicks;
        }
        ++length;
    }

    // "AB" and "C" on two lines need 62 + 3 * 4 + 12 = 86 ticks, so a shorter duration is raised
    // to that.
    auto& caption = cine_NewEvent<CineTeletype>(start, std::max(duration, needed));
    caption.text = text.substr(0, length);
    caption.font = font;
    // Short captions are pushed down to end on the same row: one line starts 2 * 28 = 56 lower,
    // three lines do not move.
    caption.place = {place.x, place.y + float((kCaptionLines - lines) * kLineHeight)};
    cine_TeletypeStart(caption);
    return caption;
}

void cine_TeletypePrepare(const CineTeletype& caption)
{
    CineFontRecord* record = fontRecord(caption.font);
    // The fallback face is built into the object that loadFont has just made.
    if (record && !record->font && !loadFont(*record))
        record->font->InitFromWindowsFont(record->faceName, record->height, record->style);
}

void cine_TeletypeStart(CineTeletype& caption)
{
    caption.shown = 0;
    caption.countdown = kKeyTicks;
}

void cine_TeletypeUpdate(CineTeletype& caption)
{
    const std::string_view text = caption.text;
    if (caption.countdown > 0) {
        --caption.countdown;
    } else if (caption.shown < text.size()) {
        ++caption.shown;
        // Looks at the character that comes next, so the longer wait falls before a line break.
        // From a countdown of 4, four updates count down and the fifth shows the character.
        caption.countdown = text.substr(caption.shown).starts_with('\n') ? kNewLineTicks : kKeyTicks;
    }
}

void cine_TeletypeDraw(const CineTeletype& caption)
{
    std::string typed(caption.text.view().substr(0, caption.shown));
    if (cine_State.tick & kCursorTickBits)
        typed += '_';
    drawInCineFont(caption.font, caption.place, cine_WithOpacity(kPlainTextColour, 1), typed, {});
}

void cine_TextFadePrepare(const CineTextFade& line)
{
    CineFontRecord* record = fontRecord(line.font);
    if (record && !record->font)
        loadFont(*record);
}

void cine_TextFadeStart(CineTextFade& line)
{
    line.opacity = 0;
    line.elapsed = 0;
}

void cine_TextFadeUpdate(CineTextFade& line)
{
    // With 100 ticks, 10 in and 20 out, the fifth update gives 5/10 and the ninetieth, with 10
    // left, gives 10/20. A fade of no ticks never reaches its division. The last update finds left
    // at -1, which the check above 0 turns into 0 when there is a fade-out.
    const int left = line.duration - ++line.elapsed;
    if (line.elapsed < line.fadeInTicks)
        line.opacity = float(line.elapsed) / float(line.fadeInTicks);
    else if (left < line.fadeOutTicks)
        line.opacity = left > 0 ? float(left) / float(line.fadeOutTicks) : 0;
    else
        line.opacity = 1;
}

void cine_TextFadeDraw(const CineTextFade& line)
{
    // A null handle means the number is not one of the game's fonts, and the cinematic's table is
    // tried instead.
    const FontHandle* handle = gameFont(line.font);
    if (!handle) {
        drawInCineFont(line.font, line.place, cine_WithOpacity(kPlainTextColour, line.opacity), line.text,
                       TextFlag::Centered);
    } else if (handle->font) {
        handle->font->DrawText(screenX(line.place.x), screenY(line.place.y),
                               cine_WithOpacity(kCinePictureColour, line.opacity), line.text, handle->scaleX,
                               handle->scaleY, TextFlag::Centered);
    }
}

void cine_CounterStart(CineCounter& counter)
{
    counter.shown = 0;
    counter.countdown = kCountTicks;
}

void cine_CounterUpdate(CineCounter& counter)
{
    if (counter.countdown > 0) {
        --counter.countdown;
        return;
    }
    // Moves towards the target by at most one step and never past it: a target of 700 with a step
    // of 300 shows 300, 600, 700. The step must not be negative, or the bounds of the clamp cross.
    counter.shown += std::clamp(counter.target - counter.shown, -counter.step, counter.step);
    counter.countdown = kCountTicks;
}

void cine_CounterDraw(const CineCounter& counter)
{
    const FontHandle& font = gameloop_Fonts.medium;
    const int y = int(screenY(counter.y));
    text_DrawLeft(font, int(screenX(counter.labelX)), y, counter.label, kWhite);
    // A negative count hides the middle column, and a negative outOf leaves the count alone, as 7
    // in place of 7/12.
    if (counter.count >= 0) {
        const std::string ratio = str_Format(counter.outOf < 0 ? "%ld" : "%ld/%ld", counter.count, counter.outOf);
        text_DrawRight(font, int(screenX(counter.ratioX)), y, ratio, kWhite);
    }
    text_DrawRight(font, int(screenX(counter.valueX)), y, str_Format("%ld", counter.shown), kWhite);
}
