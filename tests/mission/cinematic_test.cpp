/*
 * Feeds short scripts to the cinematic parser, advances the shared cine_State tick by tick and
 * checks cameras, fades, counters and captions at chosen moments. Reading a script replaces the
 * earlier events and rewinds the clock, so a test can run several in turn. Time runs forwards
 * only, which is why checks within one script go in rising order of ticks. The last test lets the
 * epilogue build its own events from the mission tally.
 */
#include "core/files/def_reader.h"
#include "mission/cinematic/camera_events.h"
#include "mission/cinematic/cin_file.h"
#include "mission/cinematic/cinematic.h"
#include "mission/cinematic/picture_events.h"
#include "mission/cinematic/text_events.h"
#include "net/mission_tally.h"
#include "tests/support/world_fixture.h"

namespace {

class Cinematic : public testing::Test {
protected:
    // The events live in global state and would otherwise still be there for the next test.
    ~Cinematic() override { cine_ClearEvents(); }

    // A bar ends a line.
    static void read(std::string_view script)
    {
        std::string text;
        for (const char character : script)
            text += character == '|' ? "\r\n" : std::string(1, character);
        cine_ClearEvents();
        // The clock starts one before 0, so the first step plays tick 0 and events that start
        // there are not missed.
        cine_State.tick = -1;
        def_ReadText(text, cine_ParseKeyword);
    }

