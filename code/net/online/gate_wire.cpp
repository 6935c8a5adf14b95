// Datagram: u32 check word, then the payload. In a payload of 32 bytes or more the CRC hides in the low bits of the
// first 32, and the check word holds the bits that it displaced; otherwise the check word is the CRC. A first word of 0
// announces a longer header, with the check word at 4 and the header's length in the byte at 9.

#include "net/online/gate_wire.h"

#include "core/base/byte_reader.h"
#include "core/base/byte_writer.h"
#include "core/base/crc32.h"
#include "core/base/random.h"
#include "core/base/strings.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr std::size_t kCheckBits = 32;
constexpr std::size_t kLeastLongHeader = 10;
constexpr std::size_t kLongestLine = 1023;

// Puts the word into the payload's low bits, if there are enough of them, and returns what was there.
std::uint32_t exchangeLowBits(Bytes& payload, std::uint32_t word)
{
    if (payload.size() < kCheckBits)
        return word;
    std::uint32_t displaced = 0;
    for (std::size_t i = 0; i < kCheckBits; ++i) {
        displaced |= (std::uint32_t(payload[i]) & 1) << i;
        payload[i] = (payload[i] & std::byte{0xFE}) | std::byte(word >> i & 1);
    }
    return displaced;
}

std::optional<std::uint32_t> parseDigits(std::string_view digits, int base)
{
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    return error == std::errc() && end == digits.data() + digits.size() ? std::optional(value) : std::nullopt;
}

} // namespace

Bytes gate_Scramble(ByteSpan payload, std::string_view key)
{
    Bytes result(payload.begin(), payload.end());
    if (key.empty())
        return result;
    std::uint32_t state = crc32_Compute(bytes_OfText(key));
    for (std::byte& byte : result)
        byte ^= std::byte(math_StepRand(state) >> 8);
    return result;
}

Bytes gate_Seal(ByteSpan payload)
{
    Bytes body(payload.begin(), payload.end());
    ByteWriter out;
    out.u32(exchangeLowBits(body, crc32_Compute(payload)));
    out.bytes(body);
    return out.take();
}

std::optional<Bytes> gate_Unseal(ByteSpan datagram)
{
    ByteReader in(datagram);
    std::uint32_t checkWord = in.u32();
    if (checkWord == 0) {
        checkWord = in.u32();
        in.skip(1);
        const std::size_t headerSize = in.u8();
        if (headerSize < kLeastLongHeader)
            return std::nullopt;
        in.seek(headerSize);
    }
    const ByteSpan body = in.rest();
    Bytes payload(body.begin(), body.end());
    const std::uint32_t crc = exchangeLowBits(payload, checkWord);
    return !payload.empty() && crc == crc32_Compute(payload) ? std::optional(payload) : std::nullopt;
}

std::optional<std::string> gate_GetVar(std::string_view reply, std::string_view name)
{
    reply = reply.substr(0, reply.find('\0'));
    while (!reply.empty()) {
        const std::string_view line = reply.substr(0, reply.find_first_of("\r\n"));
        reply.remove_prefix(std::min(line.size() + 1, reply.size()));
        const std::vector<std::string> words = str_SplitWords(line.substr(0, kLongestLine), kStrWhiteSpace);
        if (words.size() >= 3 && str_EqualNoCase(words[0], "VAR") && str_EqualNoCase(words[1], name))
            return words[2];
    }
    return std::nullopt;
}

std::optional<std::uint32_t> gate_ParseNumber(std::string_view text)
{
    constexpr struct {
        std::string_view prefix;
        std::string_view suffix;
        int base;
    } kForms[] = {
        {"$", "", 16}, {"0x", "", 16}, {"", "h", 16}, {"0", "", 8}, {"", "o", 8},
        {"%", "", 2},  {"", "b", 2},   {"", "d", 10}, {"", "", 10},
    };

    if (text.size() == 3 && text.front() == '\'' && text.back() == '\'')
        return std::uint8_t(text[1]);
    for (const auto& [prefix, suffix, base] : kForms) {
        if (!str_StartsWithNoCase(text, prefix) || !str_EndsWithNoCase(text, suffix))
            continue;
        if (const auto value =
                parseDigits(text.substr(prefix.size(), text.size() - prefix.size() - suffix.size()), base))
            return value;
    }
    return std::nullopt;
}

platform::Ipv4 gate_ParseAddress(std::string_view text)
{
    platform::Ipv4 address = 0;
    for (int partsLeft = 3; partsLeft >= 0; --partsLeft) {
        const std::size_t dot = text.find('.');
        const std::optional<std::uint32_t> part = parseDigits(text.substr(0, dot), 10);
        if (!part || (dot == std::string_view::npos) != (partsLeft == 0))
            return 0;
        address = address << 8 | (*part & 0xFF);
        text.remove_prefix(partsLeft > 0 ? dot + 1 : 0);
    }
    return address;
}
