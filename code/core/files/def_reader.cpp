/*
 * Cuts a text into lines, splits each line into tokens and passes them to the caller's handler one
 * line at a time. The file-layer path and the loose-file path both end in dispatchLines, and
 * differ in how they fetch the text and in the function they pass to cut off the next line. The
 * line cutters shorten a shared view from the front, so no line is copied until it is tokenized.
 * Token lines live just for the handler call, so a handler must copy what it wants to keep.
 */
#include "core/files/def_reader.h"

#include "core/files/file.h"
#include "platform/files.h"

#include <algorithm>

namespace {

// In a loose text, what is longer than this goes on as the next line.
constexpr std::size_t kMaxLooseLineLength = 699;

// A length of npos takes all that is left, and the min keeps the step over the line end from
// passing the end of the text.
std::string_view takeUpTo(std::string_view& text, std::size_t length, std::size_t skipped)
{
    const std::string_view line = text.substr(0, length);
    text.remove_prefix(std::min(line.size() + skipped, text.size()));
    return line;
}

std::string_view takeDefinitionLine(std::string_view& text)
{
    return takeUpTo(text, text.find("\r\n"), 2);
}

std::string_view takeLooseLine(std::string_view& text)
{
    // A line ending in CR LF may be one byte longer, since a text-mode read sees the pair as one line feed.
    const bool pairAtLimit = text.size() > kMaxLooseLineLength && text.substr(kMaxLooseLineLength - 1, 2) == "\r\n";
    // With CR at index 698 and LF at 699, the search covers 700 bytes and finds the pair. Without
    // the extra byte the LF would be left over and count as an empty line of its own.
    const std::size_t end = text.substr(0, kMaxLooseLineLength + (pairAtLimit ? 1 : 0)).find('\n');
    if (end == text.npos)
        return takeUpTo(text, kMaxLooseLineLength, 0);
    const std::string_view line = takeUpTo(text, end, 1);
    return line.ends_with('\r') ? line.substr(0, end - 1) : line;
}

// Skipped lines still count, so the numbers match the text. After the last line the handler gets
// null and the next number, which is 1 for an empty text; a handler that stopped the reading does
// not get that call.
int dispatchLines(std::string_view text, std::string_view (*takeLine)(std::string_view&), DefLineHandler handler)
{
    int lineNumber = 1;
    for (; !text.empty(); ++lineNumber) {
        const DefTokens tokens = def_Tokenize(takeLine(text));
        if (tokens.count == 0 || tokens[0].starts_with('/'))
            continue;
        if (const int result = handler(&tokens, lineNumber))
            return result;
    }
    return handler(nullptr, lineNumber);
}

} // namespace

int def_ReadFile(std::string_view fileName, DefLineHandler handler, std::uint32_t key)
{
    // The restored text is a view into this block, so the block has to live until the handler has
    // seen the last line.
    const HeapBytes file = file_LoadFileEx(fileName);
    // The loader gives the same null for a missing file and a failed load, so a second lookup
    // tells them apart.
    if (!file)
        return file_Exists(fileName) ? kDefOutOfMemory : kDefFileMissing;
    return def_ReadText(def_RestoreText(file.bytes(), key), handler);
}

int def_ReadText(std::string_view text, DefLineHandler handler)
{
    return dispatchLines(text, takeDefinitionLine, handler);
}

int file_ReadLines(std::string_view fileName, DefLineHandler handler)
{
    const auto text = file_IsSafeName(fileName) ? platform::readTextFile(fileName) : std::nullopt;
    return text ? dispatchLines(*text, takeLooseLine, handler) : kDefFileMissing;
}

DefTokens def_Tokenize(std::string_view line)
{
    // The explicit length makes the zero byte part of the set; without it the set would end at the
    // semicolon.
    constexpr std::string_view kLineEnders(";\0", 2);
    DefTokens tokens;
    line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
    // The cut at 1000 leaves the last byte of the zeroed buffer as the terminator.
    line = line.substr(0, std::min<std::size_t>(line.find_first_of(kLineEnders), DefTokens::kMaxLineLength));
    if (line.empty())
        return tokens;
    line.copy(tokens.line, line.size());

    // The terminator is scanned too: after a separator it starts an empty token.
    bool quoted = false;
    bool atTokenStart = true;
    for (std::size_t i = 0; i <= line.size() && tokens.count < DefTokens::kMaxTokens; ++i) {
        char& c = tokens.line[i];
        // Separators and quotes become zeros, which end the token before them. NAME "a b" gives
        // NAME, a b and, since the closing quote ends the line, an empty third token.
        if (c == '"' || (!quoted && (c == ' ' || c == '\t' || c == ','))) {
            quoted ^= c == '"';
            c = '\0';
            atTokenStart = true;
        } else if (atTokenStart) {
            tokens.starts[tokens.count++] = std::uint16_t(i);
            atTokenStart = false;
        }
    }
    return tokens;
}

std::string_view def_RestoreText(std::span<std::byte> file, std::uint32_t key)
{
    if (key == kPlainTextKey)
        return bytes_AsText(file);
    // A file shorter than the prefix gives an empty body. The prefix must go first, because
    // unscrambling reverses exactly the bytes it is given.
    const std::span<std::byte> body = file.subspan(std::min(kScrambledPrefixSize, file.size()));
    data_Unscramble(body, key);
    return bytes_AsText(body);
}

std::string str_SetExtension(std::string_view fileName, std::string_view extension)
{
    // The extension comes without its dot: "map.old.txt" with "def" gives "map.def", and a name
    // without a dot just gains the extension.
    return std::string(fileName.substr(0, fileName.find('.'))).append(".").append(extension);
}
