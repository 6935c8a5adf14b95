/*
 * Drives the command map's widgets with made-up mouse events and world objects, then checks the
 * positions, texts and buttons that result. Mouse state and widget tables are shared globals, so
 * tests that count widgets empty the tables first.
 */
#include "hud/command_map/briefing_tab.h"
#include "hud/command_map/command_map.h"
#include "hud/command_map/map_drawing.h"
#include "hud/command_map/object_panel.h"
#include "hud/command_map/widgets.h"
#include "tests/support/world_fixture.h"
#include "world/game_settings.h"

#include <algorithm>

namespace {

constexpr Screen2D kScreen{1024, 768};

void moveMouse(GhwPoint position, bool down)
{
    MapMouse& mouse = cmap_State.mouse;
    // The right-hand side is evaluated before the assignment, so leftWasDown takes the previous
    // event's button. A press or release is seen as the difference between the two.
    mouse = {.position = position, .leftDown = down, .leftWasDown = mouse.leftDown};
    cmap_HandleMouse(mouse);
}

void click(GhwPoint position)
{
    moveMouse(position, true);
    moveMouse(position, false);
}

TEST(MapWidgets, GridReferencesWrap)
{
    // Cells are 100 units wide, lettered from x = -1000 and numbered down from y = 1000. For
    // (1600, 0), 2600 / 100 is column 26, one past Z, hence AA, and 1000 / 100 + 1 is row 11. One
    // unit outside the north-west corner wraps to the far end, ZZ100.
    const struct {
        double x, y;
        const char* name;
    } cases[] = {{1, 1, "K10"}, {-1000, 999, "A1"}, {-1, -1, "J11"}, {1600, 0, "AA11"}, {-1001, 1001, "ZZ100"}};
    for (const auto& [x, y, name] : cases)
        EXPECT_EQ(cmap_FormatGridRef(at(x, y, 0)), name);
}

TEST(MapWidgets, ScrollBarStepsPagesDragsAndStaysInRange)
{
    int position = 0;
    CmapScrollbar& bar = *cmap_AddScrollbar(kScreen, {600, 100}, 500, position, 64, 16);
    click({608, 106});
    EXPECT_EQ(position, 0);
    click({608, 492});
    EXPECT_EQ(position, 1);
    // A click on the track moves a page of 16, from 1 to 17.
    click({608, 450});
    EXPECT_EQ(position, 17);

    moveMouse({608, 250}, true);
    // The drag goes on though the pointer has left the bar, and stops at 64 - 16 = 48, where the
    // last page is full.
    moveMouse({700, 767}, true);
    EXPECT_EQ(position, 48);
    moveMouse({700, 0}, true);
    EXPECT_EQ(position, 0);
    moveMouse({700, 0}, false);

    bar.total = 0;
    click({608, 492});
    EXPECT_EQ(position, 0);
}

TEST(MapWidgets, FullTablesRefuseMore)
{
    cmap_ResetWidgets();
    int position = 0;
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(cmap_AddScrollbar(kScreen, {}, 500, position, 64, 16) != nullptr, i < 16);
    // The 16 scroll bars already take five buttons each, 80 of the 256 places, so the count starts
    // there.
    for (int i = 16 * 5; i < 260; ++i)
        EXPECT_EQ(cmap_AddButton(kScreen, {}, 0, {}) != nullptr, i < 256);
}

TEST(MapWidgets, EachGameTypeHasItsOwnSettings)
{
    net_Session.multiplayer = true;
    game_Settings.replay = ReplayRule(77);
    // One entry for each game type from 0. The last two lie past the known types and leave a text
    // with a single carriage return.
    const int settings[] = {12, 18, 11, 18, 13, 18, 18, 18, 18, -1, -1};
    for (int type = 0; type < std::ssize(settings); ++type) {
        net_Session.gameType = GameType(type);
        cmap_BuildSettingsText();
        EXPECT_EQ(std::ranges::count(cmap_SettingsText(), '\r'), 2 + settings[type]) << type;
    }
}

class ObjectButtons : public WorldTest {
protected:
    static int panelButtons(const WorldObject& object)
    {
        // Without the reset, buttons of an earlier call would be counted again.
        cmap_ResetWidgets();
        cmap_ShowObjectButtons(kScreen, object);
        return int(std::ranges::count_if(cmap_Buttons(), [](const CmapButton& button) {
            return button.used && button.group == ButtonGroup::Panel;
        }));
    }
};

// Bit 0x1 also marks aircraft and placed charges, which have nobody to call a bozo.
TEST_F(ObjectButtons, OnlyAPlayersCharacterCanBeCalledABozo)
{
    WorldObject& player = placePlayer(at(0, 0, 0));
    WorldObject& helicopter = place(newItem(ItemCategory::Vehicle), at(10, 0, 0));
    helicopter.flags.set(ObjectFlag::PlayerControlled);
    EXPECT_EQ(panelButtons(helicopter), 0);
    EXPECT_EQ(panelButtons(player), 2) << "a bozo button and one to make him the objective";
}

} // namespace
