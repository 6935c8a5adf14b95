#pragma once

// How the readers of "ammo.def" and "powerup.def" complain, and the tables of named values that the readers share.

#include "core/base/strings.h"

#include <optional>
#include <string_view>

struct DefPlace {
    std::string_view fileName;
    int lineNumber = 0;
};

// Logs "file(line): subject at word with param parameter: message", without the parts that are empty.
void def_Report(const DefPlace& place, std::string_view subject, std::string_view message, std::string_view word = {},
                std::string_view parameter = {});

template <typename T>
struct NamedValue {
    std::string_view name;
    T value;
};

template <typename T, std::size_t N>
std::optional<T> def_FindValue(const NamedValue<T> (&table)[N], std::string_view name)
{
    for (const NamedValue<T>& row : table)
        if (str_EqualNoCase(row.name, name))
            return row.value;
    return std::nullopt;
}

// -1 when the name is not in the list.
template <std::size_t N>
int def_FindName(const std::string_view (&names)[N], std::string_view name)
{
    for (std::size_t i = 0; i < N; ++i)
        if (str_EqualNoCase(names[i], name))
            return int(i);
    return -1;
}

// How many lines begin with the keyword; nothing when the file cannot be read.
std::optional<int> def_CountBlocks(std::string_view fileName, std::string_view keyword);
