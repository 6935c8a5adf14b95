#pragma once

// How a texture is stored and sampled.

#include "core/base/flags.h"

#include <cstdint>

enum class TextureFlag : std::uint32_t {
    Clamp = 0x1,
    PointFilter = 0x2,
    HalfSize = 0x10000,
    QuarterSize = 0x20000, // Wins over HalfSize.
    NoMipmaps = 0x40000,
    ThreeMipmaps = 0x80000,      // At most.
    NeedsAlpha = 0x100000,       // On cards that prefer 16-bit textures: four bits a channel.
    NeedsFullColor = 0x200000,   // On those cards: 32 bits all the same.
    WaveMark = 0x20000000,       // Carried by the water's wave textures; neither creation nor binding reads it.
    SystemMemory = 0x40000000,   // With KeepFileFormat: only for reading back.
    KeepFileFormat = 0x80000000, // And make the whole mip chain.
};
using TextureFlags = Flags<TextureFlag>;
