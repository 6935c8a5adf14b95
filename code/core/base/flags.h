#pragma once

// A word of named bits.

#include <type_traits>

// The enumerators of Enum are masks. Bits without a name are kept, since flag words come from files and packets.
template <typename Enum>
struct Flags {
    using Bits = std::underlying_type_t<Enum>;
    Bits bits = 0;

    constexpr Flags() = default;
    constexpr explicit Flags(Bits raw) : bits(raw) {}

    // Flags<Door> shut{Door::Closed, Door::Locked};
    template <typename... More>
    constexpr Flags(Enum first, More... more) : bits(Bits((Bits(first) | ... | Bits(more))))
    {
    }

    // True when any of the given bits is set.
    constexpr bool has(Flags mask) const { return (bits & mask.bits) != 0; }
    constexpr bool hasAll(Flags mask) const { return (bits & mask.bits) == mask.bits; }
    constexpr bool any() const { return bits != 0; }

    constexpr void set(Flags mask, bool on = true) { bits = Bits(on ? bits | mask.bits : bits & ~mask.bits); }
    constexpr void clear(Flags mask) { set(mask, false); }
    constexpr void toggle(Flags mask) { bits ^= mask.bits; }

    constexpr Flags operator|(Flags other) const { return Flags(Bits(bits | other.bits)); }
    constexpr Flags operator&(Flags other) const { return Flags(Bits(bits & other.bits)); }
    constexpr bool operator==(const Flags&) const = default;
};
