#pragma once

// Text tables, and the source in which they are written:
//
//     ; A comment has a line of its own.
//     [Section]
//     KEY = The text, with \n, \r, \t, \\ and \xE9 for what cannot be typed.
//     PADDED = "  Quotes keep the blanks at both ends.  "
//     "=" = They also allow any key.
//
// A section may be opened again, as happens when several files make one table. Entries keep their order within it.

#include "core/base/bytes.h"

#include <optional>
#include <string>

namespace sample {

struct TextEntry {
    std::string key;
    std::string text;
};

struct TextSection {
    std::string name;
    std::vector<TextEntry> entries;
};

// Nothing, with the line on standard error, when a line makes no sense or gives a key a second, different text.
std::optional<std::vector<TextSection>> parseTextTable(std::string_view source);

Bytes writeTextTable(const std::vector<TextSection>& sections);

} // namespace sample
