/*
 * Runs the game at two screen sizes and checks what the HUD draws by counting pixels of a given
 * colour inside rectangles. Each test calls start() first, with command line switches where it
 * needs them, then presses keys or writes straight into the game's global state, takes a picture
 * with shot() or readFrame(), and often compares it with an earlier one. Rectangles passed to
 * count() are in virtual units of a 1024 by 768 screen, so the same numbers serve both sizes; code
 * that reads single pixels converts its corners with hud2d_ToScreen() first.
 */
#include "core/base/format.h"
#include "core/base/memory.h"
#include "core/files/text_lookup.h"
#include "core/files/text_table.h"
#include "core/input/command_switches.h"
#include "core/input/message_lines.h"
#include "core/settings/config.h"
#include "graphics/hud2d.h"
#include "graphics/text.h"
#include "graphics/ui_palette.h"
#include "hud/hud.h"
#include "hud/hud_defs.h"
#include "hud/mini_map.h"
#include "hud/overlays.h"
#include "mission/commands/prompt.h"
#include "mission/frame_render.h"
#include "mission/game_fonts.h"
#include "net/client/scores.h"
#include "net/round_results.h"
#include "net/server/rules.h"
#include "sample/formats/text_table.h"
#include "tests/support/hud_scenario.h"
#include "world/geometry.h"
#include "world/local_player.h"
#include "world/mission_header.h"
#include "world/object_store.h"
#include "world/play_state.h"
#include "world/session.h"
#include "world/terrain/terrain_query.h"
#include "world/trigger_tables.h"
#include "world/unit_state.h"

