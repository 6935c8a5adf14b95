// How a mission sounds, at the settings that a new player gets.

#include "audio/mixer.h"
#include "audio/music.h"
#include "audio/sound_file.h"
#include "audio/sound_library.h"
#include "characters/player.h"
#include "core/base/byte_reader.h"
#include "core/base/strings.h"
#include "core/files/file.h"
#include "mission/dialogue.h"
#include "mission/script/script_sound.h"
#include "models/control_registers.h"
#include "sample/formats/wave.h"
#include "sample/kit/synth.h"
#include "tests/scenarios/proving_ground.h"
#include "tests/support/game_files.h"
#include "tests/support/scripted_sound.h"
#include "world/draw_types.h"
#include "world/game_sound.h"
#include "world/local_player.h"

#include <algorithm>
#include <ranges>

namespace {

using namespace sample;

// Works on interleaved stereo, so a tenth of a second is 2 * kMixerRate / 10 samples, with left
// and right measured together. The stretches follow one another without overlap, and a rest
// shorter than a tenth is left out. A recording shorter than one tenth gives 0.
double loudestTenth(std::span<const std::int16_t> stereo)
{
    constexpr std::size_t kTenth = 2 * kMixerRate / 10;
    double level = 0;
    for (std::size_t at = 0; at + kTenth <= stereo.size(); at += kTenth)
        level = std::max(level, loudness(stereo.subspan(at, kTenth)));
    return level;
}

struct Level {
    double loudness; // Of the loudest 50 ms, both sides.
    int peak;
};

// Takes the root mean square over 50 ms windows that start every 12.5 ms, so a burst that
// straddles the edge of one window lies almost wholly in another. The power is divided by the
// samples of both sides: a sound of 1,000 on one side and silence on the other counts as about
// 707.
Level levelOf(std::span<const std::int16_t> stereo)
{
    constexpr std::size_t kWindow = 2 * kMixerRate / 20;
    Level level{0, 0};
    for (std::size_t at = 0; at + kWindow <= stereo.size(); at += kWindow / 4) {
        double power = 0;
        for (const std::int16_t sample : stereo.subspan(at, kWindow))
            power += double(sample) * sample;
        level.loudness = std::max(level.loudness, std::sqrt(power / kWindow));
    }
    // The peak is taken over the whole recording, so it also covers a tail too short for a window.
    // Widening to int first lets -32768 count as 32768.
    for (const std::int16_t sample : stereo)
        level.peak = std::max(level.peak, std::abs(int(sample)));
    return level;
}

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

    // Records the game as it runs on for this long, with music and whatever else is sounding. The
    // time must be long enough for something to be mixed, because the clipped share is divided by
    // the number of samples.
    Heard listen(int milliseconds)
    {
        // Drops what was mixed before the call, so that the recording starts here.
        takeMixedSound();
        game.wait(milliseconds);
        const std::vector<std::int16_t> sound = takeMixedSound();
        const double level = loudestTenth(sound);
        // Both ends of the range count as clipped, 32767 as well as -32768.
        const auto clipped = std::ranges::count_if(sound, [](int sample) { return std::abs(sample) >= INT16_MAX; });
        return {level, double(clipped) / double(sound.size())};
    }
};

