// Runs every fuzz target on its seeds, whole and damaged, as one test each.

#include "core/base/random.h"
#include "tests/fuzz/harness.h"

#include <gtest/gtest.h>

namespace {

constexpr std::size_t kDamagedCopies = 96; // For a target, shared among its seeds.
constexpr std::size_t kHeaderBytes = 64;

Bytes damaged(Bytes seed, std::size_t round, std::uint32_t& random)
{
    // The limit must not be 0, so the seed must hold at least one byte; the caller skips empty
    // ones.
    const auto below = [&random](std::size_t limit) {
        math_StepRand(random);
        return random % limit;
    };
    switch (round % 3) {
    case 0: seed.resize(below(seed.size())); break;
    // The mask is 1 to 255 and never 0, so the byte always changes.
    case 1: seed[below(std::min(seed.size(), kHeaderBytes))] ^= std::byte(1 + below(255)); break;
    default: seed[below(seed.size())] ^= std::byte(1 + below(255)); break;
    }
    return seed;
}

class FuzzReplay : public testing::TestWithParam<const FuzzTarget*> {};

TEST_P(FuzzReplay, SurvivesItsSeeds)
{
    const FuzzTarget& target = *GetParam();
    fuzzPrepare();
    const std::vector<Bytes> seeds = target.seeds();
    ASSERT_FALSE(seeds.empty());

    target.run({});
    for (const Bytes& seed : seeds)
        target.run(seed);
    // A fixed start makes each run damage the seeds alike, so a failure can be repeated.
    std::uint32_t random = kMissionSeedC;
    for (std::size_t round = 0; round < kDamagedCopies; ++round) {
        // Three rounds in a row take the same seed, one for each kind of damage. With 5 seeds,
        // rounds 0 to 2 take seed 0 and round 15 returns to it; 96 rounds reach at most 32 seeds.
        if (const Bytes& seed = seeds[round / 3 % seeds.size()]; !seed.empty())
            target.run(damaged(seed, round, random));
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, testing::ValuesIn(fuzzTargets()),
                         [](const auto& test) { return std::string(test.param->name); });

} // namespace
