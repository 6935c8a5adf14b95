/*
 * Steps through a byte span with a single count of bits: every call derives its byte and shift
 * from bitsRead and moves it on. Once a read has run past the end, failed stays set, and seeking
 * back does not clear it.
 */
#include "render/terrain/bit_reader.h"

#include "world/terrain/terrain_maps.h"

namespace {

void alignTo(BitReader& reader, std::size_t bits)
{
    // Rounds up, so an aligned position stays put: with 8 bits, 13 becomes 16 and 16 stays 16.
    reader.bitsRead = (reader.bitsRead + bits - 1) / bits * bits;
}

// Moves on even when it fails, so the position may then lie past the end.
bool claim(BitReader& reader, std::size_t bits)
{
    reader.bitsRead += bits;
    if (reader.bitsRead > reader.data.size() * 8)
        reader.failed = true;
    return !reader.failed;
}

} // namespace

std::span<std::byte> bitreader_Create(BitReader& reader, std::size_t size, const char* name, std::uint32_t ownerTag)
{
    bitreader_Attach(reader, {});
    reader.owned = mem_NewArray<std::byte>(size, name, ownerTag);
    reader.data = reader.owned;
    return reader.owned;
}

void bitreader_Attach(BitReader& reader, ByteSpan bytes)
{
    // Has to come before the reader is cleared, which forgets the buffer.
    terrain_FreeBlock(reader.owned);
    reader = {};
    reader.data = bytes;
}

void bitreader_Seek(BitReader& reader, BitPosition position)
{
    reader.bitsRead = position.byte * 8 + position.bit;
}

BitPosition bitreader_Tell(const BitReader& reader)
{
    return {reader.bitsRead / 8, reader.bitsRead % 8};
}

void bitreader_AlignByte(BitReader& reader)
{
    alignTo(reader, 8);
}

void bitreader_AlignWord(BitReader& reader)
{
    alignTo(reader, 32);
}

std::uint32_t bitreader_Read(BitReader& reader, std::uint32_t width)
{
    // A field spans at most three bytes. Away from the end they are read at once, which spares the terrain's many small
    // fields a loop and a check each.
    constexpr std::size_t kWindowBytes = 3;
    const BitPosition start = bitreader_Tell(reader);
    if (!reader.failed && start.byte + kWindowBytes <= reader.data.size()) {
        reader.bitsRead += width;
        const std::byte* bytes = reader.data.data() + start.byte;
        const std::uint32_t window =
            std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16;
        // At bit 13, a field of 5 starts in byte 1, is shifted down by 5 and masked with 31.
        return (window >> start.bit) & ((1u << width) - 1);
    }
    if (!claim(reader, width))
        return 0;
    std::uint32_t window = 0;
    // Near the end only the bytes that the field touches are read.
    for (std::size_t i = 0; i * 8 < start.bit + width; ++i)
        window |= std::uint32_t(reader.data[start.byte + i]) << (8 * i);
    return (window >> start.bit) & ((1u << width) - 1);
}

ByteSpan bitreader_ReadBytes(BitReader& reader, std::size_t count)
{
    bitreader_AlignByte(reader);
    const std::size_t start = bitreader_Tell(reader).byte;
    // A view into the reader's bytes, not a copy.
    return claim(reader, count * 8) ? reader.data.subspan(start, count) : ByteSpan();
}
