// How a mission sounds, at the settings that a new player gets.

#include "characters/player.h"
#include "tests/scenarios/proving_ground.h"
#include "tests/support/scripted_sound.h"

#include <algorithm>

namespace {

using namespace sample;

class MissionSound : public ProvingGround {
protected:
    struct Heard {
        double level;   // Of the loudest tenth of a second.
        double clipped; // The share of the samples.
    };

    void SetUp() override
    {
        ProvingGround::SetUp();
        game.setFrameTime(150);
    }

    Heard listen(int milliseconds)
    {
        constexpr std::size_t kTenth = 2 * 2205;
        takeMixedSound();
        game.wait(milliseconds);
        const std::vector<std::int16_t> sound = takeMixedSound();
        double level = 0;
        for (std::size_t at = 0; at + kTenth <= sound.size(); at += kTenth)
            level = std::max(level, loudness(std::span(sound).subspan(at, kTenth)));
        const auto clipped = std::ranges::count_if(sound, [](int sample) { return std::abs(sample) >= INT16_MAX; });
        return {level, double(clipped) / double(sound.size())};
    }
};

TEST_F(MissionSound, GunfireStandsOutFromTheMusicAndOnlyTheWorstDinTouchesTheLimit)
{
    const Heard music = listen(3000);
    EXPECT_GT(music.level, 1000);

    game.buttonDown();
    const Heard gunfire = listen(1500);
    game.buttonUp();
    EXPECT_GT(gunfire.level, 2 * music.level);
    EXPECT_LT(gunfire.clipped, 0.0001);

    player_State.object->pose.position =
        exhibit(kParkedTruck).pose.position + FixedVec3{0, fixed_FromUnits(14), kFixedOne};
    game.wait(500);
    for (const int itemId : std::initializer_list<int>{kParkedTruck, kBarrel, kFuelTank, kBarn, kHut})
        destroy(itemId);
    const Heard din = listen(2000);
    EXPECT_GT(din.level, gunfire.level);
    EXPECT_LT(din.clipped, 0.01);
}

} // namespace
