/*
 * Walks through the menu screens behind the main menu, from options, keys and profiles to
 * campaign, credits and movies, in a scripted game. The helpers at the top click buttons with
 * pauses, read shown texts, and look up bindings and stored profiles, so that a test can compare
 * the screen, the global state and the files on disk. Other helpers measure where frames differ,
 * for the models drawn beside the menus. Whatever the start depends on, such as sample data,
 * settings or a movie, is set up before the Scenario is made, while the profile and joystick state
 * is changed after it and before the screen that reads it is opened.
 */
#include "core/input/command_table.h"
#include "core/input/joystick.h"
#include "core/settings/config.h"
#include "frontend/binding_rules.h"
#include "frontend/front_end.h"
#include "frontend/key_remap.h"
#include "frontend/menu_frame.h"
#include "frontend/menu_list.h"
#include "frontend/mnulib/library.h"
#include "frontend/mnulib/screens.h"
#include "frontend/mnulib/trace.h"
#include "frontend/options.h"
#include "frontend/profile_file.h"
#include "models/control_registers.h"
#include "platform/files.h"
#include "tests/support/game_files.h"
#include "tests/support/menus.h"
#include "tests/support/scenario.h"
#include "tests/support/scripted.h"
#include "world/game_settings.h"
#include "world/play_state.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace {

// A button ignores the mouse for a moment after a press.
void clickAll(Scenario& game, std::initializer_list<std::string_view> buttons)
{
    for (std::string_view button : buttons) {
        clickButton(game, button);
        // The pause also follows the last click, so a caller can check the result, or click the
        // same button again, straight away.
        game.wait(300);
    }
}

// The text must exist, since the result of the search is dereferenced unchecked.
std::string shownText(std::string_view name)
{
    return menu_ShownText(*menu_FindText(name));
}

// Reads the profiles back from disk, so a test sees what was really stored and not what is held in
// memory. A file that cannot be read counts as empty bytes.
std::vector<Profile> storedProfiles()
{
    std::vector<Profile> profiles(kProfileCount);
    EXPECT_TRUE(profile_ReadFile(platform::readFile("zqldmplr.sav").value_or(Bytes()), profiles));
    return profiles;
}

// Searches the used records by name and gives a copy, which later changes to the profile do not
// touch. A missing name fails the test but still returns an empty binding, so the checks that
// follow can run.
KeyBinding bindingNamed(const Profile& profile, std::string_view name)
{
    for (const KeyBinding& binding : profile.bindings.used())
        if (binding.name == name)
            return binding;
    ADD_FAILURE() << "no binding " << name;
    return {};
}

// The row of the remapping list that shows an action.
std::string rowOf(std::string_view action)
{
    // The rows scroll and their order is not fixed here, so the row is found by the text it shows.
    // The text and the button of a row share a name, which lets callers pass the result to
    // clickAll and menu_FindButton.
    for (const MenuText* text : menu_FindWindow("wKeys")->texts)
        if (text->copy == action)
            return std::string(text->name);
    return "no row for " + std::string(action);
}

// The movie player is a script that the game runs.
void installMoviePlayer(std::string_view script)
{
    // A newly written file is not executable, so the permission has to be added before the game
    // can run it.
    writeFile("binkplay.exe", script);
    std::filesystem::permissions("binkplay.exe", std::filesystem::perms::owner_all);
}

// The movie's content does not matter, as the player script never opens it. The script cuts the
// folder off its first argument, so zqlSETUP/zqlINTRO.BIK is noted as zqlINTRO.BIK, and appends a
// line for each run, which lets a test count the showings.
void installMovie(std::string_view name)
{
    platform::makeFolder("zqlSETUP");
    writeFile("zqlSETUP/" + std::string(name), "pictures");
    installMoviePlayer("#!/bin/sh\necho \"${1##*/}\" $2 $3 $4 >> played.txt\n");
}

