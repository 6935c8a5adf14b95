/*
 * Runs the main menu in a scripted game, pointing, clicking and typing as a player would, and
 * checks the result by the name of the screen shown, by pixels, by mixed sound or by files on
 * disk. Each test makes its own Scenario; sample data and settings that the start must find are
 * put in place before that line. Menu, profile and config state is global, so tests also set it
 * directly or call a button's handler without a click.
 */
#include "app/game_state.h"
#include "core/settings/config.h"
#include "frontend/front_end.h"
#include "frontend/general_callbacks.h"
#include "frontend/menu_frame.h"
#include "frontend/mnulib/library.h"
#include "frontend/mnulib/trace.h"
#include "frontend/profiles.h"
#include "platform/files.h"
#include "tests/support/game_files.h"
#include "tests/support/menus.h"
#include "tests/support/scenario.h"
#include "tests/support/scripted_sound.h"
#include "world/play_state.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// The colour that spreads over a button under the mouse; it is counted with a tolerance, as the
// drawn shades vary.
constexpr std::uint32_t kAccent = 0xF2AE3C;

using MainMenuAtMode = testing::TestWithParam<int>;
// Each mode is also the text written to game_res, so the constants must keep the values that the
// setting uses.
INSTANTIATE_TEST_SUITE_P(, MainMenuAtMode, testing::Values(kMode640x480, kMode800x600, kMode1024x768));

TEST_P(MainMenuAtMode, ShowsAndAnswersTheMouse)
{
    // The setting has to be stored before the Scenario is made, since the game picks its mode as
    // it starts.
    const std::string mode = std::to_string(GetParam());
    installSampleData();
    presetSetting("game_res", mode);
    Scenario game;
    EXPECT_TRUE(frontend_IsMusicOn());
    // The accent colour may stand elsewhere on the screen, so the lit button is judged by the
    // growth in the count, not by the count itself.
    const int unlit = countColor(readFrame(), kAccent, 24);
    pointAtButton(game, "bSavedGames");
    EXPECT_GT(countColor(captureFrame("main_menu_" + mode), kAccent, 24), unlit + 100);

    game.click();
    EXPECT_EQ(shownScreen(), "SavedGames");
    clickButton(game, "bBack");
    EXPECT_EQ(shownScreen(), "startup");
}

TEST(MainMenu, EveryButtonLeadsToAScreenThatEscapeLeaves)
{
    // Static, because the hook's lambda captures nothing and can still reach a static local.
    static std::vector<std::string> complaints;
    Scenario game;
    menu_TraceHook = [](std::string_view message) { complaints.emplace_back(message); };
    for (const MenuButton* button : menu_FindWindow("wStartup")->buttons) {
        // Buttons without a string are passed over; the rest are opened by hot key.
        if (!button->string)
            continue;
        game.type(std::string(1, button->hotKey));
        EXPECT_FALSE(menu_FindWindow("wStartup")->visible) << button->name.view();
        captureFrame("menu_" + str_Lower(shownScreen()));
        game.press(VirtualKey::Escape);
        EXPECT_EQ(shownScreen(), "startup") << button->name.view();
    }
    // The hook is global and would go on collecting complaints in later tests.
    menu_TraceHook = nullptr;
    EXPECT_EQ(complaints, std::vector<std::string>());
}

TEST(MainMenu, AClickBetweenTwoUpdatesCounts)
{
    Scenario game;
    pointAtButton(game, "bSavedGames");
    // No time passes between press and release, so no update sees the button held down.
    game.buttonDown();
    game.buttonUp();
    game.wait(100);
    EXPECT_EQ(shownScreen(), "SavedGames");
}

TEST(MainMenu, AfterAGameTheRecordedScreenComesBack)
{
    Scenario game;
    clickButton(game, "bSavedGames");
    // Has to be called while the saved games are shown, because that is the screen to be found
    // again after the game.
    frontend_RecordReturnMenu();
    gameloop_State.missionEnd = MissionEnd::ToMenus;
    state_Push(&kPostMenuState);
    frontend_State.quitMenu = true;
    game.wait(500);
    EXPECT_EQ(game.stateName(), "MainMenu");
    EXPECT_EQ(shownScreen(), "SavedGames");
    EXPECT_TRUE(frontend_IsMusicOn());
    clickButton(game, "bBack");
    EXPECT_EQ(shownScreen(), "startup");
}

