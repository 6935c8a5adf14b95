/*
 * Tests the game's sounds from the library file to the mixed samples. The fixture writes a small
 * library of pure tones and loads it as a mission bank; a test then starts sounds, pulls the mixer
 * by hand and measures loudness, or frequency by zero crossings. No time passes by itself: pumps
 * are advanced by calling the update functions or setting the pump counter, so delays can be
 * checked to the exact pump.
 */
#include "audio/sound_file.h"
#include "sample/formats/sound_library.h"
#include "tests/audio/audio_fixture.h"
#include "tests/support/bytes.h"
#include "tests/support/game_files.h"
#include "world/game_sound.h"
#include "world/local_player.h"
#include "world/object_store.h"
#include "world/play_state.h"
#include "world/session.h"
#include "world/sound_emitters.h"

namespace {

using sample::tone;
using sample::Wave;

constexpr int kTenth = kMixerRate / 10;

FixedVec3 at(int x, int y)
{
    return {fixed_FromUnits(x), fixed_FromUnits(y), 0};
}

// The listener stands at the origin and faces +x, so +y is on the left.
class GameSound : public AudioTest {
protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        sample::SoundLibraryWriter library;
        library.addSet("beep", tone(0.1, Wave::Sine, 2000), {.range = 600});
        library.addSet("hum", tone(0.5, Wave::Sine, 2000), {.range = 600, .peak = 0.1});
        library.addSet("scale", {tone(0.1, Wave::Sine, 500), tone(0.1, Wave::Sine, 1000), tone(0.1, Wave::Sine, 1500)},
                       {.flags = {LayerFlag::OwnView, LayerFlag::Sequential}});
        writeFile("test.qnf", library.write());

        net_Session.hostPlays = true;
        obj_AllocArrays();
        sound_InitLoops();
        sound_LoadMissionBanks("test.qnf", "absent.qnf");
        for (WorldObject& object : objects)
            object.itemIndex = 1;
    }

    static std::vector<std::int16_t> listen()
    {
        // Drops 192 frames, until the sound has come through and the crossover has settled. A
        // sound of a tenth of a second has 2205 frames and is over within the 2397 mixed here, so
        // the next one is heard alone.
        mix(2 * kLatency);
        return mix(kTenth);
    }

    std::array<WorldObject, 7> objects;
};

} // namespace

TEST(SoundLibraryFile, ReadsALibraryLaidOutByHandAndRefusesItCutShort)
{
    // Fills a name field of fixed size with zeros. The text must not be longer than the field, or
    // the subtraction wraps round to a huge size.
    const auto padded = [](std::string_view text, std::size_t size) {
        return bytesOf(text) + Bytes(size - text.size());
    };
    // Offsets are little-endian and count from the start of the file: 58000000 is 88, where the
    // set lies. A piece that changes length moves all that follow it, so their offsets must be
    // changed too.
    const Bytes file = hex("18000000") + bytesOf("QNF1") + hex("01000000 00000000 4C000000 F4000000") +
                       padded("shot", 33) + hex("C8") + Bytes(18) +                         // The sound, at 24.
                       hex("0C000000 01000000 58000000") +                                  // The set block, at 76.
                       Bytes(4) + padded("RIFLE", 24) + hex("00000100 00000000 01000000") + // The set, at 88.
                       hex("A8000000") + Bytes(28) + hex("2C010000 01000000") +
                       hex("0100 0000 C800 0500 13000000 00000000 D8000000") + Bytes(28) + // The layer, at 168.
                       hex("07000000 00000200 00000000 F0000000 80000000") + Bytes(8) +    // The member, at 216.
                       padded("shot.wav", 256);

    std::optional<SoundLibrary> library = sndtrig_Parse(file, "test.qnf");
    ASSERT_TRUE(library);
    const SoundSet* set = sndtrig_FindSet("rifle", *library);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->range, 300);
    EXPECT_EQ(set->layers.at(0).farDistance, 200);
    EXPECT_EQ(set->layers.at(0).nearDistance, 5);
    const SoundMember& member = set->layers.at(0).members.at(0);
    EXPECT_EQ(member.sound->fileName, "shot.wav");
    EXPECT_EQ(member.pitch.base, 0x20000);
    EXPECT_EQ(member.levelCap, 128);
    EXPECT_EQ(sndtrig_GetSoundChannel("SHOT", *library), 200);

    // Tries each shorter length, from nothing to one byte short, so even a cut in the padding of
    // the last name must be refused.
    for (std::size_t size = 0; size < file.size(); ++size)
        EXPECT_FALSE(sndtrig_Parse(ByteSpan(file).first(size), "test.qnf")) << size;
}