// The player is a real process, for which the game's scripted time means nothing.
bool waitOutMovie(Scenario& game)
{
    // Each check sleeps for 10 real milliseconds, giving the player process time to finish while
    // scripted time runs on. The limit below is in scripted time and is therefore large.
    const auto menusAreBack = [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return frontend_State.started;
    };
    const bool over = game.waitUntil(menusAreBack, 600'000);
    // Lets the returned menus settle before the caller clicks.
    game.wait(300);
    return over;
}

TEST(MenuScreens, EveryOptionScreenIsReachedAndLeftByMouseAndKeyboard)
{
    // Static so that the hook's lambda, which captures nothing, can add to it.
    static std::vector<std::string> complaints;
    Scenario game;
    menu_TraceHook = [](std::string_view message) { complaints.emplace_back(message); };
    clickAll(game, {"bOptions"});
    for (const std::string screen : {"Video", "Sound", "Controls", "Keys", "Game"}) {
        // Button names are built from the screen's name: Video is opened by bVideoOptions.
        const std::string button = "b" + screen + "Options";
        clickAll(game, {button});
        EXPECT_EQ(shownScreen(), screen);
        captureFrame("menu_" + str_Lower(screen));
        clickAll(game, {"bCancel"});

        game.wait(300);
        // The second visit goes in by hot key and out by Escape, where the first used the mouse
        // both ways.
        game.type(std::string(1, menu_FindButton(button)->hotKey));
        EXPECT_EQ(shownScreen(), screen);
        game.press(VirtualKey::Escape);
        EXPECT_EQ(shownScreen(), "Options");
    }
    // Taken out again, as the hook is global and outlives this test.
    menu_TraceHook = nullptr;
    EXPECT_EQ(complaints, std::vector<std::string>());
}

TEST(MenuScreens, TheModelBesideTheOptionsTurns)
{
    Scenario game;
    clickAll(game, {"bOptions"});
    const Frame before = readFrame();
    game.wait(1500);
    // Only pixels that change by more than 8 count, so slight shading noise does not pass for
    // turning.
    EXPECT_GT(countDifferences(before, captureFrame("menu_options_model"), 8), 5000);
}

// Where the radar stands on the options screen, and the colour of the lamp at the tip of its dish, which is unlit.
constexpr gpu::Rect kRadarArea{540, 130, 820, 420};
constexpr uint32_t kDishLamp = 0xF2AE3C;

// The row means something only when pixels is above zero, so tests check the count first.
struct LampSighting {
    int pixels = 0;
    double row = 0; // The lamp's mean row; rows run down the screen.
};

// Looks for the lamp's colour inside the radar's area only, since other parts of the menu may use
// the same colour.
LampSighting sightLamp(const Frame& frame)
{
    LampSighting lamp;
    for (int y = kRadarArea.top; y < kRadarArea.bottom; ++y)
        for (int x = kRadarArea.left; x < kRadarArea.right; ++x)
            if (isColor(frame.at(x, y), kDishLamp, 8)) {
                ++lamp.pixels;
                // Holds the sum of the rows until the division below: pixels in rows 200 and 201
                // give 401, and then a mean of 200.5.
                lamp.row += y;
            }
    // Without the lower bound of 1, a frame with no lamp would divide zero by zero; with it, the
    // row is 0.
    lamp.row /= std::max(lamp.pixels, 1);
    return lamp;
}

// Cuts the radar's area out as a frame of 280 by 290 pixels, whose corner (0, 0) is (540, 130) on
// the screen, so that changes elsewhere on the screen do not enter the comparison.
Frame radarOf(const Frame& frame)
{
    Frame area(kRadarArea.right - kRadarArea.left, kRadarArea.bottom - kRadarArea.top);
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x)
            area.at(x, y) = frame.at(kRadarArea.left + x, kRadarArea.top + y);
    return area;
}

// A click on the options screen makes the radar's dish nod for a moment, while the radar goes on turning. The click
// is away from the radar, so that the pointer stays out of its picture.
TEST(MenuScreens, TheRadarBesideTheOptionsNodsAtAClick)
{
    Scenario game;
    clickAll(game, {"bOptions"});
    game.wait(1000);
    // A reference, not a copy, because the conditions below wait for the live register to change.
    const Fixed& nod = ctrlreg_Values[ControlRegister::Swing];
    EXPECT_EQ(nod, 0);
    // This frame and the next are 100 ms apart with no click between them, which measures how much
    // turning alone changes the picture.
    const Frame earlier = readFrame();
    game.wait(100);
    const Frame level = captureFrame("menu_radar_level");
    const LampSighting lampLevel = sightLamp(level);
    ASSERT_GT(lampLevel.pixels, 50) << "the dish faces the viewer";

    game.clickAt(480, 470);
    // Stops at the register's peak, so the picture is taken when the dish is tipped furthest.
    EXPECT_TRUE(game.waitUntil([&] { return nod == kFixedOne; }, 300));
    const Frame nodding = captureFrame("menu_radar_nodding");
    const LampSighting lampNodding = sightLamp(nodding);
    ASSERT_GT(lampNodding.pixels, 50);
    EXPECT_GT(lampNodding.row, lampLevel.row + 30) << "the dish tips down";
    // Turning goes on during the nod, so some change is expected anyway; the nod has to at least
    // double it.
    EXPECT_GT(countDifferences(radarOf(level), radarOf(nodding), 8),
              2 * countDifferences(radarOf(earlier), radarOf(level), 8))
        << "more than a tenth of a second of turning alone";

    // First the register must come back to zero, then still be zero a second later, which shows
    // that the click did not leave the dish nodding over and over.
    EXPECT_TRUE(game.waitUntil([&] { return nod == 0; }, 1000));
    game.wait(1000);
    EXPECT_EQ(nod, 0) << "once";
    captureFrame("menu_radar_level_again");
}

