// How a mission sounds, at the settings that a new player gets.

#include "audio/mixer.h"
#include "characters/player.h"
#include "core/files/file.h"
#include "mission/script/script_sound.h"
#include "models/control_registers.h"
#include "sample/formats/wave.h"
#include "sample/kit/synth.h"
#include "tests/scenarios/proving_ground.h"
#include "tests/support/game_files.h"
#include "tests/support/scripted_sound.h"
#include "world/draw_types.h"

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

TEST_F(MissionSound, OnlyTheSourceOfAScriptsSoundMovesItsMouth)
{
    WorldObject& speaker = exhibit(kMannequin);
    const auto mouthOf = [](WorldObject& character) {
        drawtype_OrgSetCtrlRegs(character);
        return ctrlreg_Values[ControlRegister::Talk];
    };
    writeFile("line.wav", writeWave(toPcm(tone(1, Wave::Sine, 200) * 0.5), kMixerRate));
    const LooseFirstScope loose;
    wac_StartSound("line.wav", speaker, 100);
    game.wait(450);
    EXPECT_GT(mouthOf(speaker), kFixedHalf);
    EXPECT_EQ(mouthOf(*player_State.object), 0);
    game.wait(1050);
    EXPECT_EQ(mouthOf(speaker), 0);
}

} // namespace
