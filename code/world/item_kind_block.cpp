/*
 * Packs words into the shared bytes with the lowest byte first, whatever the machine's own order,
 * so byte and word fields overlap identically everywhere.
 */
#include "world/item_kind_block.h"

#include <algorithm>

std::int32_t ItemKindBlock::get(KindWord field) const
{
    std::uint32_t value = 0;
    // The cast to an unsigned byte stops a negative char from spreading its sign into the higher
    // bytes.
    for (int i = 0; i < 4; ++i)
        value |= std::uint32_t(std::uint8_t(bytes[4 * int(field) + i])) << (8 * i);
    return std::int32_t(value);
}

void ItemKindBlock::set(KindWord field, std::int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[4 * int(field) + i] = char(value >> (8 * i));
}

// No keyword writes the last byte, so the text always ends.
std::string_view ItemKindBlock::powerUpName() const
{
    return bytes.data();
}

// Longer names are cut to 31 characters to leave room for the terminator.
void ItemKindBlock::setPowerUpName(std::string_view name)
{
    *std::ranges::copy(name.substr(0, bytes.size() - 1), bytes.begin()).out = '\0';
}