// Every sound alone, at its loudest.
TEST_F(MissionSound, TheRadioTheShotsAndTheBlastsKeepTheirPlacesInTheMix)
{
    // Silences the channels and lets 300 ms pass before dropping the recording so far, so that the
    // tail of one sound is not measured with the next. Then it plays the sound and measures what
    // is mixed in the given time.
    const auto heard = [this](const std::function<void()>& play, int milliseconds = 1200) {
        audio_StopAll();
        game.wait(300);
        takeMixedSound();
        play();
        game.wait(milliseconds);
        return levelOf(takeMixedSound());
    };
    // On the side where it is loudest.
    const auto shotAt = [&heard](const char* setName, int units) {
        // Tries the sound from four sides of the player, so the answer does not depend on which
        // way he faces. Loudness and peak are maximised separately and may come from different
        // sides.
        Level loudest{0, 0};
        for (const auto& [x, y] : {std::pair{1, 0}, {0, 1}, {-1, 0}, {0, -1}}) {
            const FixedVec3 place = player_State.object->pose.position +
                                    FixedVec3{fixed_FromUnits(x * units), fixed_FromUnits(y * units), 0};
            const Level level = heard([&] { sound_PlayAtPos(sound_FindSet(setName), place); });
            loudest = {std::max(loudest.loudness, level.loudness), std::max(loudest.peak, level.peak)};
        }
        return loudest;
    };

    const Level music = heard([] {}, 3000);
    // The music has to be measured before this line, and everything after it is measured without
    // music, so that each later level is that of the sound alone.
    music_SetVolume(0);
    // The frame time is shortened for the press and put back to the 150 of SetUp, which the
    // following recordings use.
    const Level ownShot = heard([this] {
        game.setFrameTime(50); // A press as short as this fires one shot.
        game.buttonDown();
        game.wait(50);
        game.buttonUp();
        game.setFrameTime(150);
    });
    SoundLibrary radio;
    ASSERT_TRUE(sndtrig_LoadLibrary("C04M01.qnf", radio));
    DialogPlay line{.level = sndtrig_GetSoundChannel("RADIO1_1", radio)};
    ASSERT_TRUE(audio_DialogStartFn(line));
    // Plays the line with the pan, volume and pitch that stand in the DialogPlay once
    // audio_DialogStartFn has had it, rather than with values chosen here.
    const Level radioLine = heard([&] {
        audio_PlayOnChannel(kDialogueChannel, sndtrig_GetSoundData("RADIO1_1", radio), line.pan, line.volume, 0,
                            line.pitch);
    });
    // Comes after the recording, because the channel was playing data taken from this library.
    sndtrig_FreeLibrary(radio);

    // A factor of 1.4 is 3 dB.
    EXPECT_LT(radioLine.loudness, ownShot.loudness);
    EXPECT_GT(radioLine.loudness, 1.4 * music.loudness);
    // A side takes all of a sound from its side but under three quarters of one from ahead, so peaks are compared
    // only between sounds from one place.
    EXPECT_LE(shotAt("SHOT_RIFLE", 1).loudness, ownShot.loudness);
    EXPECT_LE(shotAt("SHOT_HEAVY", 1).loudness, ownShot.loudness);
    // The blast is 15 units away and the carbine one unit, and the blast must still reach the
    // higher peak.
    EXPECT_GT(shotAt("BLAST_SMALL", 15).peak, shotAt("SHOT_CARBINE", 1).peak);
    EXPECT_GT(shotAt("BLAST_SMALL", 15).loudness, 1.4 * ownShot.loudness);
    // Distance must count: at 50 units the shot has to fall below half of its loudness at one
    // unit.
    EXPECT_LT(shotAt("SHOT_RIFLE", 50).loudness, shotAt("SHOT_RIFLE", 1).loudness / 2);
}

TEST_F(MissionSound, GunfireStandsOutFromTheMusicAndEvenTheWorstDinStaysBelowTheLimit)
{
    const Heard music = listen(3000);
    // Guards the comparison below, which silent music would let any gunfire pass.
    EXPECT_GT(music.level, 1000);

    game.buttonDown();
    const Heard gunfire = listen(1500);
    game.buttonUp();
    // The music plays on under the shots, so this compares gunfire with music against music alone.
    EXPECT_GT(gunfire.level, 2 * music.level);
    EXPECT_LT(gunfire.clipped, 0.0001);

    // Moves the player near the truck, so that the blasts are heard from close by. The half second
    // after it lets the last shots fade before the din is recorded.
    player_State.object->pose.position =
        exhibit(kParkedTruck).pose.position + FixedVec3{0, fixed_FromUnits(14), kFixedOne};
    game.wait(500);
    // No time passes between these, so the five blasts overlap in the mix.
    for (const int itemId : std::initializer_list<int>{kParkedTruck, kBarrel, kFuelTank, kBarn, kHut})
        destroy(itemId);
    const Heard din = listen(2000);
    EXPECT_GT(din.level, gunfire.level);
    EXPECT_EQ(din.clipped, 0);
}

