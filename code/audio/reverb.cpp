/*
 * Reads reverb presets from a text file into the mixer's table. reverb_Parse walks the presets in
 * order, and for each one readPreset pulls five lines through a ReverbReader, which turns text
 * into gains and delays. Errors are not passed back step by step: the reader keeps the first one,
 * and the callers look at it once a preset has been read. reverb_LoadDefs ties this to the file on
 * disk and makes an error fatal.
 */
#include "audio/reverb.h"

#include "audio/mixer/frame.h"
#include "core/base/errors.h"
#include "core/base/format.h"
#include "core/base/strings.h"
#include "core/files/file.h"

namespace {

constexpr std::size_t kLongestLine = 160;
constexpr std::size_t kMostSeparators = 79;
constexpr std::size_t kMostDigits = 10;
constexpr int kFramesPerMillisecond = 22;
constexpr std::string_view kDigits = "0123456789ABCDEF";

// A title line, then five lines for each preset: send gains, delay A, gains B, delay B, gains A. Lines that begin with
// ';' or '>' are comments, and '<' ends the list. After the first error every further step does nothing.
class ReverbReader {
public:
    // Swallows the title line, so the first nextLine already looks for a preset.
    explicit ReverbReader(std::string_view text) : rest(text) { takeLine(); }

    // Moves to the next line that says something. False at the end of the text.
    bool nextLine()
    {
        while (!error && !rest.empty()) {
            takeLine();
            line = str_Trim(line);
            if (!line.empty() && line[0] != ';' && line[0] != '>')
                return !error;
        }
        // An emptied line makes any later number() fail, which is how a preset cut short by the
        // end of the text is reported.
        line = {};
        return false;
    }

    bool atEndMark() const { return line.starts_with('<'); }
    // Braces evaluate from left to right, so the first number on the line goes to lane 0.
    ReverbLanes gains() { return {mix_WidenGain(number()), mix_WidenGain(number())}; }
    // Milliseconds become negative frames: 180 in the file gives -3960.
    std::int32_t delay() { return -(number() * kFramesPerMillisecond); }

    std::optional<std::string> error;

private:
    void takeLine()
    {
        ++lineNumber;
        // Only '\r' ends a line, and a '\n' straight after it is dropped with it. Without a '\r'
        // the rest of the text is one line.
        line = rest.substr(0, rest.find('\r'));
        rest.remove_prefix(std::min(line.size() + 1, rest.size()));
        if (rest.starts_with('\n'))
            rest.remove_prefix(1);
        if (line.size() > kLongestLine)
            error = str_Format("REVERB: Error L - Line #%04d in 12345678.123\r\n", lineNumber);
    }

    std::int32_t number()
    {
        line.remove_prefix(std::min({line.find_first_not_of(" \t,"), line.size(), kMostSeparators}));
        // An exhausted line counts as '\r', which is no digit and so becomes a bad number, shown
        // as '!'.
        const char first = line.empty() ? '\r' : line[0];
        const bool negative = first == '-';
        // A number has to start with a decimal digit or '-', so hexadecimal values that begin with
        // a letter need a leading zero: 0FFH.
        if (!negative && (first < '0' || first > '9')) {
            const char shown = std::uint8_t(first) < ' ' ? '!' : first;
            if (!error)
                error = str_Format("REVERB: \"%c\" Bad Number - Line #%04d\r\n", shown, lineNumber);
            return 0;
        }
        line.remove_prefix(negative);
        const std::string word = str_Upper(line.substr(0, line.find_first_not_of("0123456789ABCDEFHabcdefh")));
        line.remove_prefix(word.size());
        return negative ? -convert(word) : convert(word);
    }

    static std::int32_t convert(std::string_view word)
    {
        // A final B marks binary only when all before it is 0 or 1: "101B" is 5, while "12B" is
        // decimal and stops at the B, giving 12.
        const bool binary = word.ends_with('B') && word.find_first_not_of("01") == word.size() - 1;
        const std::size_t base = word.ends_with('H') ? 16 : binary ? 2 : 10;
        std::uint32_t value = 0;
        for (char c : word.substr(0, kMostDigits)) {
            const std::size_t digit = kDigits.find(c);
            // Also stops at the H suffix, for which find returns npos, larger than any base.
            if (digit >= base)
                break;
            value = std::uint32_t(value * base + digit);
        }
        return std::int32_t(value);
    }

    std::string_view rest;
    std::string_view line;
    int lineNumber = 0;
};

// The results of nextLine can be ignored, because a missing line leaves an error in the reader.
// The caller must check that before using the preset.
ReverbPreset readPreset(ReverbReader& in)
{
    ReverbPreset preset;
    preset.sendGains = in.gains();
    in.nextLine();
    preset.delayA = in.delay();
    in.nextLine();
    preset.gainsB = in.gains();
    in.nextLine();
    preset.delayB = in.delay();
    in.nextLine();
    preset.gainsA = in.gains();
    return preset;
}

} // namespace

HeapBytes audio_LoadReverbFile(std::string_view fileName)
{
    HeapBytes file = file_LoadLoose(fileName);
    if (file)
        mem_SetName(file.data(), "Reverb");
    return file;
}

std::optional<std::string> reverb_Parse(std::string_view text, ReverbPresets& presets)
{
    ReverbReader in(text);
    for (ReverbPreset& preset : presets) {
        if (!in.nextLine() || in.atEndMark())
            break;
        const ReverbPreset read = readPreset(in);
        // A preset with an error in it is dropped whole, but those read before it stay
        // overwritten. Presets the text does not reach keep their values.
        if (!in.error)
            preset = read;
    }
    return in.error;
}

void reverb_LoadDefs(ReverbPresets& presets)
{
    const HeapBytes file = audio_LoadReverbFile("reverb.def");
    if (!file)
        return;
    if (const std::optional<std::string> error = reverb_Parse(bytes_AsText(file.bytes()), presets))
        main_FatalError(*error);
}