TEST(SoundLibraryFile, ALayerGoesOnFromTheSequenceItWasSavedIn)
{
    sample::SoundLibraryWriter writer;
    writer.addSet("scale", {tone(0.1, Wave::Sine, 500), tone(0.1, Wave::Sine, 1000), tone(0.1, Wave::Sine, 1500)},
                  {.flags = {LayerFlag::OwnView, LayerFlag::RandomThenSequential}});
    const Bytes written = writer.write();
    const auto word = [&](std::size_t at) {
        return std::uint32_t(written[at]) | std::uint32_t(written[at + 1]) << 8 | std::uint32_t(written[at + 2]) << 16 |
               std::uint32_t(written[at + 3]) << 24;
    };
    // Follows the offsets to the first layer. In the file laid out by hand above, word 16 gives
    // 76, the word at 76 + 8 gives 88, and the word at 88 + 40 gives 168.
    const std::size_t setBlock = word(16);
    const std::size_t layer = word(word(setBlock + 8) + 40);

    // The first two cases differ only in bit 0x100 of the flags: with it the saved start 2 is
    // taken up, without it the same 2 is ignored. In the third, cursor 7 and start 3 both lie
    // beyond members 0 to 2, so the cursor goes back to 0 and there is no run.
    const struct {
        const char* why;
        Bytes cursor, flags, start;
        std::size_t expectedCursor;
        std::optional<std::size_t> expectedRun;
    } cases[] = {
        {"in the middle of a run", hex("0100"), hex("82010000"), hex("0200"), 1, 2},
        {"before any run", hex("0100"), hex("82000000"), hex("0200"), 1, std::nullopt},
        {"past the members", hex("0700"), hex("82010000"), hex("0300"), 0, std::nullopt},
    };
    for (const auto& c : cases) {
        Bytes file = written;
        std::ranges::copy(c.cursor, file.begin() + std::ptrdiff_t(layer + 2));
        std::ranges::copy(c.flags, file.begin() + std::ptrdiff_t(layer + 8));
        std::ranges::copy(c.start, file.begin() + std::ptrdiff_t(layer + 12));
        std::optional<SoundLibrary> library = sndtrig_Parse(file, "test.qnf");
        ASSERT_TRUE(library) << c.why;
        const SoundLayer& read = library->sets.at(0).layers.at(0);
        EXPECT_EQ(read.cursor, c.expectedCursor) << c.why;
        EXPECT_EQ(read.runStart, c.expectedRun) << c.why;
    }
}

using SeparateSoundFiles = AudioTest;

// Each sound is found through its own file, and one whose file is missing stays silent while the others play.
TEST_F(SeparateSoundFiles, EachSoundOfTheLibraryLoadsFromItsFileAndAMissingOneStaysUnloaded)
{
    sample::SoundLibraryWriter writer;
    writer.addSound("near", tone(0.1, Wave::Sine, 500));
    writer.addSound("far", tone(0.2, Wave::Sine, 500), sample::SoundForm::Samp);
    // The members of a set are given no names here, so the writer numbers them on from the two
    // sounds before: sound2 and sound3.
    writer.addSet("both", {tone(0.3, Wave::Sine, 500), tone(0.4, Wave::Sine, 500)});
    const sample::SeparateSoundLibrary written = writer.writeSeparately();
    writeFile("split.qnf", written.library);
    std::vector<std::string> names;
    for (const auto& [name, bytes] : written.soundFiles) {
        names.push_back(name);
        if (name != "sound3.wav")
            writeFile(name, bytes);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"near.wav", "far.smp", "sound2.wav", "sound3.wav"}));

    SoundLibrary library;
    ASSERT_TRUE(sndtrig_LoadLibrary("split.qnf", library));
    const struct {
        const char* sound;
        std::uint32_t samples;
    } cases[] = {{"near", 2205}, {"far", 4410}, {"sound2", 6615}};
    for (const auto& [sound, samples] : cases) {
        const AudBlock* block = sndtrig_GetSoundData(sound, library);
        ASSERT_TRUE(block) << sound;
        EXPECT_EQ(block->sampleCount, samples) << sound;
    }
    EXPECT_FALSE(sndtrig_GetSoundData("sound3", library));
    sndtrig_FreeLibrary(library);
}