    static void playTo(int tick)
    {
        // The loop ends because cine_TickEvents moves the tick on. For a tick already reached it
        // does nothing.
        while (cine_State.tick < tick)
            cine_TickEvents();
    }
};

// Places are written in whole units, and angles come back a degree wider, as an editor's scripts always have.
TEST_F(Cinematic, AWrittenCameraMoveReadsBack)
{
    read("BEGIN MOVECAMERA|TICKS_START 20|TICKS_DURATION 100|CINDEX CAMERA2|CBEGIN 12.9 -3.5 40 90 0 0|"
         "CEND 100 -3 40 90 0 0|CURVE_TYPE 1|END|");
    // Fractions are dropped towards zero, 12.9 to 12 and -3.5 to -3. The script gave no FOV, so
    // the default is written: 5242880 is 80 * 65536.
    const std::string written = cine_State.events.back()->write();
    EXPECT_EQ(written, "BEGIN MOVECAMERA\n\tTICKS_START    20\n\tTICKS_DURATION 100\n\tCINDEX         CAMERA2\n"
                       "\tCBEGIN         12.000 -3.000 40.000 091 000 000\n"
                       "\tCEND           100.000 -3.000 40.000 091 000 000\n"
                       "\tFOV            5242880\n\tCURVE_TYPE     1\n\tCURVE_PARAM    0.000000\nEND\n\n");

    // Line ends go back to bars because read() expects them.
    std::string script;
    for (const char character : written)
        if (character != '\r')
            script += character == '\n' ? '|' : character;
    read(script);
    const auto* move = dynamic_cast<const CineMoveCamera*>(cine_State.events.back().get());
    ASSERT_TRUE(move);
    EXPECT_EQ(move->start, 20);
    EXPECT_EQ(move->path.from.position, at(12, -3, 40));
    // The division comes first and drops its remainder: 91 * 65536 / 360 is 16566, which then
    // moves to the upper 16 bits. Dividing last would give a slightly different angle.
    EXPECT_EQ(move->path.from.heading, Angle(std::int64_t(91) * 65536 / 360 * 65536));
    EXPECT_EQ(move->path.curve, CineCurve::EaseOut);

    read("BEGIN TEXTFADE|TICKS_START 5|END|BEGIN SOUNDMARKER|END|");
    EXPECT_TRUE(cine_State.events.empty()) << "a text fade is no block of a script, and its end stops the reading";
}

class Epilogue : public WorldTest {
protected:
    ~Epilogue() override
    {
        // The shutdown comes before the reset, while the state it works on is still there.
        cine_Shutdown();
        cine_State = {};
    }
};

TEST_F(Cinematic, CamerasFollowTheirCurves)
{
    // Each string is spliced in after CURVE_TYPE, so a bar in it adds another line. Halfway from 0
    // to 100, curve 1 gives 100 * sin(45 degrees) = 70.71 and curve 2 gives 100 * 0.5 * 0.5 = 25.
    // The unknown curve 9 stays at the start.
    const std::pair<std::string, double> halfway[] = {
        {"0", 50}, {"1", 70.71}, {"2", 25}, {"3|CURVE_PARAM 1", 75}, {"9", 0},
    };
    for (const auto& [curve, x] : halfway) {
        read("BEGIN MOVECAMERA|TICKS_START 20|TICKS_DURATION 100|CINDEX CAMERA2|CBEGIN 0.9 -3.5 40 0 0 0|"
             "CEND 100 -3 40 90 0 0|CURVE_TYPE " +
             curve + "|END|");
        playTo(22);
        // At tick 22 the lookahead already holds the place that the camera itself reaches at tick
        // 70, 48 ticks later.
        EXPECT_TRUE(isNear(cine_State.lookaheads[2].place.position, at(x, -3, 40))) << curve;
        playTo(70);
        EXPECT_TRUE(isNear(cine_State.cameras[2].position, at(x, -3, 40))) << curve;
        // The heading turns evenly whatever the curve: half of the quarter turn at half the time,
        // even for curve 9.
        EXPECT_EQ(cine_State.cameras[2].heading, kQuarterTurn / 2);
    }
}

TEST_F(Cinematic, AnglesOfAHalfTurnAndMoreWrapAround)
{
    read("BEGIN MOVECAMERA|TICKS_START 100|TICKS_DURATION 10|CINDEX CAMERA1|CBEGIN 0 0 0 180 360 -90|"
         "CEND 0 0 0 270 0 0|END|");
    // A full turn is 2 to the power 32, so 180 degrees is 0x80000000, 360 comes back to 0, and -90
    // and 270 are the same angle.
    const auto& move = static_cast<const CineMoveCamera&>(*cine_State.events.back());
    EXPECT_EQ(std::uint32_t(move.path.from.heading), 0x80000000u);
    EXPECT_EQ(move.path.from.pitch, 0);
    EXPECT_EQ(std::uint32_t(move.path.from.roll), 0xC0000000u);
    EXPECT_EQ(std::uint32_t(move.path.to.heading), 0xC0000000u);
}

TEST_F(Cinematic, ABlockThatNamesNoCameraIsSkipped)
{
    // These end in a block with no camera, a block with just a beginning camera, and one with a
    // camera out of range. The sound marker after them shows that reading goes on past the skipped
    // block.
    for (const std::string block : {"FONTINDEX 900|BEGIN MOVECAMERA", "BEGIN EDITFADE|CINDEX_BEGIN CAMERA1|FOV 900",
                                    "OBJECT_SSN -1|BEGIN MOVECAMERA|CINDEX CAMERA4"}) {
        read(block + "|END|BEGIN SOUNDMARKER|END|");
        ASSERT_EQ(cine_State.events.size(), 1u) << block;
        EXPECT_EQ(cine_State.events[0]->type(), CineType::SoundMarker);
    }
}

TEST_F(Cinematic, OddFontsAndFadesOfNoLengthAreHarmless)
{
    read("BEGIN LETTERBOX|FADETYPE FADEIN|END|BEGIN TELETYPE|STRING \"a\\nb\\nc\\nd\"|FONTINDEX 16|END|");
    cine_PrepareAll();
    playTo(600);
    EXPECT_EQ(cine_State.bars.opacity, 1);
    const auto& caption = static_cast<const CineTeletype&>(*cine_State.events.back());
    EXPECT_EQ(caption.start, 465);
    // Three of the four lines are shown, even well after the caption's start.
    EXPECT_EQ(caption.text.view().substr(0, caption.shown), "a\nb\nc");
    caption.draw();
}

TEST_F(Cinematic, FadesCountersAndCaptionsKeepTheirTimes)
{
    read("BEGIN IMAGEFADE|TICKS_START 0|TICKS_DURATION 93|FILENAME missing.pcx|FADETYPE FADEOUT|PAUSETICKS 23|END|"
         "BEGIN CHAPTERMARKER|TICKS_START 1000|TICKS_DURATION 5|END|");
    EXPECT_EQ(cine_EndTick(), 2031);
    cine_PrepareAll();
    const auto& picture = static_cast<const CineImageFade&>(*cine_State.events.front());
    // The state holds events through pointers, so this reference and the one to the picture stay
    // valid as more events are added.
    auto& counter = cine_NewEvent<CineCounter>(0, 100);
    counter.target = -250;
    counter.step = 100;
    const auto& oneLine = cine_NewTeletype(0, 10, "twenty characters...", {40, 500}, 0);
    const auto& threeLines = cine_NewTeletype(0, 10, "a\nb\nc", {40, 500}, 0);
    // The 10 ticks asked for give way to a length based on the text: 62 ticks plus 4 for each of
    // its 20 characters.
    EXPECT_EQ(oneLine.duration, 62 + 20 * 4);
    // Two more lines move the caption up by 56, 28 for each.
    EXPECT_EQ(oneLine.place.y - threeLines.place.y, 56);

    // The counter moves by 100 every fifth tick, and its last step stops at -250 and does not go
    // on to -300. The picture holds for 23 ticks and fades over the other 93 - 23 = 70: tick 23
    // has lost 1/70, and tick 92, its last, reaches 0.
    const struct {
        int tick;
        float opacity;
        int count;
    } steps[] = {
        {3, 1, 0}, {4, 1, -100}, {9, 1, -200}, {14, 1, -250}, {22, 1, -250}, {23, 1 - 1 / 70.0f, -250}, {92, 0, -250},
    };
    for (const auto& step : steps) {
        playTo(step.tick);
        EXPECT_NEAR(picture.opacity, step.opacity, 1e-4) << step.tick;
        EXPECT_EQ(counter.shown, step.count) << step.tick;
    }
}

// The field of view is that of the camera's newest move, or of its first before any has begun.
TEST_F(Cinematic, TheViewWidensWithTheNextMove)
{
    read("PRIMARYCAMERA_INDEX CAMERA1|"
         "BEGIN MOVECAMERA|TICKS_START 0|TICKS_DURATION 50|CINDEX CAMERA1|CEND 0 0 0 0 0 0|FOV 3932160|END|"
         "BEGIN MOVECAMERA|TICKS_START 60|TICKS_DURATION 50|CINDEX CAMERA1|CEND 0 0 0 0 0 0|FOV 5898240|END|");
    // This gives the field of view before any tick has run. 3932160 is 60 * 65536 and 5898240 is
    // 90 * 65536.
    cine_RefreshFieldsOfView();
    EXPECT_EQ(cine_State.primary.fieldOfView, fixed_FromUnits(60));
    // The first move ended at tick 50, but its 60 degrees must last until the next one begins.
    playTo(59);
    EXPECT_EQ(cine_State.primary.fieldOfView, fixed_FromUnits(60));
    playTo(60);
    EXPECT_EQ(cine_State.primary.fieldOfView, fixed_FromUnits(90));
    // The script chose another camera, and that choice is in global state that outlives this test.
    cine_State.primary.camera = kGameCamera;
}

// A soldier has no flight to make: his epilogue goes to the tally behind the first white frame. Each line starts once
// the line before it has counted up, and never sooner than a second after it.
TEST_F(Epilogue, TallyLinesFollowEachOtherAsTheyCountUp)
{
    placePlayer(at(0, 0, 0));
    // The tally is global: it is cleared here for known zeros in the other lines, and again at the
    // end for later tests.
    server_Tally = {};
    server_Tally.targets.points = 1250;
    server_Tally.friendlyPenalty = -300;
    cine_StartEpilogue();
    // This stands for a frame having been drawn, which the update waits for before it moves on to
    // the tally.
    cine_State.drawn2D = true;
    cine_Update();

    std::vector<int> starts;
    std::vector<int> targets;
    for (const auto& event : cine_State.events) {
        if (event->type() == CineType::Counter) {
            starts.push_back(event->start);
            targets.push_back(static_cast<const CineCounter&>(*event).target);
        } else if (event->type() == CineType::TextFade) {
            EXPECT_EQ(event->start, 397) << "the key info comes with the total";
        }
    }
    // The line of 1250 holds the next one back for 92 ticks, the shorter counts for 60. The last
    // counter is the total, 1250 - 300 = 950.
    EXPECT_EQ(starts, (std::vector<int>{125, 217, 277, 337, 397}));
    EXPECT_EQ(targets, (std::vector<int>{1250, 0, -300, 0, 950}));
    server_Tally = {};
}

} // namespace
