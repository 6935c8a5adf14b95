#include "core/base/random.h"

namespace {

struct Generators {
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    std::uint32_t c = 0;
    std::uint32_t congruential = 1;
};

Generators generators;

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
