/*
 * Scrambles bytes by XOR with the low byte of a 32-bit state that moves on before each byte. One
 * form merely rotates the state; the other also adds and mixes it, and reverses the data as well.
 */
#include "core/files/scramble.h"

#include <algorithm>
#include <bit>

namespace {

constexpr int kKeystreamRotation = 5;

void applyDefinitionKeystream(std::span<std::byte> data, std::uint32_t state)
{
    constexpr std::uint32_t kMixingConstant = 0x5BD13A6D;
    for (std::byte& byte : data) {
        state = std::rotl(std::rotl(state, 9) + state, 3) ^ kMixingConstant;
        byte ^= std::byte(state);
    }
}

} // namespace

void data_ApplyKeystream(std::span<std::byte> data, std::uint32_t seed)
{
    for (std::byte& byte : data) {
        // Rotating by 5 brings the seed back after 32 bytes, so the keystream repeats from there.
        seed = std::rotl(seed, kKeystreamRotation);
        byte ^= std::byte(seed);
    }
}

void data_Unscramble(std::span<std::byte> data, std::uint32_t key)
{
    // Undoes data_Scramble in opposite order. Reversing after the XOR would pair each byte with
    // the wrong part of the keystream.
    std::ranges::reverse(data);
    applyDefinitionKeystream(data, key);
}

void data_Scramble(std::span<std::byte> data, std::uint32_t key)
{
    applyDefinitionKeystream(data, key);
    std::ranges::reverse(data);
}