// Where two frames differ.
struct Difference {
    int pixels = 0;
    // Starts inside out, so that the first differing pixel sets all four sides. Right and bottom
    // lie one past the last pixel: a single difference at (5, 7) gives the box 5, 7, 6, 8.
    gpu::Rect box{1 << 30, 1 << 30, -1, -1};
};

// Compares pixel by pixel over the size of the first frame, so the second must be at least as
// large. With no difference the box stays inside out, and only the count of zero tells so.
Difference differenceOf(const Frame& a, const Frame& b)
{
    Difference difference;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (colorDistance(a.at(x, y), b.at(x, y)) > 8) {
                ++difference.pixels;
                difference.box = {std::min(difference.box.left, x), std::min(difference.box.top, y),
                                  std::max(difference.box.right, x + 1), std::max(difference.box.bottom, y + 1)};
            }
    return difference;
}

// On the controls screen, where the mouse is set up, the pointer is a model: an arrow that swings about its upright
// edge, below and to the right of the point of the mouse, and goes where the mouse goes.
TEST(MenuScreens, TheControlsScreenPointsWithASwingingModel)
{
    Scenario game;
    clickAll(game, {"bOptions", "bControlsOptions"});
    EXPECT_EQ(menu_GetCursor()->name.view(), "POINTER_CURSOR");
    // Moves the mouse to a place given in menu coordinates, then compares two frames taken 600 ms
    // apart while the mouse is still. What differs is then the arrow's own swing, and its box
    // covers the arrow in both positions. The box may reach 4 pixels left of and above the mouse's
    // point, and must end within 40 pixels to the right and below.
    const auto swingAt = [&](MenuPoint place, const std::string& frameName) {
        const MenuPoint at = menu_ToScreen(place);
        game.moveMouseTo(at.x, at.y);
        // Gives the pointer time to arrive, or its move would count as part of the swing.
        game.wait(100);
        const Frame earlier = readFrame();
        game.wait(600);
        const Difference swing = differenceOf(earlier, captureFrame(frameName));
        EXPECT_GT(swing.pixels, 60) << frameName;
        EXPECT_GE(swing.box.left, at.x - 4) << frameName;
        EXPECT_GE(swing.box.top, at.y - 4) << frameName;
        EXPECT_LT(swing.box.right, at.x + 40) << frameName;
        EXPECT_LT(swing.box.bottom, at.y + 40) << frameName;
        return swing;
    };
    // Two places are tried, since a pointer that stayed where it was would pass at one of them at
    // most.
    swingAt({300, 420}, "menu_pointer_left");
    swingAt({560, 460}, "menu_pointer_right");
}

TEST(MenuScreens, TheCampaignOffersItsNextMissionAndStartsIt)
{
    Scenario game;
    gameloop_State.pendingSave = 1;
    clickAll(game, {"bCampaign"});
    EXPECT_EQ(game_Settings.missionFile, "C04M01.bms");
    EXPECT_NE(shownText("tCAMP_MisBrief"), menu_GetString("NO_BRIEFING"));
    // The visit to the archive must leave the mission chosen, because the Enter below starts it
    // without another click on the list.
    clickAll(game, {"bArchive"});
    captureFrame("menu_archive");
    game.press(VirtualKey::Escape);

    game.press(VirtualKey::Enter);
    // Waits for a few rendered frames, so that the mission is really running and not just loading.
    ASSERT_TRUE(game.waitUntil([] { return gameloop_State.renderFrame > 2; }));
    EXPECT_EQ(game.stateName(), "Game Loop");
    EXPECT_EQ(profile_Campaign.campaign, 1);
    EXPECT_EQ(profile_Campaign.mission, 1);
}

// The campaign's list has no scroll bar, so it has a row for each of its missions and no more.
TEST(MenuScreens, EveryRowOfTheCampaignListHoldsAMission)
{
    Scenario game;
    clickAll(game, {"bCampaign"});
    int rows = 0;
    // The window also holds other buttons; those of group 2 are the rows of the list. A row
    // without a mission would show as an empty label.
    for (const MenuButton* button : menu_FindWindow("wCampaign")->buttons)
        if (button->group == 2) {
            EXPECT_NE(button->label, "") << button->name.view();
            ++rows;
        }
    EXPECT_EQ(rows, 1);
}

