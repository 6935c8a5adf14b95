#pragma once

// Reads little-endian fields from untrusted bytes. A read past the end yields zeros and marks the reader as failed for
// good, so a loader reads a whole record and asks ok() once.

#include "core/base/bytes.h"
#include "core/base/fixed.h"
#include "core/base/fixed_text.h"

#include <bit>
#include <cstdint>

class ByteReader {
public:
    explicit ByteReader(ByteSpan bytes) : data(bytes) {}

    std::uint8_t u8() { return std::uint8_t(little(1)); }
    std::uint16_t u16() { return std::uint16_t(little(2)); }
    std::uint32_t u32() { return little(4); }
    std::int8_t i8() { return std::int8_t(u8()); }
    std::int16_t i16() { return std::int16_t(u16()); }
    std::int32_t i32() { return std::int32_t(u32()); }
    float f32() { return std::bit_cast<float>(u32()); }
    FixedVec3 vec3() { return {i32(), i32(), i32()}; }

    // Empty when fewer bytes are left.
    ByteSpan bytes(std::size_t count);
    ByteSpan rest() { return bytes(remaining()); }

    // A field of the given width, up to its first zero byte. The view points into the bytes being read.
    std::string_view field(std::size_t width);

    // A field of N bytes, cut to N - 1 characters.
    template <std::size_t N>
    FixedText<N> text()
    {
        return field(N);
    }

    // A text that ends with a zero byte; it fails without one.
    std::string_view terminatedText();

    // Reads as many bytes as the text has and tells whether they are that text.
    bool matches(std::string_view magic) { return bytes_AsText(bytes(magic.size())) == magic; }

    // A reader of its own over the next bytes, for a record of a stated size.
    ByteReader record(std::size_t size);

    void skip(std::size_t count) { bytes(count); }
    void seek(std::size_t offset);
    void fail() { failed = true; }

    // Whether that many records are left; ask before sizing a table by a count from the data.
    bool holds(std::int64_t count, std::size_t recordSize) const
    {
        return count >= 0 && std::uint64_t(count) <= remaining() / recordSize;
    }

    bool ok() const { return !failed; }
    bool atEnd() const { return remaining() == 0; }
    std::size_t position() const { return cursor; }
    std::size_t remaining() const { return failed ? 0 : data.size() - cursor; }
    std::size_t size() const { return data.size(); }

private:
    std::uint32_t little(std::size_t width)
    {
        if (width > remaining()) {
            failed = true;
            return 0;
        }
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < width; ++i)
            value |= std::uint32_t(data[cursor++]) << (8 * i);
        return value;
    }

    ByteSpan data;
    std::size_t cursor = 0;
    bool failed = false;
};