TEST(MainMenu, TheMusicStreamsFromAnEightBitBankOnBothSidesWithoutClipping)
{
    // The length is given because a view made from the literal alone would end at the first zero
    // byte and hold one character instead of four.
    constexpr std::string_view kEightBitFormat("\1\0\0\0", 4);
    Scenario game;
    ASSERT_TRUE(frontend_IsMusicOn());
    EXPECT_EQ(readTextFile("mpdmmn.SBF").substr(8, 4), kEightBitFormat);

    // Takes away what was mixed during the start, so that the next call gives only the four
    // seconds waited for.
    takeMixedSound();
    game.wait(4000);
    const std::vector<std::int16_t> heard = takeMixedSound();
    keepMixedSound("menu_music", heard);
    EXPECT_GT(loudness(heard, 0), 500);
    EXPECT_GT(loudness(heard, 1), 500);
    std::vector<std::int16_t> difference;
    // Samples of the two sides alternate: for 5, 3, 8, 8 the differences are 2 and 0. Two equal
    // sides would give silence here.
    for (std::size_t i = 0; i + 1 < heard.size(); i += 2)
        difference.push_back(std::int16_t(heard[i] - heard[i + 1]));
    EXPECT_GT(loudness(difference, 0, 1), 100) << "the two sides differ";
    // Clipped sound would sit at the very ends of the 16-bit range.
    EXPECT_LT(std::ranges::max(heard), INT16_MAX);
    EXPECT_GT(std::ranges::min(heard), INT16_MIN);
}

TEST(MainMenu, AcceptKeepsChangesAndCancelUndoesThem)
{
    Scenario game;
    MenuButton button;
    config_Values.musicVolume = 40;
    profile_Current().name = "Osprey";
    // Accepting makes 40 and Osprey the values that a later cancel goes back to.
    menus_accept(button, 1);

    config_Values.musicVolume = 90;
    profile_Current().name = "Kestrel";
    menus_Back(button, 1);
    EXPECT_EQ(config_Values.musicVolume, 40);
    EXPECT_EQ(profile_Current().name, "Osprey");
}

TEST(MainMenu, TheUpdaterIsRunAndWaitedFor)
{
    Scenario game;
    // The script is slow on purpose: if the game did not wait for it, the file read below would
    // not yet hold the arguments.
    writeFile("Dravel.exe", "#!/bin/sh\nsleep 0.1\necho $2 $3\n");
    std::filesystem::permissions("Dravel.exe", std::filesystem::perms::owner_all);
    frontend_RunUpdater();
    EXPECT_EQ(readTextFile("$$TMPEXE.$$"), "/force /log\n");
    EXPECT_FALSE(frontend_State.updaterRunning);
}

TEST(MainMenu, ExitAsksFirst)
{
    Scenario game;
    game.press(VirtualKey::Escape);
    EXPECT_EQ(shownScreen(), "Splash");
    clickButton(game, "bExitYes");
    game.wait(1000);
    EXPECT_FALSE(game.running());
    EXPECT_EQ(game.quit(), 0);
}

TEST(MainMenu, TheSelectedSavedGameCanBeDeleted)
{
    Scenario game;
    writeFile("0first1.bmx", "damaged");
    writeFile("0second2.bmx", "damaged");
    clickButton(game, "bSavedGames");
    EXPECT_EQ(menu_FindButton("bSaved0")->state, MenuState::Pressed);
    EXPECT_EQ(menu_FindButton("bSaved2")->state, MenuState::Disabled);

    // Copied before the deletion, because the label is rewritten when the list changes. The label
    // is also the file's name.
    const std::string second(menu_FindButton("bSaved1")->label.view());
    clickButton(game, "bSaved1");
    captureFrame("menu_saved_games_listed");
    clickButton(game, "bSavedDelete");
    EXPECT_FALSE(platform::fileExists(second));
    EXPECT_EQ(platform::listFolder("", "*.bmx").size(), 1u);

    // The button must be ready for the mouse again before its second click, which removes the last
    // game and leaves nothing to load.
    game.wait(400);
    clickButton(game, "bSavedDelete");
    EXPECT_EQ(menu_FindButton("bSavedLoad")->state, MenuState::Disabled);
}

} // namespace
