#pragma once

// The syntax of menu description files, without their meaning:
//
//     KIND name { KEY=value; KEY="a quoted value" }   // a comment
//
// An entry ends at a semicolon or with its line, and only the first word of a value counts.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

constexpr std::size_t kMaxMnuEntries = 256;

struct MnuEntry {
    std::string_view key;
    std::string_view value; // Empty when the entry has none
};

// Its texts point into the text being parsed.
struct MnuBlock {
    std::string_view kind;
    std::optional<std::string_view> name;
    std::vector<MnuEntry> entries;
};

// Answers false to halt the parse.
using MnuClient = bool (*)(const MnuBlock& block);

// Hands each complete block to the client. An error stops the parse and gives false; a block that the end of the text
// cuts short is merely dropped. Either way `stopLine` learns the line where the parse went wrong.
bool mn2_Parse(std::string_view text, MnuClient client, int* stopLine = nullptr);
