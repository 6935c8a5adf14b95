// The soldiers who fight beside the player, as the command map lists them.

#include "graphics/hud2d.h"
#include "hud/command_map/command_map.h"
#include "hud/command_map/widgets.h"
#include "tests/support/scenario.h"
#include "world/local_player.h"
#include "world/object_store.h"

#include <gtest/gtest.h>

namespace {

class ComradeNames : public testing::TestWithParam<std::string_view> {
protected:
    // gtest makes a new fixture for each mission name, so each starts with a game of its own.
    Scenario game;
};

TEST_P(ComradeNames, ThePlansTabNamesEverySoldierOnThePlayersSide)
{
    ASSERT_TRUE(game.startMission(GetParam()));
    const WorldObject& player = *player_State.object;
    // Counts active soldiers on the player's team without the player, who takes a row too: three
    // comrades must give four rows.
    int comrades = 0;
    for (const WorldObject& character : obj_Store.characters)
        comrades += character.inUse() && character.unit && !character.has(ObjectFlag::Inactive) &&
                    &character != &player && character.team == player.team;
    ASSERT_GT(comrades, 0) << "nobody to list";

    CmapList rows;
    const int listed = cmap_BuildCharacterList(rows, hud2d_Screen, {64, 248}, {200, 28}, 0, {.ownTeamOnly = true});
    EXPECT_EQ(listed, comrades + 1);
    const std::string_view unknown = cmap_Text("CMAP_ITEM_UNKNOWN");
    // A row that falls back on the unknown text has no name to show. Rows are numbered from 1 in
    // the message.
    for (int row = 0; row < listed; ++row)
        EXPECT_NE(rows[row].label.view(), unknown) << "row " << row + 1;
}

// Test names can't contain a dot, so C04M01.bms becomes C04M01.
INSTANTIATE_TEST_SUITE_P(, ComradeNames, testing::Values("C04M01.bms", "proving.bms"),
                         [](const auto& info) { return std::string(info.param.substr(0, info.param.find('.'))); });

} // namespace
