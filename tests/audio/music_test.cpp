/*
 * Runs small music scripts against banks of tracks and checks the variables they leave, the track
 * they pick and the sound that is mixed. MusicAssembler builds a script, start writes it to
 * test.bin and opens it with the bank in test.sbf, and music_Update then advances both the script
 * and the stream. Music is heard only if mixing alternates with the updates, as play does. The
 * variables are the tests' window on the machine: a script stores its result in one, and
 * music_GetVariable returns nothing once a fault has stopped the music.
 */
#include "audio/music.h"
#include "sample/formats/music.h"
#include "tests/audio/audio_fixture.h"
#include "tests/support/bytes.h"
#include "tests/support/game_files.h"

namespace {

using sample::MusicAssembler;
using enum MusicOp;

class Music : public AudioTest {
protected:
    // Track 0 is 441 Hz on the left alone, track 1 twice that; neither is a whole number of reads.
    void SetUp() override
    {
        AudioTest::SetUp();
        const auto track = [](double hertz) {
            return sample::StereoSound{tone(0.4, sample::Wave::Sine, hertz) * 0.5, sample::silence(0.4)};
        };
        writeFile("test.sbf", sample::writeMusicBank({track(441), track(882)}));
    }

    static bool start(const MusicAssembler& script)
    {
        writeFile("test.bin", script.write());
        return music_Open("test.sbf", "test.bin", "zqlmusic");
    }

    static std::vector<std::int16_t> play(int seconds)
    {
        std::vector<std::int16_t> heard;
        // Fifty passes make a second, each with one update followed by a fiftieth of a second of
        // sound, as in a game that runs at a steady pace.
        for (int pass = 0; pass < seconds * 50; ++pass) {
            music_Update();
            const std::vector<std::int16_t> part = mix(kMixerRate / 50);
            heard.insert(heard.end(), part.begin(), part.end());
        }
        return heard;
    }

    // Nothing when the script faults.
    static std::optional<std::int32_t> evaluate(MusicAssembler script)
    {
        // The script must leave its result on top of the stack, where set(0) picks it up. The
        // script is taken by value because these two steps are added to it. The Yield ends the
        // slice, so one update is enough to run it all.
        EXPECT_TRUE(start(script.set(0).op(Yield)));
        music_Update();
        return music_GetVariable(0);
    }
};

} // namespace

TEST_F(Music, StreamsWithoutGapsAndFollowsAVariable)
{
    MusicAssembler script;
    // While variable 2 is zero the script plays track 0 and starts over; any other value makes it
    // jump to "high" and play track 1.
    script.label("top").get(2).jump("high", JumpIfTrue).play(0).jump("top").label("high").play(1).jump("top");
    ASSERT_TRUE(start(script));
    play(1);

    const std::vector<std::int16_t> low = play(3);
    EXPECT_NEAR(frequency(low), 441, 3);
    EXPECT_GT(loudness(low, 0), loudness(low, 1));
    for (std::size_t i = 0; i + 100 <= low.size(); i += 100)
        ASSERT_GT(loudness(std::span(low).subspan(i, 100)), 5000) << i;

    music_SetVariable(2, 1);
    // The reads of track 0 that are already queued have to play out before the new pitch can be
    // measured.
    play(2);
    EXPECT_NEAR(frequency(play(1)), 882, 5);
    EXPECT_EQ(music_CurrentTrack(), 1);

    music_Close();
    EXPECT_FALSE(music_GetVariable(2));
}

TEST_F(Music, OneSlowFrameDoesNotRunTheMusicDry)
{
    // Track 0 lasts 0.4 s, more than two reads.
    ASSERT_TRUE(start(MusicAssembler().label("top").play(0).jump("top")));
    // These two steps have to queue enough sound for the whole third of a second below.
    music_Update();
    music_Update();

    // A frame of a third of a second, with no stream step in it.
    const std::vector<std::int16_t> heard = mix(kMixerRate / 3);
    for (std::size_t i = 2 * kLatency; i + 100 <= heard.size(); i += 100)
        ASSERT_GT(loudness(std::span(heard).subspan(i, 100)), 5000) << "silent from frame " << i / 2;
}