TEST(SoundFalloff, VolumeFallsWithTheSquareAndTheSendLinearly)
{
    // At 75 of 100 a quarter of the way is left, and its square is a sixteenth: 255 / 16 gives 15.
    // At no distance the result would be 255, which the last argument caps at 200.
    const SoundLevels levels = sndtrig_Attenuate(75, 100, 255, 200);
    EXPECT_EQ(levels.volume, 15);
    EXPECT_EQ(levels.send, 99);
    EXPECT_EQ(sndtrig_Attenuate(0, 100, 255, 200).volume, 200);
    EXPECT_EQ(sndtrig_Attenuate(100, 100, 255, 200).send, 0);
}

TEST_F(GameSound, ASequentialLayerGoesRoundAndObeysTheView)
{
    // The fourth play comes back to the first member. Over a tenth of a second each rise through
    // zero counts for 10 Hz, so the tolerance is six rises.
    for (int hertz : {500, 1000, 1500, 500}) {
        sound_Play2D(sound_FindSet("scale"));
        EXPECT_NEAR(frequency(listen()), hertz, 60);
    }
    // The layer is marked for the own view only, so under this mask nothing starts and the call
    // returns 0.
    sndtrig_SetPlayMask(LayerFlag::OtherView);
    EXPECT_EQ(sndtrig_PlaySetByName("scale", {}, sound_Mission.first), 0);
}

TEST_F(GameSound, AFarSoundComesLateAndQuiet)
{
    const SoundSet* beep = sound_FindSet("beep");
    sound_PlayAt(beep, at(29, 0), nullptr);
    const double near = loudness(listen());
    EXPECT_GT(near, 5000);

    sound_PlayAt(beep, at(330, 0), nullptr); // A second away: 62 pumps, quartered.
    // A quarter of 62, rounded down, is 15: fourteen updates leave the sound waiting and the
    // fifteenth, after the silence is checked, starts it.
    for (int pump = 1; pump < 15; ++pump)
        sound_UpdateDelayed();
    EXPECT_EQ(loudness(listen()), 0);
    sound_UpdateDelayed();
    const double far = loudness(listen());
    EXPECT_GT(far, 0);
    EXPECT_LT(far, near / 10);
}

TEST_F(GameSound, WallsMuffle)
{
    player_State.object = &objects[0];
    WorldObject& source = objects[1];
    EXPECT_EQ(sound_OcclusionVolume(&source), 255);
    // Full volume needs both outdoors or one zone reference in common, in whichever slot.
    // References that share only their first number give three quarters, 191; otherwise half is
    // left, 127.
    objects[0].indoorRefs = {ZoneRef::of(3, 0, 1)};
    EXPECT_EQ(sound_OcclusionVolume(nullptr), 127);
    source.indoorRefs = {ZoneRef::of(4, 0, 9)};
    EXPECT_EQ(sound_OcclusionVolume(&source), 127);
    source.indoorRefs = {ZoneRef::of(3, 1, 2)};
    EXPECT_EQ(sound_OcclusionVolume(&source), 191);
    source.indoorRefs[1] = ZoneRef::of(3, 0, 1);
    EXPECT_EQ(sound_OcclusionVolume(&source), 255);
}

TEST_F(GameSound, APassingEmitterPansAndShiftsPitchAndThenLingersOut)
{
    // The emitter moves towards -y throughout, so it approaches from y = 40 on the left and
    // recedes at y = -40 on the right. A tenth of the speed of sound shifts the 2000 Hz tone by a
    // tenth, to 2200 and then 1800.
    const auto hearFrom = [&](int y, std::uint32_t pump) {
        const FixedVec3 velocity{0, -fixed_FromUnits(33) / 62, 0}; // A tenth of the speed of sound.
        sound_StartObjectSound(objects[0], sound_FindSet("hum"), at(0, y), 0, 10, kFixedOne, 0xFFFF, velocity);
        sound_UpdateLoops(pump);
        return listen();
    };
    const std::vector<std::int16_t> coming = hearFrom(40, 1);
    EXPECT_GT(loudness(coming, 0), 4 * loudness(coming, 1));
    EXPECT_NEAR(frequency(coming), 2200, 30);

    std::vector<std::int16_t> going = hearFrom(-40, 2);
    EXPECT_GT(loudness(going, 1), 4 * loudness(going, 0));
    going.erase(going.begin()); // Now the right side comes first.
    EXPECT_NEAR(frequency(going), 1800, 30);

    // The emitter was last started at pump 2 and lingers for 10 pumps, so pump 12 still hears it
    // and pump 13 does not.
    sound_UpdateLoops(12);
    EXPECT_GT(loudness(listen()), 0);
    sound_UpdateLoops(13);
    EXPECT_EQ(loudness(listen()), 0);
}

