/*
 * Checks the command table, the texts that describe a binding, and the help pages built from both.
 * The pages draw on the table's rows and on the texts of keyhelp.bin, so the table must be built
 * and the texts loaded before a page is read.
 */
#include "core/files/text_lookup.h"
#include "core/files/text_table.h"
#include "core/input/command_table.h"
#include "core/input/key_names.h"
#include "mission/commands/key_help.h"
#include "tests/support/game_files.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

TEST(CommandTable, RowsLieWhereSavedProfilesExpectThem)
{
    cmd_BuildKeyMap();
    std::multiset<std::string_view> awayFromHome;
    for (int index = 0; index < kCommandRows; ++index) {
        // A row normally lies at the index equal to its command ID. One that lies elsewhere must
        // still have a home row, and the multiset keeps repeated names, so an extra copy would
        // fail the comparison.
        const CommandDef& row = cmd_Table[index];
        if (row.id != CommandId::None && int(row.id) != index) {
            EXPECT_TRUE(cmd_HomeRow(row.id)) << row.name;
            awayFromHome.insert(row.name);
        }
    }
    EXPECT_EQ(awayFromHome,
              (std::multiset<std::string_view>{"move_forward", "rudder", "playerlist_alt", "pitch_down_alt",
                                               "set_Prone", "set_Crouch", "set_Stand", "alt_slide_left",
                                               "alt_slide_right", "cycleweaponN", "alt_move_back", "huddetail"}));
    EXPECT_EQ(cmd_FindByName("TURN_LEFT")->id, CommandId::TurnLeft);
}

TEST(KeyHelp, BindingsHaveDefaultTexts)
{
    text_Tables = {};
    // With no texts loaded, words fall back to defaults marked XX. The asterisk shows a reversed
    // command, and a key without a name gives its code: 0xE2 is 226.
    EXPECT_EQ(key_GetBindingText({.flags = CommandFlag::NeedsControl, .key = 'Q'}), "XXCtrl - Q");
    EXPECT_EQ(key_GetBindingText({.key = 0x87, .mouseMask = kBindRightButton}), "XXF24 XXor XXmouse 2");
    EXPECT_EQ(key_GetBindingText({.flags = CommandFlag::Reverse, .key = 0xDB}), "[ *");
    EXPECT_EQ(key_GetBindingText({.key = 0xE2, .modifierKey = 0x10}), "XXShift - KEY 226");
}

TEST(KeyHelp, PagesListEveryBoundCommandInPlainWords)
{
    useSampleData();
    text_Tables.keyHelp = textmgr_Load("keyhelp.bin", kStartupTextTag);
    cmd_BuildKeyMap();
    cmd_InitTable();

    const HelpPageText& page = help_GetPageText();
    // page refers to text that help_ChangePage rewrites, so the first number is copied to tell
    // when the pages have come round.
    const std::string firstPage = page.pageNumber;
    EXPECT_EQ(page.title, "Keys: Movement");
    EXPECT_EQ(page.entries.size(), 20u) << "the soldier's keys alone";
    std::ptrdiff_t listed = 0;
    std::vector<std::string> flying;
    do {
        for (const HelpEntry& entry : page.entries) {
            EXPECT_FALSE(entry.text.starts_with('!') || entry.binding.find("XX") != std::string::npos) << entry.name;
            if (page.title == "Keys: Flying the Gunship") {
                flying.push_back(entry.text);
            } else if (page.title == "Keys: Movement") {
                EXPECT_FALSE(entry.text.starts_with("Gunship: ")) << entry.text;
            }
        }
        listed += std::ssize(page.entries);
        help_ChangePage(true);
    } while (page.pageNumber != firstPage);
    EXPECT_EQ(listed, std::ranges::count_if(cmd_Table, [](const CommandDef& row) { return row.key || row.mouseMask; }));
    EXPECT_EQ(std::ranges::count(flying, "Gunship: Nose Down"), 2);
    EXPECT_EQ(std::ranges::count(flying, "Gunship: Engine"), 1);

    help_ChangePage(false);
    EXPECT_EQ(page.title, "Keys: System");
    text_Tables = {};
}

} // namespace
