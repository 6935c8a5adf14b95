#pragma once

// The types in which files and packets are passed around.

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

using Bytes = std::vector<std::byte>;
using ByteSpan = std::span<const std::byte>;

inline ByteSpan bytes_OfText(std::string_view text)
{
    return std::as_bytes(std::span(text));
}

inline std::string_view bytes_AsText(ByteSpan bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