TEST(MenuScreens, ALongBriefingScrollsToItsLastLine)
{
    Scenario game;
    // With the mission won, the screen opens with nothing chosen, and the click on its row is what
    // brings up the briefing.
    profile_Current().highestMissionWon[0] = 1;
    clickAll(game, {"bCampaign"});
    frontend_List.rows[0].briefing = std::string(24, '\n') + "The last of 25 lines.";
    clickAll(game, {"bCampaign0", "bBriefingDown"});
    const MenuText& text = *menu_FindText("tCAMP_MisBrief");
    // One click moves the text by three lines.
    EXPECT_EQ(text.firstLine, 3);
    clickAll(game, {"bBriefingDown", "bBriefingDown", "bBriefingDown"});
    // Further clicks stop when the last line reaches the bottom of the box: the first line shown
    // plus the visible lines is exactly 25, never beyond the end.
    EXPECT_EQ(text.firstLine + menu_FindScrollbar("scBriefing")->visibleItems, 25);
}

TEST(MenuScreens, AWonMissionMustBeChosenBeforeItStarts)
{
    Scenario game;
    profile_Current().highestMissionWon[0] = 1;
    clickAll(game, {"bCampaign"});
    captureFrame("menu_campaign_won");
    EXPECT_EQ(shownText("tCAMP_MisBrief"), menu_GetString("SELECT_CAMPAIGN")) << "the box says what to do";
    EXPECT_EQ(menu_FindButton("bCampaign0")->state, MenuState::Normal) << "the won mission is still offered";
    // With nothing chosen Enter must do nothing, just as the start button is disabled.
    game.press(VirtualKey::Enter);
    EXPECT_EQ(game.stateName(), "MainMenu");
    EXPECT_EQ(menu_FindButton("bCampaignStart")->state, MenuState::Disabled);
    clickAll(game, {"bCampaign0"});
    captureFrame("menu_campaign_won_chosen");
    EXPECT_EQ(menu_FindButton("bCampaignStart")->state, MenuState::Normal);
}

TEST(MenuScreens, AQuickStartStartsItsOwnMissionOutsideTheCampaign)
{
    Scenario game;
    // Set to a campaign mission first, so that the reset to 0 checked below is a visible change.
    profile_Campaign = {1, 1};
    clickAll(game, {"bMissions"});
    EXPECT_EQ(game_Settings.missionFile, "gunship.bms") << "drawn last";
    MenuButton& button = *menu_FindButton("bProving");
    // The handler is called directly, with no update of the game in between, so the state it
    // leaves can be read before the menus act on quitMenu.
    button.onActivate.function(button, button.parameter);
    EXPECT_EQ(game_Settings.missionFile, "proving.bms");
    EXPECT_EQ(profile_Campaign.campaign, 0);
    EXPECT_TRUE(frontend_State.quitMenu);
}

TEST(MenuScreens, AcceptStoresOptionsAndCancelUndoesThem)
{
    Scenario game;
    // Each click on bMusicLess takes 8 off, so this accepted one turns 254 into 246. Rotor damage
    // is switched on and accepted too.
    clickAll(game, {"bOptions", "bSoundOptions", "bMusicLess", "bAccept", "bGameOptions", "bRotorDamage", "bAccept"});
    // The second click goes to 238 and is then cancelled, which must return to the accepted 246
    // and not to the 254 of the start.
    clickAll(game, {"bSoundOptions", "bMusicLess"});
    EXPECT_EQ(shownText("tCOMPMusicVol"), "238");
    // Two options are changed in one visit; the cancel below must undo both, leaving rotor damage
    // on as accepted earlier.
    clickAll(game, {"bCancel", "bGameOptions", "bRotorDamage", "bAltitudeLock"});
    EXPECT_EQ(config_Values.altLock, 0);
    clickAll(game, {"bCancel"});
    EXPECT_EQ(config_Values.musicVolume, 246);
    EXPECT_EQ(config_Values.altLock, 1);

    // The files are read after the game has ended, so they show what the next start would find.
    EXPECT_EQ(game.quit(), 0);
    EXPECT_NE(readTextFile("zql.cfg").find("music_volume     = 246"), std::string::npos);
    EXPECT_EQ(storedProfiles()[0].controls.rotorDamage, 1);
}

// The sliders show their raw positions, so each screen says what its numbers mean.
TEST(MenuScreens, EachSliderScreenSaysWhatItsNumbersMean)
{
    Scenario game;
    clickAll(game, {"bOptions", "bControlsOptions", "bSensitivityLess"});
    // Numbers are padded to three characters, hence the spaces in front.
    EXPECT_EQ(shownText("tCOMPScopeSense"), "  0");
    EXPECT_EQ(shownText("tSensitivityHint"), menu_GetString("CTL_SENSITIVITY_HINT"));
    EXPECT_NE(shownText("tSensitivityHint").find("0 is the usual speed"), std::string::npos);
    clickAll(game, {"bCancel", "bSoundOptions"});
    EXPECT_EQ(shownText("tCOMPMusicVol"), "254");
    EXPECT_EQ(shownText("tCOMPRotorVol"), "  1");
    EXPECT_NE(shownText("tSoundHint").find("254 is full"), std::string::npos);
    EXPECT_NE(shownText("tRotorHint").find("1 is full"), std::string::npos);
}

