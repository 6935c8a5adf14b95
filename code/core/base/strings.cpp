#include "core/base/strings.h"

#include <algorithm>
#include <charconv>

namespace {

// Drops leading white space and one sign, and tells whether that was a minus.
bool takeSign(std::string_view& text)
{
    text = str_Trim(text);
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    return negative;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::string str_Upper(std::string_view text)
{
    std::string result(text);
    std::ranges::transform(result, result.begin(), str_UpperChar);
    return result;
}

std::string str_Lower(std::string_view text)
{
    std::string result(text);
    std::ranges::transform(result, result.begin(), str_LowerChar);
    return result;
}

int str_CompareNoCase(std::string_view a, std::string_view b)
{
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const int difference = std::uint8_t(str_LowerChar(a[i])) - std::uint8_t(str_LowerChar(b[i]));
        if (difference != 0)
            return difference;
    }
    return int(a.size() > b.size()) - int(a.size() < b.size());
}

bool str_EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && str_CompareNoCase(a, b) == 0;
}

bool str_StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return str_EqualNoCase(text.substr(0, prefix.size()), prefix);
}

bool str_EndsWithNoCase(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && str_EqualNoCase(text.substr(text.size() - suffix.size()), suffix);
}

std::string_view str_Trim(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(kStrWhiteSpace);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kStrWhiteSpace) - first + 1);
}

std::int32_t str_ToInt(std::string_view text)
{
    const bool negative = takeSign(text);
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < text.size() && isDigit(text[i]); ++i)
        value = value * 10 + std::uint32_t(text[i] - '0');
    return std::int32_t(negative ? 0u - value : value);
}

double str_ToFloat(std::string_view text)
{
    const bool negative = takeSign(text);
    if (text.empty() || !(isDigit(text[0]) || text[0] == '.'))
        return 0;
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return negative ? -value : value;
}

std::string_view str_WithoutExtension(std::string_view fileName)
{
    const std::size_t mark = fileName.find_last_of("./\\");
    return mark != std::string_view::npos && fileName[mark] == '.' ? fileName.substr(0, mark) : fileName;
}

std::string str_WithExtension(std::string_view fileName, std::string_view extension)
{
    return std::string(str_WithoutExtension(fileName)).append(".").append(extension);
}

std::vector<std::string> str_SplitWords(std::string_view line, std::string_view separators)
{
    std::vector<std::string> words;
    bool inWord = false;
    bool quoted = false;
    for (char c : line) {
        if (!quoted && separators.find(c) != std::string_view::npos) {
            inWord = false;
            continue;
        }
        if (!inWord)
            words.emplace_back();
        inWord = true;
        if (c == '"')
            quoted = !quoted;
        else
            words.back() += c;
    }
    return words;
}
