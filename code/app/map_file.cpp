/*
 * Turns the text of a map file into a table that tells which symbol an address belongs to. The
 * parser goes through the text once, cutting lines and words as views, and fills the storage lent
 * by the caller. No text is copied, so both the text and the storage must outlive the table.
 */
#include "app/map_file.h"

#include "core/base/strings.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace {

constexpr std::size_t kMaxLineLength = 2047;
constexpr std::uint64_t kFunctionReach = 0x4000;

struct Words {
    std::array<std::string_view, 5> first;
    std::size_t count = 0;
};

std::string_view takeUpTo(std::string_view& text, std::string_view ends)
{
    const std::string_view taken = text.substr(0, text.find_first_of(ends));
    // The end character goes too, or the view runs empty when there is none. "ab\r\ncd" gives
    // "ab", an empty line and "cd"; the empty line has no words and matches no case.
    text.remove_prefix(std::min(taken.size() + 1, text.size()));
    return taken;
}

Words splitWords(std::string_view line)
{
    Words words;
    while (!line.empty()) {
        const bool quoted = line.starts_with('"');
        line.remove_prefix(quoted);
        const std::string_view word = takeUpTo(line, quoted ? "\"" : " ");
        // Counting goes on past the fifth word, so that a longer line is not mistaken for one of
        // five words.
        if (!word.empty() && words.count++ < words.first.size())
            words.first[words.count - 1] = word;
    }
    return words;
}

std::uint64_t readHex(std::string_view digits)
{
    std::uint64_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    return value;
}

} // namespace

const Symbol* SymbolTable::find(std::uint64_t address) const
{
    // Most words of a stack are no code addresses, and need no search.
    if (address >= highestAddress + kFunctionReach)
        return nullptr;
    const Symbol* best = nullptr;
    for (const Symbol& symbol : symbols)
        if (symbol.address <= address && (!best || symbol.address > best->address))
            best = &symbol;
    // With symbols at 0x1000 and 0x1400, address 0x1450 gives the second, 0x50 into it. Of symbols
    // with equal addresses the first in the file wins.
    return best && address - best->address < kFunctionReach ? best : nullptr;
}

platform::Pages sys_ReadMapFile(const char* fileName)
{
    return platform::Pages(fileName);
}

// Map file: the module's name on a line of its own; a heading that begins with "Address"; then per symbol
//     section:offset  name  hexadecimal-address  [marker]  object
SymbolTable sys_ParseMapFile(std::string_view text, std::span<Symbol> storage)
{
    SymbolTable table;
    std::size_t count = 0;
    bool inSymbols = false;
    while (!text.empty() && count < storage.size()) {
        const auto [word, wordCount] = splitWords(takeUpTo(text, "\r\n").substr(0, kMaxLineLength));
        // An empty line leaves word[0] an empty view, so the tests below may read it.
        if (wordCount == 1)
            table.moduleName = word[0];
        else if (str_EqualNoCase(word[0], "Address"))
            inSymbols = true;
        else if (inSymbols && (wordCount == 4 || wordCount == 5) && word[0].find(':') != std::string_view::npos)
            storage[count++] = {.name = word[1], .object = word[wordCount - 1], .address = readHex(word[2])};
    }
    table.symbols = storage.first(count);
    for (const Symbol& symbol : table.symbols)
        table.highestAddress = std::max(table.highestAddress, symbol.address);
    return table;
}