TEST(MenuScreens, AnEmptyLoadGameScreenSaysHowToSave)
{
    Scenario game;
    clickAll(game, {"bSavedGames"});
    EXPECT_EQ(menu_FindButton("bSaved0")->label, "") << "no saved game is listed";
    EXPECT_NE(shownText("tSavedHint").find("F5"), std::string::npos) << "the save key's default";
}

TEST(MenuScreens, AChangedResolutionAppliesOnAccept)
{
    installSampleData();
    presetSetting("game_res", "4");
    Scenario game;
    clickAll(game, {"bOptions", "bVideoOptions", "bResolution"});
    // Choosing a resolution changes nothing yet; the frame gets wider only after accepting.
    EXPECT_EQ(readFrame().width, 640);
    clickAll(game, {"bAccept"});
    EXPECT_EQ(captureFrame("menu_after_mode_change").width, 800);
    EXPECT_EQ(shownScreen(), "Options");
    EXPECT_TRUE(frontend_IsMusicOn());

    // The sample data carries the file that spares each start the test; asked for, it runs all the same.
    ASSERT_TRUE(platform::fileExists("_VIDTEST.TXT"));
    clickAll(game, {"bVideoOptions", "bVideoTest"});
    game.wait(1500);
    EXPECT_TRUE(std::ranges::any_of(scripted::shownBoxes(),
                                    [](const auto& box) { return box.caption == "Display test complete"; }));
    EXPECT_TRUE(platform::fileExists("_VIDTEST.TXT"));
    EXPECT_EQ(shownScreen(), "Video");
    clickAll(game, {"bCancel", "bBack"});
    EXPECT_EQ(shownScreen(), "startup");
}

TEST(MenuScreens, GammaKeepsItsStepFromVisitToVisit)
{
    Scenario game;
    // The screen is opened a second time before the check, so a gamma that shifted on being read
    // back into the control would show.
    clickAll(game, {"bOptions", "bVideoOptions", "bGammaLess", "bAccept", "bVideoOptions"});
    EXPECT_NEAR(config_Values.gamma, 0.9, 1e-4);
}

TEST(MenuScreens, ARemappedKeyMovesToItsActionAndIsStored)
{
    Scenario game;
    clickAll(game, {"bOptions", "bKeysOptions"});
    const std::string forward = rowOf("Forward");
    clickAll(game, {forward});
    captureFrame("menu_keys_waiting");
    // While a row waits for its key, Escape ends the wait instead of leaving the screen, and the
    // old key stays.
    game.press(VirtualKey::Escape);
    EXPECT_EQ(shownScreen(), "Keys");
    EXPECT_EQ(menu_FindButton(forward)->label, "W");

    // The keys that the screen's hint names as fixed are turned away, and the screen waits on for another.
    clickAll(game, {forward});
    for (const int fixed : {int('A'), int('D'), int('M'), int(VirtualKey::Tab)}) {
        game.press(fixed);
        EXPECT_EQ(menu_FindButton(forward)->label, "W") << fixed;
    }
    // S belonged to move_back, which must lose it: one key does not serve two actions. The stored
    // profile below shows 0 there.
    game.press('S');
    EXPECT_EQ(menu_FindButton(forward)->label, "S");
    // On the mouse page the first click on the row starts the wait, and the second is itself the
    // input, the left button. It is taken from attack_1 in turn.
    clickAll(game, {"bDevice1", forward, forward});
    EXPECT_EQ(menu_FindButton(forward)->label, "Left");
    clickAll(game, {"bAccept"});

    const Profile stored = storedProfiles()[0];
    EXPECT_EQ(bindingNamed(stored, "move_forward").key, 'S');
    EXPECT_EQ(bindingNamed(stored, "move_back").key, 0);
    // A was turned away above, so its fixed action must still hold it.
    EXPECT_EQ(bindingNamed(stored, "slide_left").key, 'A');
    EXPECT_EQ(bindingNamed(stored, "attack_1").mouseMask, 0);
    // The bindings of a profile reach the command table only when applied.
    keys_ApplyBindings();
    EXPECT_EQ(cmd_FindByName("move_forward")->key, 'S');

    // The defaults give S back to move_back, even though it was in use by another action.
    clickAll(game, {"bKeysOptions", "bDefaultKeys"});
    EXPECT_EQ(bindingNamed(profile_Current(), "move_back").key, 'S');
}

