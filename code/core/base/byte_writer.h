#pragma once

// Writes little-endian fields, either into a buffer of its own that grows or into the caller's fixed one. What does not
// fit a fixed buffer is dropped and marks the writer as failed for good.

#include "core/base/bytes.h"
#include "core/base/fixed.h"

#include <bit>
#include <cstdint>

class ByteWriter {
public:
    ByteWriter() = default;
    explicit ByteWriter(std::span<std::byte> buffer) : fixed(buffer), grows(false) {}

    void u8(std::uint8_t value) { little(value, 1); }
    void u16(std::uint16_t value) { little(value, 2); }
    void u32(std::uint32_t value) { little(value, 4); }
    void i8(std::int8_t value) { u8(std::uint8_t(value)); }
    void i16(std::int16_t value) { u16(std::uint16_t(value)); }
    void i32(std::int32_t value) { u32(std::uint32_t(value)); }
    void f32(float value) { u32(std::bit_cast<std::uint32_t>(value)); }
    void vec3(const FixedVec3& value);

    void bytes(ByteSpan source);
    void zeros(std::size_t count) { claim(count); }

    // Zeros up to an offset from the start.
    void padTo(std::size_t offset);

    // The characters alone, as for a magic word.
    void chars(std::string_view text) { bytes(bytes_OfText(text)); }

    // A field of the given width, filled with zeros. The text is cut so that one always follows it.
    void text(std::string_view text, std::size_t width);

    void terminatedText(std::string_view text);

    // Overwrite a field written earlier, for counts and offsets known only later.
    void patchU8(std::size_t offset, std::uint8_t value) { patch(offset, value, 1); }
    void patchU16(std::size_t offset, std::uint16_t value) { patch(offset, value, 2); }
    void patchU32(std::size_t offset, std::uint32_t value) { patch(offset, value, 4); }

    bool ok() const { return !failed; }
    std::size_t size() const { return length; }
    std::size_t remaining() const { return grows ? SIZE_MAX - length : fixed.size() - length; }
    ByteSpan written() const { return grows ? ByteSpan(own) : ByteSpan(fixed.first(length)); }
    Bytes take() const { return {written().begin(), written().end()}; }

private:
    std::span<std::byte> storage() { return grows ? std::span(own) : fixed.first(length); }
    std::span<std::byte> claim(std::size_t count);
    void little(std::uint32_t value, std::size_t width);
    void patch(std::size_t offset, std::uint32_t value, std::size_t width);

    Bytes own;
    std::span<std::byte> fixed;
    std::size_t length = 0;
    bool grows = true;
    bool failed = false;
};
