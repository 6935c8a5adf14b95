#pragma once

// The line reader that the definition files share. Blanks, tabs and commas separate tokens, double quotes group them,
// and ';' starts a comment even inside quotes. A line that ends in a separator has one more, empty, token.

#include "core/base/function_ref.h"
#include "core/base/strings.h"
#include "core/files/scramble.h"

#include <cstdint>
#include <string>
#include <string_view>

struct DefTokens {
    static constexpr int kMaxTokens = 30;
    static constexpr int kMaxLineLength = 1000;

    int count = 0;

    // Token 0 is the keyword. A token that the line does not have is empty, and reads as the number 0.
    std::string_view operator[](int index) const { return index >= 0 && index < count ? &line[starts[index]] : ""; }
    bool is(int index, std::string_view word) const { return str_EqualNoCase((*this)[index], word); }
    std::int32_t asInt(int index) const { return str_ToInt((*this)[index]); }
    double asFloat(int index) const { return str_ToFloat((*this)[index]); }

    char line[kMaxLineLength + 1] = {};
    std::uint16_t starts[kMaxTokens] = {};
};

// Gets each line that has tokens and does not begin with '/', with its number from 1, and then null after the last
// line. A result other than 0 stops the reading.
using DefLineHandler = FunctionRef<int(const DefTokens* tokens, int lineNumber)>;

// The readers return one of these, or else what the handler returned last.
constexpr int kDefFileMissing = 1;
constexpr int kDefOutOfMemory = 2;

// Reads through the file layer. Only CR LF ends a line. The key is kDefinitionKey or kPlainTextKey.
int def_ReadFile(std::string_view fileName, DefLineHandler handler, std::uint32_t key);
int def_ReadText(std::string_view text, DefLineHandler handler);

// Reads a loose plain file, whose lines may end in LF alone.
int file_ReadLines(std::string_view fileName, DefLineHandler handler);

DefTokens def_Tokenize(std::string_view line);

// The text of a stored definition file, restored in place.
std::string_view def_RestoreText(std::span<std::byte> file, std::uint32_t key);

// The name with the extension in place of everything after its first '.'.
std::string str_SetExtension(std::string_view fileName, std::string_view extension);