// Such a profile lists only the remappable actions; the fixed ones keep their keys all the same.
// The list moves by its arrows and its bar only; a box waits, lit, for its new input, as the screen's hint says.
TEST(MenuScreens, TheKeysScreenSaysHowItsListMovesAndWhichBoxWaits)
{
    Scenario game;
    clickAll(game, {"bOptions", "bKeysOptions"});
    const MenuScrollbar& list = *menu_FindScrollbar("scKeys");
    // The list stands at its top, and turning down would move it if the wheel were connected to
    // it.
    game.turnWheel(-3);
    game.wait(100);
    EXPECT_EQ(list.position, 0) << "the wheel is not the list's";
    EXPECT_NE(shownText("tKeysHintFixed").find("arrows"), std::string::npos);
    clickAll(game, {"bKeysDown"});
    EXPECT_EQ(list.position, 1);

    clickAll(game, {"bKey0"});
    EXPECT_EQ(menu_FindButton("bKey0")->state, MenuState::Pressed) << "waiting for its key";
    EXPECT_NE(shownText("tKeysHint").find("glows until you press"), std::string::npos);
    game.press(VirtualKey::Escape);
    game.wait(100);
    EXPECT_NE(menu_FindButton("bKey0")->state, MenuState::Pressed) << "Esc ends the wait";
}

TEST(MenuScreens, AProfileFromBeforeTheFixedActionsWereListedStillTurnsTheirKeysAway)
{
    Scenario game;
    // Replaced before the screen is opened, so the screen works from this shorter list. Tab must
    // be refused although no binding in the profile claims it, while S is still accepted.
    profile_Current().bindings = keys_TableDefaults();
    clickAll(game, {"bOptions", "bKeysOptions"});
    const std::string forward = rowOf("Forward");
    clickAll(game, {forward});
    game.press(VirtualKey::Tab);
    EXPECT_EQ(menu_FindButton(forward)->label, "W");
    game.press('S');
    EXPECT_EQ(menu_FindButton(forward)->label, "S");
}

// Without a joystick the first-time setup leaves the player with the mouse, even one whose profile flew by joystick.
TEST(MenuScreens, TheFirstTimeSetupWithoutAJoystickFliesByTheMouse)
{
    Scenario game;
    joy_Current.usable = false;
    ControlOptions& controls = profile_Current().controls;
    // The profile is set to everything the setup has to change: joystick as the flight device,
    // mouse off and joystick on.
    controls.flightDevice = kJoystickDevice;
    controls.mouseOn = 0;
    controls.joystickOn = 1;
    // Made by hand because the handler is called directly; the screen shown afterwards is the one
    // named in param2.
    MenuButton button{.param1 = "Video", .param2 = "Options"};
    qs1_accept(button, 1);
    game.wait(300);
    EXPECT_EQ(shownScreen(), "Options");
    EXPECT_EQ(controls.flightDevice, kMouseDevice);
    EXPECT_EQ(controls.mouseOn, 1);
    EXPECT_EQ(controls.joystickOn, 0);
}

TEST(MenuScreens, TheWheelPresetIsReadBackFromTheBindings)
{
    Scenario game;
    clickAll(game, {"bOptions", "bControlsOptions"});
    EXPECT_EQ(menu_FindButton("bFlyByJoystick")->state, MenuState::Disabled);
    EXPECT_EQ(menu_FindButton("bWheel")->state, MenuState::Normal);
    // The screen is left and opened again, so the pressed button must come from the stored binding
    // and not from the click.
    clickAll(game, {"bWheel", "bAccept", "bControlsOptions"});
    EXPECT_EQ(bindingNamed(profile_Current(), "cycleweaponN").mouseMask, kBindWheelForward);
    EXPECT_EQ(menu_FindButton("bWheel")->state, MenuState::Pressed);
}

// A profile that lost a binding it could not use holds the rest one place on; each still gets its own inputs back.
TEST(MenuScreens, RestoringTheDefaultsGivesEachActionItsOwnInputs)
{
    Scenario game;
    KeyBindings& bindings = profile_Current().bindings;
    // Drops the first record and moves the others down, so a, b, c with a count of 3 becomes b, c
    // with a count of 2. Restoring by position would now give each action its neighbour's inputs,
    // which the checks below would catch.
    std::shift_left(bindings.records.begin(), bindings.records.begin() + bindings.count, 1);
    --bindings.count;
    for (KeyBinding& binding : bindings.used()) {
        // Bindings hidden from the controls keep their inputs; the others are cleared, so what
        // they hold later can only come from the defaults.
        if (!CommandFlags(binding.flags).has(CommandFlag::HiddenFromControls))
            binding.key = binding.mouseMask = 0;
    }
    clickAll(game, {"bOptions", "bKeysOptions", "bDefaultKeys"});
    const Profile& restored = profile_Current();
    EXPECT_EQ(bindingNamed(restored, "move_forward").key, 'W');
    EXPECT_EQ(bindingNamed(restored, "move_back").key, 'S');
    EXPECT_EQ(bindingNamed(restored, "useitem").key, 'U');
    EXPECT_EQ(bindingNamed(restored, "attack_1").key, VirtualKey::Enter);
    EXPECT_EQ(bindingNamed(restored, "attack_1").mouseMask, kBindLeftButton);
    EXPECT_EQ(bindingNamed(restored, "scope").mouseMask, kBindRightButton);
    EXPECT_EQ(bindingNamed(restored, "slide_left").key, 'A');
}

