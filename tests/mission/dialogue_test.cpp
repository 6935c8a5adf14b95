#include "app/game_state.h"
#include "core/files/text_lookup.h"
#include "core/files/text_table.h"
#include "mission/dialogue.h"
#include "sample/formats/dialogue.h"
#include "tests/support/game_files.h"

#include <gtest/gtest.h>

namespace {

int pump = 0;
std::vector<int> startedAt;

bool noteStart(DialogPlay&)
{
    startedAt.push_back(pump);
    return true;
}

class Dialogue : public testing::Test {
protected:
    Dialogue()
    {
        pump = 0;
        startedAt.clear();
        // The library holds no sounds, so every line lasts the 12 updates of a line that cannot be heard.
        writeFile("talk.dbf", sample::writeDialogues({{"dlg007", {{"ONE", 20}, {"TWO", 15}}}}));
        dlg_LoadDialogFile("talk.dbf");
        dlg_SetUpdateRate(62);
        dlg_SetPlayFn(noteStart);
    }
    ~Dialogue() override
    {
        dlg_Free();
        state_Loop.fastForward = false;
    }

    static void update(int times, bool frameDrawn)
    {
        while (times-- > 0) {
            ++pump;
            dlg_Update(frameDrawn);
        }
    }
};

// The first line needs no pause. A line's time counts from the pump after a frame has shown it, and then the next
// line waits its pause of 15 tenths: 93 pumps.
TEST_F(Dialogue, LinesWaitTheirTimeAndTheirPause)
{
    for (const bool fastForward : {false, true}) {
        dlg_Clear();
        pump = 0;
        startedAt.clear();
        state_Loop.fastForward = fastForward;
        EXPECT_FALSE(dlg_HasFinished(7));
        ASSERT_TRUE(dlg_QueueByName("dlg007"));
        EXPECT_FALSE(dlg_HasFinished(7));

        update(1, false);
        EXPECT_EQ(startedAt, std::vector<int>{1});
        const int idle = fastForward ? 0 : 20; // Pumps without a drawn frame count only while fast-forwarding.
        const bool drawn = !fastForward;
        update(idle, false);
        update(107, drawn);
        EXPECT_EQ(startedAt, std::vector<int>{1});
        update(1, drawn);
        EXPECT_EQ(startedAt, (std::vector<int>{1, 109 + idle})) << fastForward;
        update(13, drawn);
        EXPECT_TRUE(dlg_IsActive(7));
        update(1, drawn);
        EXPECT_FALSE(dlg_IsActive(7));
        EXPECT_TRUE(dlg_HasFinished(7));
    }
}

// A line whose sound names no subtitle takes the entry numbered at the end of its second name, if it has one.
TEST_F(Dialogue, SubtitlesComeByNameOrByNumber)
{
    writePackedText("talk.bin", "[Mission Dialog]\nONE = First\nTWO = Second\n");
    text_Tables.mission = textmgr_Load("talk.bin", kMissionTextTag);
    writeFile("talk.dbf", sample::writeDialogues({{"dlg008",
                                                   {{"ONE", 0, "RADIO_1"},
                                                    {"THREE", 0, "RADIO_1"},
                                                    {"FOUR", 0, "RADIO"},
                                                    {"FIVE", 0, "RADIO_"},
                                                    {"SIX", 0, "RADIO_0"}}}}));
    dlg_LoadDialogFile("talk.dbf");
    dlg_SetUpdateRate(62);
    dlg_SetPlayFn(noteStart);
    static std::vector<std::string> shown;
    shown.clear();
    dlg_SetTextFn([](std::string_view text) { shown.emplace_back(text); });

    ASSERT_TRUE(dlg_QueueByName("dlg008"));
    update(200, true);
    EXPECT_EQ(startedAt.size(), 5u);
    EXPECT_EQ(shown, (std::vector<std::string>{"First", "Second", "First"}));
    text_FreeMissionTable();
}

} // namespace
