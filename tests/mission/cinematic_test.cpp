#include "core/files/def_reader.h"
#include "mission/cinematic/camera_events.h"
#include "mission/cinematic/cin_file.h"
#include "mission/cinematic/text_events.h"
#include "tests/support/world_fixture.h"

namespace {

class Cinematic : public testing::Test {
protected:
    ~Cinematic() override { cine_ClearEvents(); }

    // A bar ends a line.
    static void read(std::string_view script)
    {
        std::string text;
        for (const char character : script)
            text += character == '|' ? "\r\n" : std::string(1, character);
        cine_ClearEvents();
        cine_State.tick = -1;
        def_ReadText(text, cine_ParseKeyword);
    }

    static void playTo(int tick)
    {
        while (cine_State.tick < tick)
            cine_TickEvents();
    }
};

TEST_F(Cinematic, CamerasFollowTheirCurves)
{
    const std::pair<std::string, double> halfway[] = {
        {"0", 50}, {"1", 70.71}, {"2", 25}, {"3|CURVE_PARAM 1", 75}, {"9", 0},
    };
    for (const auto& [curve, x] : halfway) {
        read("BEGIN MOVECAMERA|TICKS_START 20|TICKS_DURATION 100|CINDEX CAMERA2|CBEGIN 0.9 -3.5 40 0 0 0|"
             "CEND 100 -3 40 90 0 0|CURVE_TYPE " +
             curve + "|END|");
        playTo(22);
        EXPECT_TRUE(isNear(cine_State.lookaheads[2].place.position, at(x, -3, 40))) << curve;
        playTo(70);
        EXPECT_TRUE(isNear(cine_State.cameras[2].position, at(x, -3, 40))) << curve;
        EXPECT_EQ(cine_State.cameras[2].heading, kQuarterTurn / 2);
    }
}

TEST_F(Cinematic, AnglesOfAHalfTurnAndMoreWrapAround)
{
    read("BEGIN MOVECAMERA|TICKS_START 100|TICKS_DURATION 10|CINDEX CAMERA1|CBEGIN 0 0 0 180 360 -90|"
         "CEND 0 0 0 270 0 0|END|");
    const auto& move = static_cast<const CineMoveCamera&>(*cine_State.events.back());
    EXPECT_EQ(std::uint32_t(move.path.from.heading), 0x80000000u);
    EXPECT_EQ(move.path.from.pitch, 0);
    EXPECT_EQ(std::uint32_t(move.path.from.roll), 0xC0000000u);
    EXPECT_EQ(std::uint32_t(move.path.to.heading), 0xC0000000u);
}

TEST_F(Cinematic, ABlockThatNamesNoCameraIsSkipped)
{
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
    EXPECT_EQ(caption.text.view().substr(0, caption.shown), "a\nb\nc");
    caption.draw();
}

} // namespace
