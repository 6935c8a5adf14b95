#pragma once

// The two ways in which stored data is scrambled. They keep casual editors out and are no protection.

#include <cstddef>
#include <cstdint>
#include <span>

constexpr std::uint32_t kArchiveScrambleSeed = 0x6C3A91D7;

// The keys of the scrambled definition files, of the weapons' animation maps, and of a plain file.
constexpr std::uint32_t kDefinitionKey = 0x2F8B64E1;
constexpr std::uint32_t kWeaponAnimationKey = 0x71D5C83B;
constexpr std::uint32_t kPlainTextKey = 0;

// A scrambled definition file starts with this many bytes that mean nothing.
constexpr std::size_t kScrambledPrefixSize = 4;

// For archive entries and compiled sectioned files. It is its own inverse.
void data_ApplyKeystream(std::span<std::byte> data, std::uint32_t seed);

// For definition files.
void data_Unscramble(std::span<std::byte> data, std::uint32_t key);
void data_Scramble(std::span<std::byte> data, std::uint32_t key);