TEST_F(Music, AnEightBitBankLaidOutByHandPlays)
{
    Bytes samples;
    for (int i = 0; i < 400; ++i)
        samples = samples + hex(i / 5 % 2 ? "80 C0" : "80 40");
    // The header takes 24 bytes, followed by 16 zeros and the 16 bytes of the track's entry, so
    // the data begin at 56, the 0x38 in the entry. The one read is 0x328 = 808 bytes long: 8 of
    // its own header and 400 frames of two 8-bit samples.
    writeFile("test.sbf", bytesOf("SBF0") + hex("00000000 01000000 00000000 18000000 01000000") + Bytes(16) +
                              hex("38000000 28030000 28030000 90010000") + hex("20030000 00 00 0000") + samples);
    // The bank holds a single track, and asking for number 7 still makes it sound.
    ASSERT_TRUE(start(MusicAssembler().play(7).op(Yield)));
    music_Update();
    music_Update();
    const std::vector<std::int16_t> out = mix(400);
    EXPECT_GT(loudness(out, 1), 10000);
    EXPECT_LT(loudness(out, 0), 1000);
}

TEST_F(Music, DamagedTracksPlayNothingAndTooManyRefuseTheBank)
{
    // 0x190 = 400 bytes of samples, or 200 frames, which the 8 bytes here bring to the 0x198 given
    // in the entries.
    Bytes read = hex("90010000 00 00 0000");
    for (int i = 0; i < 200; ++i)
        read = read + hex("80 C0");
    const auto bank = [&read](std::string_view count, std::string_view entry) {
        return bytesOf("SBF0") + hex("00000000 01000000 00000000 18000000") + hex(count) + Bytes(16) + hex(entry) +
               read;
    };
    // The script counts its runs; each picks track 0, and runs again once the track is spent.
    MusicAssembler script;
    script.label("top").get(0).push(1).op(Add).set(0).play(0).jump("top");

    const struct {
        const char* track;
        std::string_view entry;
        int runs;
    } cases[] = {
        {"one whole read", "38000000 98010000 98010000 C8000000", 2},
        {"shorter than a read", "38000000 20000000 98010000 C8000000", 2},
        {"no read size", "38000000 98010000 00000000 C8000000", 4},
        {"reads larger than the buffer", "38000000 98010000 00120000 C8000000", 4},
        {"marked as holding nothing", "38000000 98010000 00000100 C8000000", 4},
        {"beyond the end of the bank", "00100000 98010000 98010000 C8000000", 4},
    };
    for (const auto& [track, entry, runs] : cases) {
        writeFile("test.sbf", bank("01000000", entry));
        ASSERT_TRUE(start(script)) << track;
        // A track that plays keeps the script waiting, so four steps see two runs. One that yields
        // nothing is spent at once, and the script runs again at every step.
        for (int step = 0; step < 4; ++step)
            music_Update();
        EXPECT_EQ(music_GetVariable(0), runs) << track;
    }

    // 0x1F5 is 501 tracks. The entry itself is the good one from the first case, so the count
    // alone causes the refusal.
    writeFile("test.sbf", bank("F5010000", cases[0].entry));
    EXPECT_FALSE(start(script)) << "more tracks than the table holds";
}