// The hat's up and down go to the lift, a fixed action that the default keys hold out of the key screen's sight.
TEST(MenuScreens, TheHatPresetIsReadBackFromTheBindings)
{
    Scenario game;
    // Has to be set before the controls screen opens, because its joystick buttons are disabled
    // without a usable stick.
    joy_Current.usable = true;
    clickAll(game, {"bOptions", "bControlsOptions", "bFlyByBoth", "bHatCycle", "bAccept", "bControlsOptions"});
    EXPECT_EQ(bindingNamed(profile_Current(), "collective_inc").joystickButton, kHatUpButton);
    EXPECT_EQ(bindingNamed(profile_Current(), "collective_dec").joystickButton, kHatDownButton);
    EXPECT_EQ(bindingNamed(profile_Current(), "cycleweaponP").joystickButton, kHatLeftButton);
    // Read back after the screen was opened again; the presets exclude one another, so the other
    // one is not pressed.
    EXPECT_EQ(menu_FindButton("bHatCycle")->state, MenuState::Pressed);
    EXPECT_EQ(menu_FindButton("bHatTurn")->state, MenuState::Normal);
}

TEST(MenuScreens, TheJoystickBanksOnlyWhileSomethingElseTurns)
{
    Scenario game;
    joy_Current.usable = joy_Current.hasRudder = true;
    const auto hasXAxis = [](std::string_view command) {
        return CommandFlags(bindingNamed(profile_Current(), command).flags).has(CommandFlag::JoystickX);
    };
    clickAll(game, {"bOptions", "bControlsOptions", "bFlyByBoth"});
    // Nothing else turns the aircraft yet, so the stick's X axis may not be given to banking.
    EXPECT_EQ(menu_FindButton("bXAxisStrafe")->state, MenuState::Disabled);
    EXPECT_EQ(menu_FindButton("bThrottle")->state, MenuState::Disabled);
    clickAll(game, {"bRudder", "bXAxisStrafe"});
    captureFrame("menu_controls_joystick");
    // With the rudder turning, the X axis moves from the rudder command to strafe, and never
    // serves both.
    EXPECT_TRUE(hasXAxis("strafe") && !hasXAxis("rudder"));
    // Switching the rudder off has to take the X axis back from strafe, or nothing would turn.
    clickAll(game, {"bRudder"});
    EXPECT_TRUE(!hasXAxis("strafe") && hasXAxis("rudder"));
}

TEST(MenuScreens, ProfilesAreMadeRenamedAndDeleted)
{
    Scenario game;
    clickAll(game, {"bProfiles", "bProfile4", "bRename"});
    game.type("Ospray");
    captureFrame("menu_profile_typing");
    game.type("\r");
    // Renaming again goes on from the existing name: two Backspaces turn Ospray into Ospr, and the
    // letters typed next make it Osprey.
    clickAll(game, {"bRename"});
    game.press(VirtualKey::Backspace);
    game.press(VirtualKey::Backspace);
    game.type("ey\r");
    clickAll(game, {"bAccept"});
    EXPECT_EQ(storedProfiles()[4].name, "Osprey");
    EXPECT_EQ(shownText("tCOMP_Pilot"), "Playing as Osprey");

    clickAll(game, {"bProfiles", "bDeleteProfile", "bAccept"});
    EXPECT_EQ(storedProfiles()[4].name, "(unused)");
    // Deleting one profile must leave the others as they were.
    EXPECT_EQ(storedProfiles()[0].name, "Recruit");
}

TEST(MenuScreens, StatisticsShowTheTotalsAndEachMission)
{
    Scenario game;
    profile_Current().missionStats[0] = {1, 1, 4, 1, 4000, 10, 2, 1, 3, 20, 2, 3, 4, 0};
    // Belongs to another campaign, yet counts in the totals: 4000 and 1000 make the 5000 that is
    // just enough for the next rank.
    profile_Current().missionStats[1] = {.campaign = 2, .mission = 2, .timesPlayed = 1, .bestScore = 1000};
    clickAll(game, {"bProfiles"});
    captureFrame("menu_profile_totals");
    EXPECT_EQ(shownText("tPilotsStatS_2"), "5000");
    EXPECT_EQ(shownText("tPilotsStatS_7"), menu_GetString("RANK_WO2"));

    clickAll(game, {"bShowDetails", "bEarlierCampaign"});
    captureFrame("menu_profile_missions");
    EXPECT_NE(shownText("tStatSP_0_0"), menu_GetString("MISSION_UNK"));
    EXPECT_EQ(shownText("tStatSP_1_0"), "3/4");
    EXPECT_EQ(shownText("tStatSP_5_0"), "11/22");
    // The names give the column and then the row, both from 0. The second mission's score belongs
    // to campaign 2, so its row is empty here and filled after bLaterCampaign.
    EXPECT_EQ(shownText("tStatSP_2_1"), "");
    clickAll(game, {"bLaterCampaign"});
    EXPECT_EQ(shownText("tStatSP_2_1"), "1000");
}

