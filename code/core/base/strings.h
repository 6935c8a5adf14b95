#pragma once

// Small operations on texts. Case means ASCII case, whatever the locale.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr char str_UpperChar(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

constexpr char str_LowerChar(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

std::string str_Upper(std::string_view text);
std::string str_Lower(std::string_view text);

bool str_EqualNoCase(std::string_view a, std::string_view b);
bool str_StartsWithNoCase(std::string_view text, std::string_view prefix);
bool str_EndsWithNoCase(std::string_view text, std::string_view suffix);

// Negative, zero or positive, comparing lower-cased characters.
int str_CompareNoCase(std::string_view a, std::string_view b);

// Without blanks, tabs and line ends at either end.
std::string_view str_Trim(std::string_view text);

// Any of the separators, blanks unless others are given, separates words, except between double quotes, which are
// dropped.
constexpr std::string_view kStrWhiteSpace = " \t\r\n\v\f";
std::vector<std::string> str_SplitWords(std::string_view line, std::string_view separators = " ");

// The number at the start of a text, or 0 when there is none. An integer wraps to 32 bits.
std::int32_t str_ToInt(std::string_view text);
double str_ToFloat(std::string_view text);

// "map.trn" gives "map"; str_WithExtension("map.trn", "til") gives "map.til".
std::string_view str_WithoutExtension(std::string_view fileName);
std::string str_WithExtension(std::string_view fileName, std::string_view extension);
