#pragma once

// Reads fields of any width up to 16 bits, least significant bit first. A read past the end yields zero and marks the
// reader as failed until it is given other bytes.

#include "core/base/bytes.h"

#include <cstdint>

struct BitPosition {
    std::size_t byte = 0;
    std::size_t bit = 0;
};

struct BitReader {
    ByteSpan data;
    std::span<std::byte> owned;
    std::size_t bitsRead = 0;
    bool failed = false;
};

// Gives the reader a zeroed buffer of its own, for the caller to fill. Empty when the heap has no room.
std::span<std::byte> bitreader_Create(BitReader& reader, std::size_t size, const char* name, std::uint32_t ownerTag);

// Frees the reader's own buffer, if it has one, and reads the caller's bytes from now on.
void bitreader_Attach(BitReader& reader, ByteSpan bytes);

void bitreader_Seek(BitReader& reader, BitPosition position);
BitPosition bitreader_Tell(const BitReader& reader);
void bitreader_AlignByte(BitReader& reader);
void bitreader_AlignWord(BitReader& reader);

std::uint32_t bitreader_Read(BitReader& reader, std::uint32_t width);

// Whole bytes from the next byte boundary; empty when fewer are left.
ByteSpan bitreader_ReadBytes(BitReader& reader, std::size_t count);