TEST_F(Music, TheMachineComputes)
{
    const auto binary = [](int a, MusicOp op, int b) { return MusicAssembler().push(a).push(b).op(op); };
    // The 5 lies below the selector. It is the result whenever no case pushes anything, and an 8
    // shows that the second case ran.
    const auto switchOn = [](int value) {
        return MusicAssembler().push(5).push(value).op(Switch, {2, 0, 2, 9}).op(Nothing, {0}).op(PushByte, {8});
    };
    // Operands are pushed left first, so 7 and 9 subtract to -2. Logical truth is -1, with all
    // bits set. A shift by 33 counts as 1, which makes -8 into -4. Variables are addressed in
    // bytes, four to each: the increment at address 4 turns the low byte of 0x1FF from FF to 00
    // without a carry and leaves 0x100, and the copy of 8 bytes from address 4 brings variable 2
    // to local offset 4.
    const struct {
        const char* what;
        MusicAssembler script;
        std::int32_t result;
    } cases[] = {
        {"order of operands", binary(7, Subtract, 9), -2},
        {"division truncates", binary(-7, Divide, 2), -3},
        {"the one overflowing division", binary(INT32_MIN, Divide, -1), INT32_MIN},
        {"logical and", binary(1, And, 2), -1},
        {"bitwise and", binary(1, BitAnd, 2), 0},
        {"shift count wraps", binary(-8, ShiftRight, 33), -4},
        {"increment touches one byte", MusicAssembler().push(0x1FF).set(1).op(IncrementGlobal, {4}).get(1), 0x100},
        {"arguments keep their order", MusicAssembler().push(3).push(4).op(PopArguments, {2}).op(PushLocal, {4}), 4},
        {"copy", MusicAssembler().push(6).set(2).op(GlobalAddress, {4, 0}).op(CopyToLocal, {0, 8}).op(PushLocal, {4}),
         6},
        {"flags", MusicAssembler().push(6).op(GlobalAddress, {4, 0}).call("FSet").get(1), 6},
        {"random within one", MusicAssembler().push(4).push(4).call("GGRnd"), 4},
        {"unknown import", MusicAssembler().push(1).call("Nobody"), 0},
        {"subroutine",
         MusicAssembler()
             .push(7)
             .callSubroutine("twice")
             .jump("end")
             .label("twice")
             .takeArguments(1)
             .local(0)
             .local(0)
             .op(Add)
             .returnToCaller()
             .label("end"),
         14},
        {"switch case", switchOn(1), 8},
        {"switch to a label",
         MusicAssembler().push(2).switchOn({"", "", "two"}).push(1).jump("end").label("two").push(2).label("end"), 2},
        {"empty case", switchOn(0), 5},
        {"beyond the cases", switchOn(2), 5},
        {"switch in a case",
         MusicAssembler()
             .push(5)
             .push(1)
             .push(0)
             .op(Switch, {1, 0, 9, 14})
             .op(Switch, {2, 0, 2, 9})
             .op(Nothing, {0})
             .op(PushByte, {8}),
         8},
    };
    for (const auto& [what, script, result] : cases)
        EXPECT_EQ(evaluate(script), result) << what;
}

// A subroutine that outlasts a slice, and one that plays a track before it returns, both come back to their caller.
TEST_F(Music, ASubroutineReturnsInALaterSlice)
{
    const auto comesBack = [](bool playsFirst) {
        MusicAssembler script;
        script.callSubroutine("long").push(7).set(0).label("idle").op(Yield).jump("idle");
        script.label("long");
        if (playsFirst)
            script.play(0);
        for (int statement = 0; statement < 40; ++statement)
            script.push(1).set(1);
        // The 9 is reached only if the return falls through instead of going back to the caller,
        // which stores 7.
        script.returnToCaller().push(9).set(0).jump("idle");
        EXPECT_TRUE(start(script));
        // The limit of 400 steps keeps a script that never comes back from hanging the test. A
        // fault ends the loop too, as an empty optional does not equal 0, and then fails the
        // comparison with 7. The mixing lets the track play out.
        for (int step = 0; step < 400 && music_GetVariable(0) == 0; ++step) {
            music_Update();
            mix(kMixerRate / 50);
        }
        return music_GetVariable(0);
    };
    EXPECT_EQ(comesBack(false), 7) << "past the slice's length";
    EXPECT_EQ(comesBack(true), 7) << "after a track";
}

namespace {

// Switches of one case each, one inside the next, whose innermost case pushes 8.
MusicAssembler nestedSwitches(int levels)
{
    MusicAssembler script;
    script.push(5);
    // Each switch takes one of these zeros as its selector and so enters its only case.
    for (int level = 0; level < levels; ++level)
        script.push(0);
    for (int level = 0; level < levels; ++level) {
        // The bytes inside this switch: five for each switch nested in it and two for the final
        // push. With three levels the outermost holds 5 * 2 + 2 = 12 bytes and is 17 long with its
        // own five.
        const int inner = 5 * (levels - level - 1) + 2;
        script.op(Switch, {1, 0, inner, inner + 5});
    }
    return script.op(PushByte, {8});
}

} // namespace

