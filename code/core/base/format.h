#pragma once

// printf-style formatting that is safe with formats read from data. Each conversion is checked against its argument,
// and one that does not match, or has no argument, is copied as it stands. Length letters are ignored: the argument's
// own type decides, so "%ld" suits a 32-bit number.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

struct FormatArgument {
    enum class Kind { Integer32, Integer64, Real, Text };

    template <typename T>
    FormatArgument(const T& value)
    {
        if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
            kind = sizeof(T) > 4 ? Kind::Integer64 : Kind::Integer32;
            // NOLINTNEXTLINE(bugprone-signed-char-misuse): a character argument is its number.
            integer = std::int64_t(value);
        } else if constexpr (std::is_floating_point_v<T>) {
            kind = Kind::Real;
            real = value;
        } else if constexpr (std::is_pointer_v<T>) {
            text = value ? value : "";
        } else {
            text = value;
        }
    }

    Kind kind = Kind::Text;
    std::int64_t integer = 0;
    double real = 0;
    std::string_view text;
};

std::string str_FormatList(std::string_view format, std::initializer_list<FormatArgument> arguments);

// Takes integers, enumerators, floating-point numbers and anything that converts to a string_view.
template <typename... Arguments>
std::string str_Format(std::string_view format, const Arguments&... arguments)
{
    return str_FormatList(format, {FormatArgument(arguments)...});
}
