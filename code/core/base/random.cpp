#include "core/base/random.h"

namespace {

RandomGenerators generators;

} // namespace

int math_Rand()
{
    return math_StepRand(generators.a);
}

int math_RandB()
{
    return math_StepRand(generators.b);
}

int math_RandC()
{
    return math_StepRand(generators.c);
}

RandomGenerators math_SaveGenerators()
{
    return generators;
}

void math_RestoreGenerators(const RandomGenerators& saved)
{
    generators = saved;
}

void math_SeedRand(std::uint32_t seed)
{
    generators.a = seed;
}

void math_SeedRandC(std::uint32_t seed)
{
    generators.c = seed;
}

int rand_Next()
{
    constexpr std::uint32_t kMultiplier = 1103515245;
    constexpr std::uint32_t kIncrement = 12345;
    generators.congruential = generators.congruential * kMultiplier + kIncrement;
    return int(generators.congruential >> 16) & kRandMax;
}

void rand_Seed(std::uint32_t seed)
{
    generators.congruential = seed;
}
