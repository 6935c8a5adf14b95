/*
 * Works the command map with mouse and keys at two screen sizes and checks the result in the
 * world, in the buttons and in the drawn pixels. Places on the map are written in layout
 * coordinates, which cmap_ToPixels turns into pixels for the current screen; the map's inverse
 * then tells which world point lies there. The map has to be open and drawn before such a place
 * can be looked up. A last test compares two frames of a cooperative route, with and without its
 * legs.
 */
#include "hud/command_map/briefing_tab.h"
#include "hud/command_map/command_map.h"
#include "hud/command_map/map_drawing.h"
#include "hud/command_map/widgets.h"
#include "mission/frame_render.h"
#include "net/client/requests.h"
#include "tests/support/hud_scenario.h"
#include "world/play_state.h"
#include "world/session.h"
#include "world/unit_state.h"

namespace {

constexpr GhwRect kMap{48, 200, 640, 656};
// The centre of kMap: (48 + 640) / 2 is 344 and (200 + 656) / 2 is 428.
constexpr GhwPoint kMapMiddle{344, 428};

class CommandMap : public HudScenario {
protected:
    void open()
    {
        start();
        game->setFrameTime(64);
        game->press(VirtualKey::Tab);
        ASSERT_TRUE(gameloop_State.commandMapOpen);
    }

    void moveTo(GhwPoint place)
    {
        const auto [x, y] = cmap_ToPixels(hud2d_Screen, place);
        game->moveMouseTo(x, y);
    }

    void clickAt(GhwPoint place)
    {
        moveTo(place);
        game->click();
    }

    // The waits let the game see the press before the move, and the release before whatever comes
    // next.
    void drag(GhwPoint from, GhwPoint to, MouseButton button)
    {
        moveTo(from);
        game->buttonDown(button);
        game->wait(200);
        moveTo(to);
        game->buttonUp(button);
        game->wait(200);
    }

    // Of two buttons with one label, the lower.
    void press(std::string_view label)
    {
        // Button rectangles are in screen pixels already, so they go to the mouse without
        // conversion. The click lands four pixels inside the corner. An unknown label fails the
        // test with its name.
        const CmapButton* found = nullptr;
        for (const CmapButton& button : cmap_Buttons())
            if (button.used && button.label == label && (!found || button.rect.y1 > found->rect.y1))
                found = &button;
        ASSERT_TRUE(found) << label;
        game->clickAt(found->rect.x1 + 4, found->rect.y1 + 4);
    }