TEST_F(MissionSound, OnlyTheSourceOfAScriptsSoundMovesItsMouth)
{
    WorldObject& speaker = exhibit(kMannequin);
    // The control registers are shared by all characters. They must be set for this character
    // right before Talk is read, or the value would be that of whoever was set last.
    const auto mouthOf = [](WorldObject& character) {
        drawtype_OrgSetCtrlRegs(character);
        return ctrlreg_Values[ControlRegister::Talk];
    };
    writeFile("line.wav", writeWave(toPcm(tone(1, Wave::Sine, 200) * 0.5), kMixerRate));
    const LooseFirstScope loose;
    wac_StartSound("line.wav", speaker, 100);
    game.wait(450);
    // At 450 ms the line is still sounding. The player is checked at the same moment, which shows
    // that the sound moves the mouth of its source and not of everyone. At 1,500 ms the mouth must
    // be shut again.
    EXPECT_GT(mouthOf(speaker), kFixedHalf);
    EXPECT_EQ(mouthOf(*player_State.object), 0);
    game.wait(1050);
    EXPECT_EQ(mouthOf(speaker), 0);
}

// What a stored sound says of itself, read from its bytes here rather than by the game's decoder.
struct StoredForm {
    std::string magic;
    // The defaults of one channel and no gain shift stand wherever storedForm reads no such value:
    // channels come from RIFF files alone, the shift from the other forms alone.
    int channels = 1;
    int bits = 0;
    std::uint32_t frames = 0;
    std::uint8_t gainShift = 0;
};

// The sample's WAVE files hold their format chunk first and their data chunk right after it.
StoredForm storedForm(ByteSpan file)
{
    ByteReader in(file);
    StoredForm form{std::string(bytes_AsText(in.bytes(4)))};
    if (form.magic == "RIFF") {
        in.seek(22);
        form.channels = in.u16();
        in.seek(34);
        form.bits = in.u16();
        in.seek(40);
        // The size in bytes is divided by the bytes of one frame. For 16-bit stereo that is 2 * 16
        // / 8 = 4, so 400 bytes hold 100 frames.
        form.frames = in.u32() / std::uint32_t(form.channels * form.bits / 8);
    } else {
        // After the magic come the frame count at byte 4, the gain shift at byte 12 and, for AUD1,
        // a byte at 15 that tells 16 bits from 8. A SAMP is taken as 8 bits without reading that
        // byte.
        form.frames = in.u32();
        in.skip(4);
        form.gainShift = in.u8();
        in.skip(2);
        form.bits = form.magic == "AUD1" && in.u8() != 0 ? 16 : 8;
    }
    return form;
}