TEST_F(Music, SwitchesNestAFewDeep)
{
    EXPECT_EQ(evaluate(nestedSwitches(9)), 8);
    EXPECT_FALSE(evaluate(nestedSwitches(10))) << "deeper than the machine goes";
}

TEST_F(Music, AFaultingScriptStopsTheMusic)
{
    // Each script opens without complaint, which evaluate checks, so the fault arises as it runs.
    // The two loops differ: "full stack" pushes a value on each round until there is no room,
    // while "endless statement" leaves the stack alone and can be stopped only by a limit on how
    // long it runs.
    const struct {
        const char* fault;
        MusicAssembler script;
    } cases[] = {
        {"empty stack", MusicAssembler().op(Add)},
        {"full stack", MusicAssembler().label("again").push(1).jump("again")},
        {"endless statement", MusicAssembler().push(1).label("again").jump("again")},
        {"division by zero", MusicAssembler().push(1).push(0).op(Remainder)},
        {"writing the code", MusicAssembler().push(1).push(0).call("FSet")},
        {"beyond the variables", MusicAssembler().op(PushLocal, {250})},
        {"jump into nowhere", MusicAssembler().op(Jump, {0, 0, 0, 0x70})},
        {"no such entry", MusicAssembler().op(GoToEntry, {9})},
        {"no such opcode", MusicAssembler().op(MusicOp(65))},
    };
    for (const auto& [fault, script] : cases)
        EXPECT_FALSE(evaluate(script)) << fault;
}

TEST_F(Music, TheSampleScriptsFollowTheirVariables)
{
    useSampleData();
    const auto nextTrack = [] {
        const int playing = music_CurrentTrack();
        // Gives up after 20 seconds of sound and then returns the same track, which the comparison
        // below reports.
        for (int pass = 0; pass < 20 * 50 && music_CurrentTrack() == playing; ++pass) {
            music_Update();
            mix(kMixerRate / 50);
        }
        return music_CurrentTrack();
    };
    const struct {
        const char* name;
        int variable;
        int value;
        int track;
    } cases[] = {
        {"mpdmmn", 2, 2, 3}, // Back from a mission
        {"mpdmmn", 2, 1, 4}, // After any other end
        {"mpdemo", 2, 1, 3}, // In the guardhouse
        {"mpdemo", 3, 1, 2}, // Fighting
    };
    for (const auto& [name, variable, value, track] : cases) {
        ASSERT_TRUE(music_Open(std::string(name) + ".SBF", std::string(name) + ".BIN", "zqlmusic"));
        // Set before the first update, so that the script already sees the value when it makes its
        // first choice.
        music_SetVariable(variable, value);
        music_Update();
        EXPECT_EQ(music_CurrentTrack(), track) << name << " " << value;
        music_SetVariable(variable, 0);
        const int after = nextTrack();
        EXPECT_NE(after, track) << name << " " << value;
        EXPECT_GE(after, 0) << name << " " << value;
        // This asks whether there is a value at all, not whether it is other than zero.
        EXPECT_TRUE(music_GetVariable(variable)) << "still running";
    }
}

TEST_F(Music, TheSampleBanksPlayWithoutClipping)
{
    useSampleData();
    for (const std::string name : {"mpdmmn", "mpdemo"}) {
        ASSERT_TRUE(music_Open(name + ".SBF", name + ".BIN", "zqlmusic"));
        const std::vector<std::int16_t> heard = play(30);
        // The last second, as each frame is two samples: the music must still be playing after
        // thirty.
        EXPECT_GT(loudness(std::span(heard).last(kMixerRate * 2)), 500) << name;
        EXPECT_LT(std::ranges::max(heard), INT16_MAX) << name;
    }
}