    // How far the world point under a layout place is from the player, with positive y to the
    // north.
    static FixedVec3 offsetAt(GhwPoint place)
    {
        return cmap_ScreenToWorld(cmap_ToPixels(hud2d_Screen, place)) - player().pose.position;
    }
};

TEST_P(CommandMap, PansZoomsAndMakesANamedWaypointTheObjective)
{
    open();
    constexpr std::uint32_t kOwnIcon = 0xFFFF8000;
    // The player's icon is not drawn until the boxes are ticked, so the count must go from none to
    // some in the 40 by 40 square around the middle.
    EXPECT_EQ(count(shot("cmap_opened"), kMap, kOwnIcon, 8), 0);
    for (const char* check : {"Grid", "People", "Names"})
        press(check);
    EXPECT_GT(count(readFrame(), {324, 408, 364, 448}, kOwnIcon, 8), 10);

    const Angle heading = player().pose.heading;
    drag(kMapMiddle, {444, 478}, MouseButton::Right);
    // The map follows the mouse by 100 right and 50 down, so the middle now shows a point 200 west
    // and 100 north: two units to each step of the layout.
    EXPECT_NEAR(fixed_ToFloat(offsetAt(kMapMiddle).x), -200, 5);
    EXPECT_NEAR(fixed_ToFloat(offsetAt(kMapMiddle).y), 100, 5);
    EXPECT_EQ(player().pose.heading, heading);
    press("><");
    press("+");
    // Centred again and zoomed in once, 100 steps to the right are 180 units instead of 200.
    EXPECT_NEAR(fixed_ToFloat(offsetAt({444, 428}).x), 180, 5);

    press("W");
    clickAt({444, 328});
    game->type("Ridge\r");
    WorldObject* waypoint = cmap_State.selected;
    ASSERT_TRUE(waypoint);
    EXPECT_EQ(waypoint->name.view(), "Ridge");
    drag({444, 328}, {244, 328}, MouseButton::Left);
    const FixedVec3 offset = waypoint->pose.position - player().pose.position;
    // The waypoint was dropped 100 right and 100 up, then dragged to 100 left at the same height;
    // at 1.8 units a step that is -180 and 180.
    EXPECT_NEAR(fixed_ToFloat(offset.x), -180, 8);
    EXPECT_NEAR(fixed_ToFloat(offset.y), 180, 8);
    shot("cmap_waypoint");
    press("Set as objective");

    game->press(VirtualKey::Escape);
    EXPECT_FALSE(gameloop_State.commandMapOpen);
    EXPECT_EQ(player_State.currentObjective, waypoint);
    EXPECT_GT(count(shot("cmap_closed"), {830, 494, 880, 544}, 0xFF00FF00), 10) << "the mini-map's pointer";

    game->press(VirtualKey::Tab);
    press("Delete");
    // Deleting must free the object and also clear the objective, which would otherwise still
    // point at it.
    EXPECT_FALSE(waypoint->inUse());
    EXPECT_FALSE(player_State.currentObjective);
}

TEST_P(CommandMap, KeepsItsScaleWhenZoomedRightInOrDrawnIntoNothing)
{
    open();
    // More presses than it takes to reach the closest scale, a quarter of a unit to each step: 100
    // steps are then 25 units.
    for (int step = 0; step < 24; ++step)
        press("+");
    EXPECT_EQ(player_State.mapScale, kFixedOne / 4);
    shot("cmap_closest");
    EXPECT_NEAR(fixed_ToFloat(offsetAt({444, 428}).x), 25, 1);
    EXPECT_NEAR(fixed_ToFloat(offsetAt({344, 328}).y), 25, 1);

    const FixedVec3 centre = player().pose.position;
    // An area without width or height, at zoom 0, leaves no scale to divide by. A point 40 pixels
    // off must still come out as the centre.
    cmap_Draw(hud2d_Screen, {.area = {300, 300, 300, 300}, .centre = centre, .zoom = 0});
    const auto [x, y] = cmap_ToPixels(hud2d_Screen, GhwPoint{300, 300});
    const FixedVec3 spot = cmap_ScreenToWorld({x + 40, y + 40});
    EXPECT_NEAR(fixed_ToFloat(spot.x - centre.x), 0, 0.01);
    EXPECT_NEAR(fixed_ToFloat(spot.y - centre.y), 0, 0.01);
}

TEST_P(CommandMap, EveryTabAnswers)
{
    open();
    WorldObject& other = comrade();
    player().name = "Player";
    other.name = "Harlan";
    // Rows follow the order of the objects in memory, so the lower address has the upper row. The
    // other row is what is left of the sum: 276 if the player's own is 248.
    const int ownRow = &player() < &other ? 248 : 276;
    const int otherRow = 248 + 276 - ownRow;

    press("Players");
    clickAt({616, 664});
    EXPECT_EQ(cmap_State.scroll.players, 1);
    clickAt({616, 222});
    shot("cmap_players");

    press("Plans");
    clickAt({90, otherRow});
    press("Hold position, cover me");
    EXPECT_EQ(other.unit->standingOrder, 2);
    shot("cmap_orders");
    // With his own row chosen, the two presses build up one order text, the second joined to the
    // first by a comma.
    clickAt({90, ownRow});
    press("Recon");
    press("Left");
    game->wait(500);
    EXPECT_EQ(player().unit->orderText.view(), "Recon, Left");
    shot("cmap_plans");

    // The comrade is made to look like a player in a seat for as long as the Team tab is tested.
    other.flags.set(ObjectFlag::PlayerControlled);
    other.seat = 3;
    press("Team");
    clickAt({450, otherRow});
    EXPECT_TRUE(client_IsTextChatMuted(other));
    // The mutes are separate switches, so a click in one column must leave the other alone.
    EXPECT_FALSE(client_IsWaypointMuted(other));
    shot("cmap_team");
    other.flags.clear(ObjectFlag::PlayerControlled);

    press("Weapons");
    EXPECT_FALSE(cmap_HasButtons(ButtonGroup::Armoury));
    gameloop_State.paused = true; // Or the player's next step takes the flag away.
    player().flags.set(ObjectFlag::InArmory);
    shot("cmap_weapons");
    EXPECT_TRUE(cmap_HasButtons(ButtonGroup::Armoury));
    gameloop_State.paused = false;

    press("Briefing");
    EXPECT_GT(count(shot("cmap_briefing"), {64, 216, 600, 300}, kMapText), 300);
    // Names in braces are matched whatever their case, an unknown one vanishes, and a brace that
    // is never closed is dropped while its text stays.
    EXPECT_EQ(cmap_ExpandBriefing("{player} and {Teammate}{x}: {go"), "Rifleman and Rifleman: go");
}

// Alone or in cooperative play, the mission's waypoints are a route: the map joins each to the next.
TEST(CommandMapRoute, JoinsTheStrikeMissionsWaypointsByLegs)
{
    Scenario game;
    ASSERT_TRUE(game.startMission("gunship.bms"));
    game.setFrameTime(64);
    game.wait(1000);
    ASSERT_GE(player_State.objectiveList().size(), 3u);
    game.press(VirtualKey::Tab);
    ASSERT_TRUE(gameloop_State.commandMapOpen);
    const auto box = std::ranges::find_if(
        cmap_Buttons(), [](const CmapButton& button) { return button.used && button.label.view() == "Waypoints"; });
    ASSERT_NE(box, cmap_Buttons().end());
    game.clickAt(box->rect.x1 + 4, box->rect.y1 + 4);
    const auto mapFrame = [](const std::string& name) {
        // Draws again without advancing the game, so the two frames differ by the game type and
        // not by anything that has moved.
        gameloop_RenderWorld();
        return captureFrame(name);
    };
    const Frame withLegs = mapFrame("cmap_route_legs");
    net_Session.gameType = GameType::Deathmatch;
    const Frame without = mapFrame("cmap_route_without_legs");
    net_Session.gameType = GameType::Cooperative;

    int greener = 0;
    for (int y = 0; y < withLegs.height; ++y)
        for (int x = 0; x < withLegs.width; ++x)
            if (colorDistance(withLegs.at(x, y), without.at(x, y)) > 40)
                greener += greenOf(withLegs.at(x, y)) > greenOf(without.at(x, y));
    EXPECT_GT(greener, 100) << "the legs are drawn in the map's green";
    // At most a fiftieth of the frame: at 1024 by 768 the count must stay below 15,728.
    EXPECT_LT(greener, withLegs.width * withLegs.height / 50) << "as lines, not areas";
}

INSTANTIATE_TEST_SUITE_P(, CommandMap, testing::Values(kMode640x480, kMode1024x768), HudScenario::modeName);

} // namespace
