/*
 * Formats printf-style text from typed arguments. str_FormatList copies plain text,
 * parseConversion splits off each conversion, and convert lets snprintf print it if its letter
 * suits the argument's kind. A conversion without a fitting argument is copied out as written.
 */
#include "core/base/format.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

using Kind = FormatArgument::Kind;

constexpr std::string_view kDigits = "0123456789";
// A fourth digit is taken for the letter, so "%1234d" prints unchanged.
constexpr std::size_t kMostWidthDigits = 3;

struct Conversion {
    std::string_view source; // From the percent sign through the letter.
    std::string layout;      // The percent sign, flags, width and precision.
    char letter = '\0';
};

bool isOneOf(char c, std::string_view set)
{
    return set.find(c) != std::string_view::npos;
}

Conversion parseConversion(std::string_view text)
{
    std::size_t end = 1;
    const auto pass = [&](std::string_view set, std::size_t most) {
        for (std::size_t n = 0; n < most && end < text.size() && isOneOf(text[end], set); ++n)
            ++end;
    };
    pass("-+ #0", text.size());
    pass(kDigits, kMostWidthDigits);
    if (text.substr(end).starts_with('.')) {
        ++end;
        pass(kDigits, kMostWidthDigits);
    }
    // Length letters are left out, because convert adds what the argument's kind needs: "%-5ld"
    // gives "%-5" and 'd'.
    const std::string layout(text.substr(0, end));
    pass("hlz", 2);
    // If the text ends early, the letter is zero and matches no kind.
    return {text.substr(0, end + 1), layout, end < text.size() ? text[end] : '\0'};
}

template <typename T>
std::string print(const std::string& format, T value)
{
    // The first call only measures; a failure counts as length 0. The second also writes the
    // terminator, hence the extra 1.
    std::string text(std::size_t(std::max(0, std::snprintf(nullptr, 0, format.c_str(), value))), '\0');
    std::snprintf(text.data(), text.size() + 1, format.c_str(), value);
    return text;
}

std::optional<std::string> convert(const Conversion& conversion, const FormatArgument& argument)
{
    const char letter = conversion.letter;
    const std::string format = conversion.layout + letter;
    if (argument.kind == Kind::Integer32 && isOneOf(letter, "diuxXoc"))
        return print(format, std::int32_t(argument.integer));
    if (argument.kind == Kind::Integer64 && isOneOf(letter, "diuxXo"))
        return print(conversion.layout + "ll" + letter, static_cast<long long>(argument.integer));
    if (argument.kind == Kind::Real && isOneOf(letter, "feEgG"))
        return print(format, argument.real);
    // snprintf needs a terminated string, which a view may not be, so the text is copied.
    if (argument.kind == Kind::Text && letter == 's')
        return print(format, std::string(argument.text).c_str());
    return std::nullopt;
}

} // namespace

std::string str_FormatList(std::string_view format, std::initializer_list<FormatArgument> arguments)
{
    std::string result;
    const FormatArgument* next = arguments.begin();
    while (!format.empty()) {
        const std::size_t plain = std::min(format.find('%'), format.size());
        result += format.substr(0, plain);
        format.remove_prefix(plain);
        if (format.empty())
            break;

        const Conversion conversion = parseConversion(format);
        format.remove_prefix(conversion.source.size());
        // A percent letter uses no argument. Other conversions use one up even if it does not fit,
        // so later arguments keep their places.
        if (conversion.letter == '%')
            result += '%';
        else if (next == arguments.end())
            result += conversion.source;
        else
            result += convert(conversion, *next++).value_or(std::string(conversion.source));
    }
    return result;
}
