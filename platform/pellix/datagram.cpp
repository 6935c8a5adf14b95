/*
 * Turns datagrams into bytes and back from a single description of their layout. The templates
 * fields and sessionFields name each value in wire order, and Encoder and Decoder offer them the
 * same operations, one appending and the other consuming. A change of order or limit there
 * therefore reaches both directions at once.
 */
#include "platform/pellix/datagram.h"

#include <algorithm>

namespace pellix {

namespace {

constexpr std::uint32_t kMagic = 0x584C4C50;
constexpr std::uint8_t kVersion = 1;
constexpr std::size_t kQueryPadding = 160;

struct Encoder {
    template <typename T>
    void number(const T& value)
    {
        for (std::size_t i = 0; i < sizeof(T); ++i)
            bytes.push_back(std::byte(std::uint64_t(value) >> (8 * i)));
    }

    // Items beyond the limit are cut without notice: a session name of 200 characters goes out as
    // the count 127 and its first 127 characters.
    void sequence(const auto& items, std::size_t most)
    {
        const auto count = std::uint16_t(std::min(items.size(), most));
        number(count);
        for (std::size_t i = 0; i < count; ++i)
            number(items[i]);
    }

    void require(bool) {}

    std::vector<std::byte> bytes;
};

struct Decoder {
    template <typename T>
    void number(T& value)
    {
        // After the first failure ok stays false and later reads change nothing, so fields can run
        // to its end without checking each step.
        require(rest.size() >= sizeof(T));
        if (!ok)
            return;
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            bits |= std::uint64_t(rest[i]) << (8 * i);
        value = T(bits);
        rest = rest.subspan(sizeof(T));
    }

    void sequence(auto& items, std::size_t most)
    {
        std::uint16_t count = 0;
        number(count);
        // Checked before the resize, so a count of 65535 from the wire cannot allocate more than
        // the limit allows.
        require(count <= most);
        items.resize(ok ? count : 0);
        for (auto& item : items)
            number(item);
    }

    void require(bool condition) { ok = ok && condition; }

    std::span<const std::byte> rest;
    bool ok = true;
};

void numbers(auto& io, auto&& values)
{
    for (auto& value : values)
        io.number(value);
}

void sessionFields(auto& io, Session& session)
{
    numbers(io, session.id);
    io.sequence(session.name, kLongestSessionName);
    io.number(session.passwordRequired);
    io.number(session.players);
    io.number(session.maxPlayers);
    numbers(io, session.userWords);
}

void fields(auto& io, Datagram& datagram)
{
    using enum Datagram::Kind;
    std::uint32_t magic = kMagic;
    std::uint8_t version = kVersion;
    io.number(magic);
    io.number(version);
    io.number(datagram.kind);
    io.number(datagram.token);
    // A failed check does not skip the switch; the reads there just do nothing.
    io.require(magic == kMagic && version == kVersion && datagram.kind <= Leave);

    switch (datagram.kind) {
    case Query:
        numbers(io, datagram.id);
        // On reading, the padding lands in a temporary and is dropped, but it must be present. A
        // query takes 14 + 16 + 160 = 190 bytes, and the longest reply 184.
        numbers(io, std::array<std::byte, kQueryPadding>{});
        break;
    case Reply: sessionFields(io, datagram.session); break;
    case Join:
        numbers(io, datagram.id);
        io.number(datagram.nonce);
        io.sequence(datagram.password, kLongestPassword);
        break;
    case JoinAnswer:
        io.number(datagram.nonce);
        io.number(datagram.result);
        io.number(datagram.playerId);
        io.require(datagram.result <= JoinResult::Failed);
        break;
    case Introduce:
        io.sequence(datagram.player.name, kLongestPlayerName);
        io.sequence(datagram.player.description, kLargestDescription);
        break;
    case Data: io.sequence(datagram.data, kLargestData); break;
    default: break;
    }
}

} // namespace

std::vector<std::byte> encode(Datagram datagram)
{
    Encoder out;
    fields(out, datagram);
    return std::move(out.bytes);
}

std::optional<Datagram> decode(std::span<const std::byte> bytes)
{
    Decoder in{bytes};
    Datagram datagram;
    fields(in, datagram);
    // Bytes left over after the last field also make the datagram invalid.
    return in.ok && in.rest.empty() ? std::optional(std::move(datagram)) : std::nullopt;
}

} // namespace pellix