TEST_F(MissionSound, EachFormThatTheLibraryStoresLoadsAtItsLengthAndIsHeardToItsEnd)
{
    const struct {
        const char* set;
        const char* magic;
        int channels;
        int bits;
        std::uint8_t gainShift;
    } cases[] = {
        {"DOOR_CREAK", "RIFF", 1, 8, 0}, {"SURF_LOOP", "RIFF", 2, 16, 0},   {"GENERATOR_LOOP", "SAMP", 1, 8, 1},
        {"WOOD_BREAK", "AUD1", 1, 8, 1}, {"TARGET_PING", "AUD1", 1, 16, 1},
    };
    const HeapBytes libraryFile = file_LoadFileEx("zqldemo.qnf");
    ASSERT_TRUE(libraryFile);
    for (const auto& [setName, magic, channels, bits, gainShift] : cases) {
        const SoundSet* set = sound_FindSet(setName);
        ASSERT_TRUE(set) << setName;
        LibrarySound& sound = *set->layers.at(0).members.at(0).sound;
        // A view into libraryFile, which therefore has to outlive the loop.
        const ByteSpan stored = libraryFile.bytes().subspan(sound.offset, sound.size);
        const StoredForm form = storedForm(stored);
        EXPECT_EQ(form.magic, magic) << setName;
        EXPECT_EQ(form.channels, channels) << setName;
        EXPECT_EQ(form.bits, bits) << setName;
        EXPECT_EQ(form.gainShift, gainShift) << setName;

        const AudBlock* block = sndtrig_LoadSound(sound, sound_Mission.first);
        ASSERT_TRUE(block) << setName;
        EXPECT_EQ(block->sampleCount, form.frames) << setName;
        EXPECT_EQ(block->rateStep, 1u << 28) << setName << ": 22,050 a second";
        EXPECT_EQ(block->gainShift, gainShift) << setName;
        // The block keeps one side of a stereo file. The samples start after the 44 bytes of
        // header, and the skip in the loop head passes over the right sample once the left has
        // been read.
        if (channels == 2) {
            ByteReader data(stored.subspan(44));
            for (std::uint32_t i = 0; i < block->sampleCount; ++i, data.skip(2))
                ASSERT_EQ(block->samples[i], data.i16()) << setName << ": the left side, at " << i;
        }

        // Alone, and by itself: nothing of the game runs meanwhile.
        audio_StopAll();
        const std::size_t frames = block->sampleCount;
        const std::size_t late = kMixerRate / 50;
        // Mixing stops 20 ms before the expected end, where the sound must still be live, and
        // again 20 ms after it, where it must be over. This counts one mixed frame for each stored
        // one, and needs a sound longer than 20 ms, since frames - late is unsigned.
        std::vector<std::int16_t> heard(2 * (frames + late));
        const SoundHandle handle =
            audio_PlayOnChannel(kMixerChannels - 1, block, Pan::Ahead, kFullVolume, 0, kNormalPitch);
        audiomgr_Mix(std::span(heard).first(2 * (frames - late)));
        EXPECT_TRUE(audio_IsSoundLive(handle)) << setName << " ends early";
        audiomgr_Mix(std::span(heard).subspan(2 * (frames - late)));
        EXPECT_FALSE(audio_IsSoundLive(handle)) << setName << " plays on";
        keepMixedSound(str_Lower(setName), heard);

        // Straight ahead at full volume a sound comes out at 90/127 of itself, and each step of its gain shift halves
        // that.
        const auto peakOf = [](std::span<const std::int16_t> samples) {
            return std::ranges::max(samples | std::views::transform([](int sample) { return std::abs(sample); }));
        };
        // With a stored peak of 12,700 and a gain shift of 1 this gives 12,700 * 90 / 127 / 2 =
        // 4,500, and the mix may differ from it by 5 %, here 225.
        const double expected = peakOf({block->samples, frames}) * 90.0 / 127 / (1 << gainShift);
        EXPECT_NEAR(peakOf(heard), expected, expected / 20) << setName;
    }
}

// A phrase lasts two bars at 88 beats a minute.
constexpr int kPhraseMilliseconds = 2 * 4 * 60'000 / 88;

// The player's place drives the music: near the spotting scope it must turn to the fight, and back
// at the start it must come down again. A phrase is 5,454 ms, so the first wait allows nearly 22
// seconds.
TEST_F(MissionSound, TheMusicFightsOnTheFiringLineAndComesDownThroughTwoWatchPhrases)
{
    constexpr int kWatch = 1, kFight = 2;
    WorldObject& player = *player_State.object;
    const FixedVec3 start = player.pose.position;
    player.pose.position = exhibit(kSpottingScope).pose.position + FixedVec3{0, -fixed_FromUnits(2), kFixedOne / 2};
    game.setFrameTime(250);
    EXPECT_TRUE(game.waitUntil([] { return music_CurrentTrack() == kFight; }, 4 * kPhraseMilliseconds));
    EXPECT_EQ(music_GetVariable(3), 1);

    player.pose.position = start;
    EXPECT_TRUE(game.waitUntil([] { return music_CurrentTrack() != kFight; }, 2 * kPhraseMilliseconds));
    EXPECT_EQ(music_CurrentTrack(), kWatch);
    // The watch has only just begun, so 1.9 phrases later its second phrase is still playing. The
    // tenth that is left, about 545 ms, is more than the 250 ms frame by which the change may have
    // been noticed late.
    game.wait(kPhraseMilliseconds * 19 / 10);
    EXPECT_EQ(music_CurrentTrack(), kWatch) << "the second phrase of the two";

    // Then the patrol and the watch take turns.
    std::array<int, 4> heard{};
    // Looks once in each phrase. The counts need not be four and four, which leaves room for a
    // look that falls just past a change, but their sum of 8 shows that the fight never came back
    // at a look.
    for (int phrase = 0; phrase < 8; ++phrase) {
        game.wait(kPhraseMilliseconds);
        ++heard.at(std::size_t(music_CurrentTrack()));
    }
    EXPECT_GE(heard[0], 3);
    EXPECT_GE(heard[kWatch], 3);
    EXPECT_EQ(heard[0] + heard[kWatch], 8);
}

} // namespace
