/*
 * Draws the key help into a 1024 by 768 frame and feeds an overlong message through the message
 * lists, checking pixels in the one case and stored text in the other. Both tests share a fixture
 * that loads fonts and boxes once the graphics system exists and resets the global tables
 * afterwards.
 */
#include "core/files/text_lookup.h"
#include "core/files/text_table.h"
#include "core/input/command_switches.h"
#include "core/input/command_table.h"
#include "core/input/message_lines.h"
#include "graphics/ui_boxes.h"
#include "graphics/ui_palette.h"
#include "mission/commands/key_help.h"
#include "mission/game_fonts.h"
#include "tests/support/game_files.h"
#include "tests/support/graphics_system.h"

#include <gtest/gtest.h>

namespace {

class InputScreens : public testing::Test {
protected:
    InputScreens()
    {
        useSampleData();
        gameloop_LoadFonts(1024);
        ui_CreateBoxes();
    }

    // The graphics member is destroyed after this body has run, so the boxes and fonts are freed
    // while it still exists.
    ~InputScreens() override
    {
        ui_FreeBoxes();
        gameloop_FreeFonts();
        text_Tables = {};
        cmd_Switches = {};
    }

    GraphicsSystem graphics{1024, 768};
};

TEST_F(InputScreens, TheKeyHelpShowsOnlyWhileSwitchedOn)
{
    constexpr std::uint32_t kSky = 0xFF6080A0;
    text_Tables.keyHelp = textmgr_Load("keyhelp.bin", kStartupTextTag);
    ui_HudColor = kUiGreen;
    cmd_BuildKeyMap();
    cmd_InitTable();
    EXPECT_EQ(countColor(graphics.draw(help_DrawFrame, kSky), kSky), 1024 * 768);

    cmd_Switches.help = true;
    const Frame frame = graphics.draw(help_DrawFrame, kSky);
    saveFrame(frame, "key_help");
    EXPECT_GT(countColor(frame, kUiGreen, 60), 1000);
}

TEST_F(InputScreens, ALongMessageIsCutAndThenWrapped)
{
    std::string text;
    for (int word = 0; word < 40; ++word)
        text += "WWWWWW ";
    msg_ClearAll();
    msg_AddLine(text, kUiYellow);
    msg_UpdateTimers();
    EXPECT_EQ(msg_Lists.messageHistory[0].text.view(), text.substr(0, 119));

    const MessageList& shown = msg_Lists.messageDisplay;
    ASSERT_FALSE(shown[1].text.empty());
    EXPECT_EQ(shown[0].pumpsLeft, 3719);
    EXPECT_EQ(shown[1].pumpsLeft, 3719) << "every piece is shown as long as the text";

    // Each break takes the place of one blank, and the next piece is indented by two.
    std::string joined;
    // The newest piece is at index 0, so each later one in the list goes in front. An indented
    // piece keeps one of its two blanks, which stands for the blank lost at the break.
    for (const MessageLine& line : shown)
        joined.insert(0, line.text.view().substr(line.text.view().starts_with("  ") ? 1 : 0));
    EXPECT_EQ(joined, text.substr(0, 119));
}

} // namespace
