/*
 * Appends values to a buffer through claim, which checks the room, and patches values already
 * written. After one failure later claims are empty, so nothing more is appended.
 */
#include "core/base/byte_writer.h"

#include <algorithm>

namespace {

void store(std::span<std::byte> field, std::uint32_t value)
{
    // Lowest byte first: 0x1234 in two bytes becomes 34 12, and bits beyond the field are dropped.
    for (std::byte& byte : field) {
        byte = std::byte(value);
        value >>= 8;
    }
}

} // namespace

// The next bytes, zeroed; empty when they do not fit.
std::span<std::byte> ByteWriter::claim(std::size_t count)
{
    if (failed || count > remaining()) {
        failed = true;
        return {};
    }
    length += count;
    if (grows)
        own.resize(length);
    // Fetched after the resize, which may have moved the buffer.
    const std::span<std::byte> room = storage().last(count);
    std::ranges::fill(room, std::byte{});
    return room;
}

void ByteWriter::little(std::uint32_t value, std::size_t width)
{
    store(claim(width), value);
}

void ByteWriter::patch(std::size_t offset, std::uint32_t value, std::size_t width)
{
    // Subtracting avoids the overflow that offset + width could have.
    if (offset > length || width > length - offset)
        failed = true;
    else
        store(storage().subspan(offset, width), value);
}

void ByteWriter::vec3(const FixedVec3& value)
{
    i32(value.x);
    i32(value.y);
    i32(value.z);
}

void ByteWriter::bytes(ByteSpan source)
{
    const std::span<std::byte> room = claim(source.size());
    std::copy_n(source.begin(), room.size(), room.begin());
}

void ByteWriter::padTo(std::size_t offset)
{
    if (offset < length)
        failed = true;
    else
        zeros(offset - length);
}

void ByteWriter::text(std::string_view text, std::size_t width)
{
    // Leaves room for at least one zero, so width must be 1 or more. At width 8, ten characters
    // become seven and a zero.
    text = text.substr(0, width - 1);
    chars(text);
    zeros(width - text.size());
}

void ByteWriter::terminatedText(std::string_view text)
{
    chars(text);
    u8(0);
}