namespace {

using Hud = HudScenario;

// Looked for both as an enemy's icon on the mini-map and as the lit part of its ring when an
// object is tracked.
constexpr std::uint32_t kHostileIcon = 0xFFFF4040;
// A square of 44 units around the screen's centre at 512, 384.
constexpr GhwRect kMiddle{490, 362, 534, 406};
constexpr GhwRect kHealthBar{96, 664, 267, 677};
constexpr GhwRect kStance{0, 590, 94, 690};
constexpr GhwRect kRounds{830, 730, 960, 746};
constexpr GhwRect kTitle{700, 94, 1010, 116};

// A small square of the mini-map, that many virtual units right of and above its centre.
GhwRect onMap(int right, int up)
{
    // Screen rows grow downwards, so "up" is subtracted. onMap(0, 55) covers the rows from 71 to
    // 39 units above the map's centre.
    const GhwRect& map = hud_Layout.miniMap;
    const GhwPoint spot{(map.x1 + map.x2) / 2 + right, (map.y1 + map.y2) / 2 - up};
    return {spot.x - 16, spot.y - 16, spot.x + 16, spot.y + 16};
}

// Takes one picture before anything happens and one after a shot, a crouch, a wound and two
// messages, then compares the same rectangles in both.
TEST_P(Hud, ReadoutsFollowPlay)
{
    start();
    const Frame before = shot("start");
    EXPECT_GT(count(before, kMiddle, kUiWhite, 60), 4) << "crosshair";

    // Kept before the click, as firing lowers the live value that is compared below.
    const int clip = hud_Info.clipRounds;
    game->click();
    game->press('X');
    player().health /= 2;
    msg_AddLine("Checkpoint reached.", kUiMagenta);
    msg_AddChatLine("Harlan: Moving up.", kUiYellow);
    // Long enough for the crouch to finish, yet short enough that both message lines must still be
    // on the screen.
    game->wait(4000);
    const Frame after = shot("later");
    EXPECT_LT(hud_Info.clipRounds, clip);
    EXPECT_EQ(hud_Info.stance, Stance::Crouching);
    EXPECT_LT(count(after, kRounds, kUiGreen, 110), count(before, kRounds, kUiGreen, 110));
    // Only the top 26 units of the stance picture: a standing figure reaches into them, a
    // crouching one must leave less than a quarter of that green.
    EXPECT_LT(count(after, {0, 590, 94, 616}, kUiGreen, 110), count(before, {0, 590, 94, 616}, kUiGreen, 110) / 4);
    // Half the health does not leave exactly half the green pixels, hence 0.58. With 1000 pixels
    // before, anything from 480 to 680 passes.
    EXPECT_NEAR(count(after, kHealthBar, kUiGreen), count(before, kHealthBar, kUiGreen) * 0.58, 100);
    EXPECT_GT(count(after, {524, 0, 1024, 70}, kUiMagenta), 20);
    EXPECT_GT(count(after, {12, 694, 400, 768}, kUiYellow), 20);
}

TEST_P(Hud, TheCrosshairHoldsStillWhileTheWeaponIsChanged)
{
    start();
    game->press('2');
    // The picture has to be taken while the weapon is on its way down; without reaching that state
    // the checks below would prove nothing, so the test stops here.
    ASSERT_TRUE(game->waitUntil([] { return player_State.weaponLowering < -300; }, 2000)) << "the carbine goes down";
    const Frame changing = shot("weapon_change");
    EXPECT_GT(count(changing, kMiddle, kUiWhite, 60), 4) << "crosshair";
    // The same columns as kMiddle, from just below it to the bottom edge. A crosshair that sank
    // with the weapon would leave white here.
    EXPECT_EQ(count(changing, {490, 420, 534, 768}, kUiWhite, 20), 0) << "nothing of it lower down";
}

TEST_P(Hud, DetailKeyStepsTheElements)
{
    start();
    // The title is drawn for a current objective, so one has to be set or the level with the title
    // could not be told from the others.
    player_State.currentObjective = player_State.objectives[0] = &comrade();
    player_State.objectiveCount = 1;
    // What shows after each press, in order: the first press removes the map, the second the
    // health bar too, the third brings everything with the title, and the fourth takes only the
    // title away.
    const struct {
        bool map, health, title;
    } levels[] = {{false, true, false}, {false, false, false}, {true, true, true}, {true, true, false}};
    for (const auto& [map, health, title] : levels) {
        game->press(VirtualKey::F6);
        const Frame frame = shot(title ? "full_detail" : "detail");
        EXPECT_EQ(count(frame, hud_Layout.miniMap, kUiGreen) > 0, map);
        EXPECT_EQ(count(frame, kHealthBar, kUiGreen) > 0, health);
        // The stance picture comes and goes with the health bar, so it shares that flag.
        EXPECT_EQ(count(frame, kStance, kUiGreen, 110) > 20, health);
        EXPECT_EQ(count(frame, kTitle, kUiGreen) > 0, title);
    }
}

TEST_P(Hud, NoHudSwitchLeavesTheViewBare)
{
    start({"/NOHUD"});
    EXPECT_EQ(count(shot("off"), kWholeScreen, kUiGreen), 0);
    // The switch stops the drawing only: the HUD's state still follows the player.
    EXPECT_EQ(hud_Info.viewer, &player());
}

TEST_P(Hud, DebugSwitchLabelsTheAimPoints)
{
    start({"/TD"});
    EXPECT_GT(count(shot("debug"), kWholeScreen, 0xFF80FF80, 20), 5);
}

TEST_P(Hud, MiniMapHidesAnEnemyBehindAHill)
{
    start();
    const auto& hill = sample::island::kLookout;
    // Gives a place on the hill's north or south slope, one unit above the ground there. With 90
    // and -90 the summit lies between the two soldiers.
    const auto slope = [&hill](float north) {
        FixedVec3 place = sample::island::map().groundAt(hill.x, hill.y + north);
        place.z += kFixedOne;
        return place;
    };
    // Another team than the player's turns the comrade into an enemy, who is drawn in the hostile
    // colour only when he can be seen.
    comrade().team = 2;
    comrade().pose.position = slope(90);
    player().pose.position = slope(-90);
    EXPECT_EQ(count(shot("map_behind_hill"), hud_Layout.miniMap, kHostileIcon), 0);
    // Only the height changes, so the enemy's place on the map stays the same and the icon can
    // appear for no other reason than the clear view over the hill.
    player().pose.position.z += fixed_FromUnits(150);
    EXPECT_GT(count(shot("map_over_hill"), hud_Layout.miniMap, kHostileIcon), 3);
}

TEST_P(Hud, MiniMapTurnsWithThePlayerAndPointsThingsOut)
{
    start();
    constexpr int kAway = 55;
    // Fixes the map's scale, on which the distances below depend.
    cmd_Switches.radarRange = kMinRadarRange;
    WorldObject& enemy = comrade();
    enemy.team = 2;
    // At this range a world unit is one real pixel of the map, so the distance shrinks with the
    // screen: 55 units at a width of 1024, 34 at 640. Both land about 55 virtual units from the
    // centre.
    enemy.pose.position = player().pose.position + FixedVec3{0, fixed_FromUnits(kAway * hud2d_Screen.width / 1024), 0};
    // Raised so that the ground does not hide the enemy while the turning is tested.
    enemy.pose.position.z += fixed_FromUnits(60);
    const auto facing = [](Angle heading) {
        player().pose.heading = heading;
        return shot("map");
    };
    // A quarter turn faces north, where the enemy stands, so he is at the top of the map. Heading
    // 0 faces east and moves him to the left.
    EXPECT_GT(count(facing(kQuarterTurn), onMap(0, kAway), kHostileIcon), 3);
    const Frame east = facing(0);
    EXPECT_GT(count(east, onMap(-kAway, 0), kHostileIcon), 3);
    EXPECT_EQ(count(east, onMap(0, kAway), kHostileIcon), 0);

    const FixedVec3 inTheOpen = enemy.pose.position;
    // From 60 units above the player's height to 60 below it, where the ground hides him. The open
    // position is kept for the last part.
    enemy.pose.position.z -= fixed_FromUnits(120);
    EXPECT_EQ(count(facing(0), onMap(-kAway, 0), kHostileIcon), 0);
    // Stays set for the rest of the test, so an icon missing further down is not missing because
    // of the terrain.
    mission_Header.allObjectsOnMap = true;
    EXPECT_GT(count(facing(0), onMap(-kAway, 0), kHostileIcon), 3);

    // Inside the map's square, but outside its circle.
    const Fixed diagonal = fixed_FromUnits(82 * hud2d_Screen.width / 1024);
    // 82 units along both axes is about 116 from the centre.
    enemy.pose.position = player().pose.position + FixedVec3{diagonal, diagonal, 0};
    EXPECT_EQ(count(facing(0), hud_Layout.miniMap, kHostileIcon), 0);

    // As the objective it is pointed at; as a missile it lights the ring.
    enemy.pose.position = inTheOpen;
    player_State.currentObjective = player_State.objectives[0] = &enemy;
    player_State.objectiveCount = 1;
    hud_TrackObject(enemy);
    // Facing south puts the enemy behind the player, so both the pointer and the lit ring are
    // looked for at the bottom of the map.
    const Frame warned = facing(-kQuarterTurn);
    EXPECT_GT(count(warned, onMap(0, -80), kUiGreen), 10);
    EXPECT_GT(count(warned, onMap(0, -88), kHostileIcon), 10);
    // hud_TrackObject() is not called again before this picture, and the ring must have gone dark:
    // one call does not keep it lit.
    EXPECT_EQ(count(facing(-kQuarterTurn), onMap(0, -92), kHostileIcon), 0);
}

TEST_P(Hud, OverlayScreensOpenAndClose)
{
    start({"/NOHUD"});
    // The keys that open a screen and those that close it again. G steps from nothing to the
    // objectives, to the briefing, and back to nothing, so the objectives need two more presses to
    // close and the briefing one.
    const struct {
        const char* name;
        std::vector<int> opening;
        std::vector<int> closing;
        GhwRect area;
        std::uint32_t colour;
    } screens[] = {
        {"objectives", {'G'}, {'G', 'G'}, {700, 230, 1010, 420}, 0xFFE0E0B0},
        {"briefing", {'G', 'G'}, {'G'}, {221, 176, 803, 260}, kUiWhite},
        {"log", {'R'}, {'R'}, {30, 90, 300, 116}, kUiWhite},
        {"save", {VirtualKey::F5}, {VirtualKey::Escape}, {190, 110, 500, 200}, kUiGreen},
        {"load", {VirtualKey::F8}, {VirtualKey::Escape}, {190, 110, 500, 200}, kUiGreen},
        {"quit", {VirtualKey::Escape}, {'N'}, {280, 340, 744, 428}, kUiGreen},
        {"pause", {VirtualKey::Pause}, {VirtualKey::Pause}, {310, 320, 714, 448}, kUiGreen},
    };
    for (const auto& [name, opening, closing, area, colour] : screens) {
        for (int key : opening)
            game->press(key);
        // Counted while the screen is open and compared after closing it, so that pixels of the
        // same colour in the landscape behind do not count as the screen's own.
        const int shown = count(shot(name), area, colour, 12);
        for (int key : closing)
            game->press(key);
        EXPECT_GT(shown, count(readFrame(), area, colour, 12) + 20) << name;
    }

    const Frame bare = readFrame();
    game->press(VirtualKey::Slash);
    const Frame firstPage = shot("help");
    game->press(VirtualKey::PageDown);
    EXPECT_GT(countDifferences(firstPage, bare, 40), 2000);
    // The second page must differ from the first, not merely from the view without help.
    EXPECT_GT(countDifferences(firstPage, readFrame(), 40), 300);
    game->press(VirtualKey::Slash);

    game->press(VirtualKey::F5);
    // Picks the second slot, after which typed letters go into its name.
    game->press('2');
    game->type("Beach");
    const Frame named = shot("save_name");
    EXPECT_GT(count(named, {230, 150, 400, 180}, kUiWhite), 20);
    // The larger letters of the name stand on the same line as the slot's number.
    const auto lowestWhiteRow = [&named](int left, int right) {
        // at() reads real pixels, so the virtual corners are converted before the loops.
        GhwRect area{left, 130, right, 200};
        hud2d_ToScreen(hud2d_Screen, area.x1, area.y1);
        hud2d_ToScreen(hud2d_Screen, area.x2, area.y2);
        int lowest = 0;
        for (int y = area.y1; y < area.y2; ++y)
            for (int x = area.x1; x < area.x2; ++x)
                if (colorDistance(named.at(x, y), kUiWhite) <= 60)
                    lowest = y;
        return lowest;
    };
    // The first columns hold the start of the name, the second the slot's number. Their feet may
    // differ by two real pixels.
    EXPECT_NEAR(lowestWhiteRow(232, 256), lowestWhiteRow(196, 212), 2);
    // And they are one face in two sizes: its letters are as wide for their height as the number's.
    const auto widthPerHeight = [](FontHandle font) {
        return double(text_GetWidth("Beach 2 -", font)) / text_GetCharHeight('B', font);
    };
    EXPECT_NEAR(widthPerHeight(gameloop_Fonts.medium) / widthPerHeight(gameloop_Fonts.small), 1.0, 0.1);

    game->type("\r");
    game->wait(400);
    game->press(VirtualKey::F8);
    const Frame listed = shot("load_listed");
    // Slots are 30 units apart: the saved second slot has text here, while the first one, checked
    // next, has none.
    EXPECT_GT(count(listed, {300, 150, 500, 170}, kUiGreen, 12), 20) << "the name and the time played";
    EXPECT_EQ(count(listed, {300, 120, 500, 140}, kUiGreen, 12), 0);
    game->press(VirtualKey::Escape);
}

TEST_P(Hud, MessageStaysForFiveSecondsAndALostMissionOffersARestart)
{
    start({"/NOHUD"});
    constexpr GhwRect kPanel{128, 48, 896, 176};
    overlay_SetMessage("The radio mast is down.");
    // The message is still up after 4600 and must be gone at 5400, which brackets the five seconds
    // from both sides.
    game->wait(4600);
    const int shown = count(shot("message"), kPanel, kUiWhite, 4);
    game->wait(800);
    EXPECT_GT(shown, count(readFrame(), kPanel, kUiWhite, 4) + 100);

    server_EndGame(2);
    game->wait(600);
    EXPECT_GT(count(shot("failed"), kPanel, kUiGreen), 200);

    // The load panel that the failed mission offers takes its place, rather than showing its lines through.
    game->press(VirtualKey::F8);
    const Frame loading = shot("failed_load");
    GhwRect rightOfSlots{380, 64, 890, 180};
    hud2d_ToScreen(hud2d_Screen, rightOfSlots.x1, rightOfSlots.y1);
    hud2d_ToScreen(hud2d_Screen, rightOfSlots.x2, rightOfSlots.y2);
    // Counts every pixel whose green leads both red and blue by more than 30, so a failure text
    // shining faintly through the panel is caught too. A pixel of 40, 80, 40 counts; one of 40,
    // 70, 40 does not.
    int greenish = 0;
    for (int y = rightOfSlots.y1; y < rightOfSlots.y2; ++y) {
        for (int x = rightOfSlots.x1; x < rightOfSlots.x2; ++x) {
            const std::uint32_t pixel = loading.at(x, y);
            greenish += greenOf(pixel) > redOf(pixel) + 30 && greenOf(pixel) > blueOf(pixel) + 30;
        }
    }
    EXPECT_EQ(greenish, 0);
    // Closing the load panel has to bring the failure panel back, and R restarts the mission from
    // there.
    game->press(VirtualKey::Escape);
    EXPECT_GT(count(shot("failed_again"), kPanel, kUiGreen), 200);
    game->press('R');
    EXPECT_TRUE(game->waitUntil([] { return !gameloop_State.gameOver; }));
}

TEST_P(Hud, MessageLinesMoveBelowTheTimedMessageWhileItShows)
{
    start();
    constexpr GhwRect kBox{128, 48, 896, 124};
    constexpr GhwRect kTopRight{524, 0, 1024, 48};
    msg_AddLine("The game is saved.", kUiMagenta);
    overlay_SetMessage("The camp is taken.");
    game->wait(400);
    const Frame both = shot("message_and_lines");
    EXPECT_EQ(count(both, kBox, kUiMagenta, 60), 0) << "no line under the box";
    EXPECT_GT(count(both, {524, 124, 1024, 200}, kUiMagenta), 20);

    // With the 400 before, this passes the five seconds of the timed message, while the event line
    // has to last longer.
    game->wait(5400);
    const Frame after = shot("lines_alone");
    // The line may stand on either side of row 48, so the two stacked areas are added up.
    EXPECT_GT(count(after, kTopRight, kUiMagenta) + count(after, {524, 48, 1024, 70}, kUiMagenta), 20);
    EXPECT_EQ(count(after, {524, 124, 1024, 200}, kUiMagenta, 60), 0);
}

TEST_P(Hud, ResultsTablePagesOnlyWhenItMust)
{
    start({"/NOHUD"});
    // The session is global, so a copy is put back at the end and the multiplayer settings do not
    // reach later tests.
    const Session session = net_Session;
    net_Session.multiplayer = true;
    net_Session.gameType = GameType::CaptureTheFlag;
    gameloop_State.gameOver = true;
    client_Results.winningTeam = 1;
    for (int row = 0; row < kMaxResultRows; ++row)
        client_Results.rows[row] = {str_Format("Player %d", row).c_str(), 1 + row % 2, 20 - row, row, 9, 3};
    // Teams alternate by row, so the second row is the first in team 2's colour. It shows only on
    // the first page: 17 rows page down and hide it, 16 fit on one page and PageDown changes
    // nothing. The middle call returns to the first page for the last one.
    const auto secondRowShown = [this](int rows, int page) {
        client_Results.rowCount = rows;
        game->press(page == 1 ? VirtualKey::PageDown : VirtualKey::PageUp);
        return count(shot("results"), {120, 112, 760, 136}, kUiTeamColours[2]) > 0;
    };
    EXPECT_FALSE(secondRowShown(17, 1));
    EXPECT_TRUE(secondRowShown(17, 0));
    EXPECT_TRUE(secondRowShown(16, 1));
    net_Session = session;
}

TEST_P(Hud, ObjectivesAndTheMessageLogShowWhatTheyHold)
{
    start({"/NOHUD"});
    constexpr std::uint32_t kOpen = 0xFFE0FFFF;
    mission_Header.winConditions = {1, 2, 3};
    mission_Header.loseConditions = {1};
    // The two masks count differently: primaryWinMask goes by place in the list, making the first
    // two conditions primary, while this one goes by the condition's number, so bit 1 meets
    // condition 1, the first in the list.
    mission_Header.primaryWinMask = 0b011;
    trig_State.winMask = 1 << 1;
    const Frame closed = shot("objectives_closed");
    game->press('G');
    const Frame objectives = shot("objectives_listed");
    // Four headers right-aligned at 1000, then the first win condition, met, and the second, open.
    EXPECT_GT(count(objectives, {700, 236, 1010, 256}, 0xFFE0E0B0), 20);
    EXPECT_GT(count(objectives, {700, 256, 1010, 276}, kUiGreenShade), 20);
    EXPECT_EQ(count(objectives, {700, 256, 1010, 276}, kOpen), 0) << "the met condition is drawn in its own colour";
    EXPECT_GT(count(objectives, {700, 276, 1010, 296}, kOpen), 20);
    EXPECT_GT(count(objectives, {700, 316, 1010, 336}, 0xFFE0E0B0), 20);
    EXPECT_GT(count(objectives, {700, 336, 1010, 356}, kOpen), 20);
    // The two headers of the lose conditions stand even over none.
    EXPECT_GT(count(objectives, {700, 376, 1010, 396}, 0xFFE0E0B0), 20);
    EXPECT_GT(count(objectives, {700, 416, 1010, 436}, 0xFFE0E0B0), 20);
    EXPECT_GT(count(objectives, {700, 436, 1010, 456}, kOpen), 20) << "the lose condition";
    // The box keeps the height of four groups and a line more below the last condition.
    const auto brightness = [](const Frame& frame) {
        GhwRect area{820, 462, 1000, 474};
        hud2d_ToScreen(hud2d_Screen, area.x1, area.y1);
        hud2d_ToScreen(hud2d_Screen, area.x2, area.y2);
        const std::uint32_t colour = averageColor(frame, {area.x1, area.y1, area.x2, area.y2});
        return redOf(colour) + greenOf(colour) + blueOf(colour);
    };
    // The same patch of ground with and without the box over it. If the three channels add up to
    // 400 without it, they must stay below 300 with it.
    EXPECT_LT(brightness(objectives), brightness(closed) * 3 / 4);
    // Once for the briefing and once more to close it, so that R opens the log over a clear view.
    game->press('G');
    game->press('G');

    for (int line = 0; line < 20; ++line) {
        msg_AddChatLine(str_Format("Rifleman: line %d", line), kUiYellow);
        msg_AddLine(str_Format("Event %d", line), kUiMagenta);
    }
    game->press('R');
    const Frame log = shot("log_filled");
    const auto rows = [&log](int left, std::uint32_t colour) {
        int filled = 0;
        for (int row = 0; row < 16; ++row) {
            // Multiplying before dividing keeps the fraction of the 19.2 units: row 1 starts at
            // 149 and row 15 at 418, where steps of 19 would have drifted to 415.
            const int top = 130 + row * 192 / 10; // A line every 12 / 640 of the screen's width.
            filled += count(log, {left, top, left + 300, top + 16}, colour) > 10;
        }
        return filled;
    };
    // More lines were added than the 16 rows looked at, and 14 filled ones are enough. Chat stands
    // in the left column, events in the right.
    EXPECT_GE(rows(30, kUiYellow), 14);
    EXPECT_GE(rows(514, kUiMagenta), 14);
    game->press('R');
    EXPECT_EQ(count(readFrame(), {30, 130, 1000, 420}, kUiYellow), 0);
}

TEST_P(Hud, ScoreOverlayCyclesThroughItsForms)
{
    start();
    const Session session = net_Session;
    net_Session.multiplayer = true;
    net_Session.gameType = GameType::Deathmatch;
    client_Scores.rows.clear();
    for (int row = 0; row < 20; ++row)
        client_Scores.rows.add({str_Format("Player %d", row).c_str(), 20 - row, kNoObject, row + 1});
    constexpr GhwRect kCorner{845, 375, 1010, 470};
    constexpr GhwRect kList{128, 176, 840, 660};

    const struct {
        const char* name;
        bool corner, list;
    } forms[] = {{"scores_corner", true, false}, {"scores_list", false, true}, {"scores_hidden", false, false}};
    client_Scores.overlay = ScoreOverlay::Corner;
    // K is pressed after each picture, so three presses pass through all the forms and end at the
    // corner again, as checked after the loop.
    for (const auto& [name, corner, list] : forms) {
        const Frame frame = shot(name);
        EXPECT_EQ(count(frame, kCorner, kUiGreen) > 100, corner) << name;
        EXPECT_EQ(count(frame, kList, kUiGreen) > 400, list) << name;
        game->press('K');
    }
    EXPECT_EQ(client_Scores.overlay, ScoreOverlay::Corner);
    net_Session = session;
}

// Puts percent signs into the texts of the save slots, and the panel must still open and draw
// them.
TEST_P(Hud, SlotTextsFromDataAreNeverTrustedAsFormats)
{
    start({"/NOHUD"});
    writeFile(
        "hostile.bin",
        sample::writeTextTable(
            {{"Overlays", {{"STROVER_SLOTEMPTY", "%s%s%s%s %n %d free"}, {"STROVER_SLOTTITLE_SAVE", "%s%s%s%s"}}}}));
    // Keeps the shipped table's pointer while the loaded one stands in its place.
    TextTable* const shipped = std::exchange(text_Tables.game, textmgr_Load("hostile.bin", kMenuTextTag));
    ASSERT_TRUE(text_Tables.game);
    game->press(VirtualKey::F5);
    EXPECT_GT(count(shot("hostile_slots"), {190, 110, 500, 200}, kUiGreen, 12), 100);
    game->press(VirtualKey::Escape);
    // Puts the shipped table back and frees the loaded one that this returns. The panel is closed
    // first, so it no longer draws from that table.
    mem_FreeMem(std::exchange(text_Tables.game, shipped));
}

INSTANTIATE_TEST_SUITE_P(, Hud, testing::Values(kMode640x480, kMode1024x768), HudScenario::modeName);

} // namespace
