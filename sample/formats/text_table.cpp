/*
 * Parses line-based source text into sections of keys and texts, and packs such sections into one
 * binary table. The parser keeps the section last opened and gives it each further line, which is
 * split, unquoted and decoded on the way in. The writer puts out a header, fixed-size entries, the
 * texts, and last the section table with the names. Entries hold no key, so only the shared order
 * of sections and entries ties a text to its key.
 */
#include "sample/formats/text_table.h"

#include "core/base/byte_writer.h"
#include "core/base/strings.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace sample {
namespace {

// Takes what follows a backslash off the text.
char takeEscape(std::string_view& text)
{
    // The caller makes sure that at least one character is left.
    const char letter = text.front();
    text.remove_prefix(1);
    // `\xE9` takes two digits and gives the byte 0xE9. With fewer than two characters left, the x
    // stands for itself.
    if (letter == 'x' && text.size() >= 2) {
        unsigned code = 0;
        std::from_chars(text.data(), text.data() + 2, code, 16);
        text.remove_prefix(2);
        return char(code);
    }
    // Any other letter stands for itself, which is how `\\` and `\"` work.
    return letter == 'n' ? '\n' : letter == 'r' ? '\r' : letter == 't' ? '\t' : letter;
}

std::string_view unquoted(std::string_view text)
{
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    return text.size() >= 2 && text.front() == '"' && text.back() == '"' ? text.substr(1, text.size() - 2) : text;
}

std::string decodeText(std::string_view text)
{
    text = unquoted(text);
    std::string decoded;
    while (!text.empty()) {
        const char c = text.front();
        text.remove_prefix(1);
        // A backslash that ends the text has nothing to escape and is kept.
        decoded += c == '\\' && !text.empty() ? takeEscape(text) : c;
    }
    return decoded;
}

// Names match without regard to case, and the first spelling stays. Adding a section may move the
// others, so a reference from an earlier call must not be used after the next one.
TextSection& openSection(std::vector<TextSection>& sections, std::string_view name)
{
    const auto known = std::ranges::find_if(
        sections, [name](const TextSection& section) { return str_EqualNoCase(section.name, name); });
    return known != sections.end() ? *known : sections.emplace_back(TextSection{std::string(name), {}});
}

bool addEntry(TextSection& section, std::string_view line)
{
    // For a quoted key the search starts at its closing quote, so `"=" = x` splits at the second
    // equals sign. A quote that is never closed finds no split, and the line is refused.
    const std::size_t equals = line.find('=', line.starts_with('"') ? line.find('"', 1) : 0);
    if (equals == line.npos)
        return false;
    const TextEntry entry{std::string(unquoted(str_Trim(line.substr(0, equals)))),
                          decodeText(str_Trim(line.substr(equals + 1)))};
    // Repeating a key with the same text is accepted and stores nothing; a different text fails.
    for (const TextEntry& known : section.entries) {
        if (str_EqualNoCase(known.key, entry.key))
            return known.text == entry.text;
    }
    section.entries.push_back(entry);
    return true;
}

void writeSectionTable(ByteWriter& out, const std::vector<TextSection>& sections)
{
    constexpr std::size_t kSectionSize = 8;
    ByteWriter names;
    for (const TextSection& section : sections)
        names.terminatedText(section.name);

    out.u32(sections.size());
    for (const TextSection& section : sections) {
        // Counts from the first section record to this section's first key. All section names must
        // be in `names` before this loop, and the keys join only after their offset is taken. Two
        // sections called A and B make 4 bytes of names, so the first offset is 2 * 8 + 4 = 20.
        out.u32(sections.size() * kSectionSize + names.size());
        out.u32(section.entries.size());
        for (const TextEntry& entry : section.entries)
            names.terminatedText(entry.key);
    }
    out.bytes(names.written());
}

} // namespace

std::optional<std::vector<TextSection>> parseTextTable(std::string_view source)
{
    std::vector<TextSection> sections;
    TextSection* section = nullptr;
    while (!source.empty()) {
        // Without a further newline the search gives the largest size, which the minimum turns
        // into the rest of the source.
        const std::size_t length = std::min(source.find('\n'), source.size());
        const std::string_view line = str_Trim(source.substr(0, length));
        source.remove_prefix(std::min(length + 1, source.size()));
        if (line.empty() || line.front() == ';')
            continue;
        // A lone "[" does not end in "]", so there are at least two characters to take off.
        if (line.front() == '[' && line.back() == ']') {
            section = &openSection(sections, line.substr(1, line.size() - 2));
        } else if (!section || !addEntry(*section, line)) {
            std::fprintf(stderr, "Not a new key of a section: %s\n", std::string(line).c_str());
            return std::nullopt;
        }
    }
    return sections;
}

Bytes writeTextTable(const std::vector<TextSection>& sections)
{
    constexpr std::size_t kHeaderSize = 16;
    constexpr std::size_t kEntrySize = 16;
    ByteWriter entries;
    ByteWriter texts;
    for (const TextSection& section : sections) {
        for (const TextEntry& entry : section.entries) {
            // The offset counts from the start of the texts, so it is taken before the text is
            // added.
            entries.u32(texts.size());
            entries.zeros(kEntrySize - 4);
            texts.terminatedText(entry.text);
        }
    }

    ByteWriter out;
    out.u32(0);
    // The section table is not counted, so this is also the offset at which it starts.
    out.u32(kHeaderSize + entries.size() + texts.size());
    out.u32(0);
    out.u32(entries.size() / kEntrySize);
    out.bytes(entries.written());
    out.bytes(texts.written());
    writeSectionTable(out, sections);
    return out.take();
}

} // namespace sample