TEST(MenuScreens, TheRankFollowsTheTotalScoreUpToTheLastOne)
{
    Scenario game;
    clickAll(game, {"bProfiles"});
    EXPECT_EQ(shownText("tPilotsStatS_7"), menu_GetString("RANK_WO"));
    const struct {
        int score;
        std::string_view rank;
    } cases[] = {{4999, "RANK_WO"}, {5000, "RANK_WO2"}, {164999, "RANK_CO"}, {165000, ""}};
    for (const auto& [score, rank] : cases) {
        profile_Current().missionStats[0] = {.campaign = 1, .mission = 1, .timesPlayed = 1, .bestScore = score};
        // Going to the details and back makes the screen work out its totals from the changed
        // score.
        clickAll(game, {"bShowDetails", "bShowSummary"});
        EXPECT_EQ(shownText("tPilotsStatS_7"), rank.empty() ? "" : menu_GetString(rank)) << score;
    }
}

TEST(MenuScreens, AnOldHandHasEveryCampaignOpen)
{
    Scenario game;
    clickAll(game, {"bProfiles", "bProfile2", "bRename"});
    // The name to type is taken from the game's own string table, so the test follows the table if
    // it changes.
    game.type(std::string(menu_GetString("VN_YJIFJTCKYD")) + "\r");
    game.wait(300);
    const Profile& profile = profile_Players[2];
    EXPECT_EQ(profile.allCampaignsOpen, 1);
    EXPECT_TRUE(std::ranges::all_of(profile.highestMissionWon, [](int won) { return won == 100; }));
    // The effect belongs to the renamed profile alone.
    EXPECT_EQ(profile_Players[0].allCampaignsOpen, 0);
}

TEST(MenuScreens, TheCreditsRollAndReturn)
{
    installSampleData();
    presetSetting("game_res", "4");
    Scenario game;
    clickAll(game, {"bCredits"});
    // Noted as a number before the roll begins, since the window itself moves.
    const int startY = menu_FindWindow("wEmblem")->box.y;
    game.wait(15'000);
    captureFrame("menu_credits_rolling");
    EXPECT_LT(menu_FindWindow("wEmblem")->box.y, startY - 300);
    // The credits have to end by themselves, with no key pressed.
    EXPECT_TRUE(game.waitUntil([] { return shownScreen() == "startup"; }, 60'000));
    EXPECT_FALSE(menu_FindWindow("wEmblem")->visible);
}

TEST(MenuScreens, MoviesAreHandedToThePlayerAndTheMenusComeBack)
{
    installSampleData();
    // Must be in place before the game is made, as the intro is played while it starts.
    installMovie("zqlINTRO.BIK");
    Scenario game;
    ASSERT_TRUE(waitOutMovie(game));
    EXPECT_EQ(readTextFile("played.txt"), "zqlINTRO.BIK /R /D8 /C\n");

    clickAll(game, {"bOptions"});
    EXPECT_EQ(menu_FindButton("bEnding")->state, MenuState::Disabled);
    // Clicked without the usual pause, because waitOutMovie does the waiting.
    clickButton(game, "bIntro");
    ASSERT_TRUE(waitOutMovie(game));
    // The script appends, so the second showing adds a line to the first.
    EXPECT_EQ(readTextFile("played.txt"), "zqlINTRO.BIK /R /D8 /C\nzqlINTRO.BIK /R /D8 /C\n");
    EXPECT_EQ(shownScreen(), "Options");
    clickAll(game, {"bBack"});
    EXPECT_EQ(shownScreen(), "startup");
}

TEST(MenuScreens, TheGameCanBeClosedDuringTheIntro)
{
    installSampleData();
    installMovie("zqlINTRO.BIK");
    // Replaces the script that installMovie wrote with one that runs for a real second, so the
    // player is still busy when the game is asked to quit.
    installMoviePlayer("#!/bin/sh\nsleep 1\n");
    Scenario game;
    // Shows that the menus have not started, so the quit below really falls within the intro.
    EXPECT_FALSE(frontend_State.started);
    EXPECT_EQ(game.quit(), 0);
}

} // namespace
