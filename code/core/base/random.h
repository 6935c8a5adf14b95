#pragma once

// Random numbers that repeat from run to run.

#include <bit>
#include <cstdint>

// Generators A and C start from these at every mission; B runs on.
constexpr std::uint32_t kMissionSeedA = 0x4B0F27A5;
constexpr std::uint32_t kMissionSeedC = 0x10101010;

// Advances a generator's state and returns 0..65535.
constexpr int math_StepRand(std::uint32_t& state)
{
    state = std::rotl(std::rotl(state, 11) + state, 4) ^ 1;
    return int(state & 0xFFFF);
}

// Generators A, B and C: 0..65535.
int math_Rand();
int math_RandB();
int math_RandC();
void math_SeedRand(std::uint32_t seed);
void math_SeedRandC(std::uint32_t seed);

// Every generator's state, for work that must leave the sequences as it found them.
struct RandomGenerators {
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    std::uint32_t c = 0;
    std::uint32_t congruential = 1;
};
RandomGenerators math_SaveGenerators();
void math_RestoreGenerators(const RandomGenerators& saved);

// Stands in for the C library's rand and srand: 0..kRandMax.
constexpr int kRandMax = 32767;
int rand_Next();
void rand_Seed(std::uint32_t seed);