TEST_F(GameSound, TheSixLoudestLoopsHoldTheLoopChannels)
{
    // One far loop on the right is heard beside five near ones on the left, but not beside six.
    const auto rightSideWith = [&](int nearLoops) {
        sound_StopEmitters();
        sound_StartObjectSound(objects[0], sound_FindSet("hum"), at(0, -60), 0, 0, kFixedOne, 0xFFFF);
        // At a hundredth of the pitch the 2000 Hz tone falls to 20 Hz, which barely changes from
        // sample to sample, so the roughness measures the far loop. Object 0 belongs to that loop,
        // which leaves six objects for near ones.
        for (int i = 1; i <= nearLoops; ++i)
            sound_StartObjectSound(objects[i], sound_FindSet("beep"), at(0, 50), 0, 0, kFixedOne / 100, 0xFFFF);
        sound_UpdateLoops(1);
        std::vector<std::int16_t> out = listen();
        double roughness = 0; // The near loops play so low that they hardly add to it.
        for (std::size_t i = 3; i < out.size(); i += 2)
            roughness += std::abs(out[i] - out[i - 2]);
        return roughness;
    };
    EXPECT_GT(rightSideWith(5), 2 * rightSideWith(6));
}

TEST_F(GameSound, VoiceLinesWaitTheirTurn)
{
    player_State.object = &objects[0];
    // Queueing a null line adds nothing but lets a waiting one start when it is due. The second
    // line, queued at pump 300, has to wait until 125 pumps after the first began at 200.
    const auto heardAt = [&](std::uint32_t pump, const SoundSet* line) {
        gameloop_State.pumpCounter = pump;
        sound_QueueVoice(objects[0], line);
        return loudness(listen()) > 0;
    };
    EXPECT_TRUE(heardAt(200, sound_FindSet("beep")));
    EXPECT_FALSE(heardAt(300, sound_FindSet("beep")));
    EXPECT_FALSE(heardAt(324, nullptr));
    EXPECT_TRUE(heardAt(325, nullptr));
}

TEST_F(GameSound, TheSampleLibraryHasEveryNamedSet)
{
    // SetUp has already loaded the small test library, so its banks are freed before others take
    // their place.
    sound_FreeMissionBanks();
    useSampleData();
    sound_LoadMissionBanks("zqldemo.qnf", "czqlnew.qnf");
    for (std::size_t i = 0; i < snd_GlobalSets.sets.size(); ++i)
        EXPECT_TRUE(snd_GlobalSets.sets[i]) << kGlobalSetNames[i];
}

TEST_F(GameSound, EverySampleSetIsHeardFromNearbyAndNoneClips)
{
    sound_FreeMissionBanks();
    useSampleData();
    sound_LoadMissionBanks("zqldemo.qnf", "czqlnew.qnf");
    for (const SoundSet& set : sound_Mission.first.sets) {
        audio_StopAll();
        // Flushes what the mixer still holds of the previous set, which would otherwise count
        // towards this one's peak.
        mix(2 * kLatency);
        sound_PlayDistant(&set, Pan::Left, fixed_FromUnits(std::max(set.layers.at(0).nearDistance, 2)));
        const std::vector<std::int16_t> sound = mix(kMixerRate);
        const auto [least, most] = std::ranges::minmax(sound);
        // The negation is done in int, so a least sample of -32768 gives 32768 instead of
        // overflowing. Full scale on either side then fails the clipping check.
        const int peak = std::max<int>(most, -least);
        EXPECT_GT(peak, 1000) << set.name;
        EXPECT_LT(peak, INT16_MAX) << set.name;
    }
}
