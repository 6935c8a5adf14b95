/*
 * Runs data through a checksum one byte at a time, using a table of 256 remainders built at
 * compile time.
 */
#include "core/base/crc32.h"

#include <array>

namespace {

constexpr std::uint32_t kPolynomial = 0x04C11DB7;

// Entry 1 is the polynomial itself: the set bit leaves at the last of the eight shifts.
constexpr std::array<std::uint32_t, 256> kTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t byte = 0; byte < table.size(); ++byte) {
        std::uint32_t remainder = byte << 24;
        for (int bit = 0; bit < 8; ++bit)
            remainder = (remainder << 1) ^ (remainder >> 31 ? kPolynomial : 0);
        table[byte] = remainder;
    }
    return table;
}();

} // namespace

std::uint32_t crc32_Compute(ByteSpan data)
{
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::byte byte : data)
        crc = (crc << 8) ^ kTable[(crc >> 24) ^ std::uint32_t(byte)];
    return crc;
}
