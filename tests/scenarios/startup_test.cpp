/*
 * Starts the game through Scenario, or once as a process of its own, and checks how it comes up,
 * answers its switches, fails and ends. The results are read from what a start leaves behind: the
 * scripted message boxes, the exit code and the text files in the working folder. The start
 * happens in Scenario's constructor, so files must be laid out or removed and answers queued
 * before it is built. A run flag in one of those files is 1 while the game runs and 0 after a
 * proper end.
 */
#include "app/command_line.h"
#include "app/shell.h"
#include "core/base/error_log.h"
#include "core/input/keyboard.h"
#include "core/settings/config.h"
#include "graphics/hud2d.h"
#include "platform/files.h"
#include "platform/process.h"
#include "tests/support/folders.h"
#include "tests/support/game_files.h"
#include "tests/support/scenario.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <thread>

namespace {

bool fileHas(std::string_view name, std::string_view text)
{
    return readTextFile(name).find(text) != std::string::npos;
}

bool boxShowed(std::string_view text)
{
    return std::ranges::any_of(scripted::shownBoxes(),
                               [&](const auto& box) { return box.text.find(text) != text.npos; });
}

TEST(Startup, AFirstRunReachesTheMenusAndEndsCleanly)
{
    Scenario game;
    EXPECT_EQ(game.stateName(), "MainMenu");
    EXPECT_EQ(hud2d_Screen.width, 1024);
    EXPECT_TRUE(fileHas("zqldrs.flg", "RUNSTATE=1"));

    config_Values.timeLimit = 12;
    config_Values.squadPassword = "osprey";
    EXPECT_EQ(game.quit(), 0);
    EXPECT_TRUE(scripted::shownBoxes().empty());
    EXPECT_TRUE(fileHas("zqldrs.flg", "RUNSTATE=0"));
    EXPECT_TRUE(fileHas("zql.cfg", "time_limit       = 12\n"));
    EXPECT_FALSE(fileHas("zql.cfg", "osprey"));

    // The defaults wipe the password from memory, so finding it again proves that the file held
    // it, though not in plain text.
    config_SetDefaults();
    config_Load();
    EXPECT_EQ(config_Values.squadPassword, "osprey");
}

TEST(Startup, WithoutTheFocusKeysAreReleasedAndTheTimerStands)
{
    Scenario game;
    game.keyDown('W');
    game.setFocus(false);
    EXPECT_FALSE(kbd_IsDown('W'));
    const std::uint32_t ticks = sys_GetTimerTicks();
    game.wait(330);
    EXPECT_EQ(sys_GetTimerTicks(), ticks);

    game.setFocus(true);
    game.wait(330);
    // 330 of waiting makes 11 ticks of 30 each, counted from where the timer stood; the time spent
    // without the focus is not made up for.
    EXPECT_NEAR(sys_GetTimerTicks(), ticks + 11, 1);
}

TEST(Startup, TwoSwitchesOnlyShowTheirBox)
{
    for (const auto& [word, text] : {std::pair("/?", "Show this list."), std::pair("/SYS", "Physical Mem: ")}) {
        Scenario game({word});
        EXPECT_FALSE(game.running());
        EXPECT_EQ(game.quit(), 0);
        EXPECT_TRUE(boxShowed(text)) << word;
        EXPECT_TRUE(fileHas("zqldrs.flg", "RUNSTATE=0"));
    }
}

TEST(Startup, TheHelpNamesOnlySwitchesThatDoWhatItSays)
{
    Scenario game({"/?"});
    ASSERT_EQ(game.quit(), 0);
    ASSERT_FALSE(scripted::shownBoxes().empty());
    const std::string help = scripted::shownBoxes().back().text;

    // What each switch does: a flag that it sets, or none when it only shows a box and ends the start.
    const std::map<std::string, bool (*)()> effects = {
        {"/d", [] { return main_Switches.development; }},
        {"/l", errlog_IsEnabled},
        {"/s", [] { return main_Switches.saveScores; }},
        {"/sys", nullptr},
        {"/?", nullptr},
    };
    std::set<std::string> named;
    // Checks the help both ways: a switch named there but not in the table stops the test, and the
    // final count fails if one of the table is not named.
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        // The switch is all up to the first blank, or the whole line if it has none. An empty line
        // gives an empty word, which the table does not hold.
        const std::string word = line.substr(0, line.find_first_of(" \t"));
        ASSERT_TRUE(effects.contains(word)) << line;
        // The program's name comes first, as in the arguments of main.
        const bool startGoesOn = main_ParseSwitches(std::array{"korvane", word.c_str()});
        const auto effect = effects.at(word);
        EXPECT_TRUE(effect ? startGoesOn && effect() : !startGoesOn) << line;
        EXPECT_EQ(std::ranges::count(line, '/'), 1) << "one switch a line: " << line;
        named.insert(word);
    }
    EXPECT_EQ(named.size(), effects.size());
    // The /l line was really carried out, so the log is switched off again for the tests that
    // follow.
    errlog_Init(false);
}

TEST(StartupDeathTest, WithoutTheArchiveTheGameSaysSoAndFails)
{
    installSampleData();
    platform::removeFile("rizudar.pff");
    const std::string settings = readTextFile("zql.cfg");
    // The start runs in a child process, which EXPECT_EXIT needs because the program ends there;
    // the files are shared, so the comparison below still sees what the child wrote.
    EXPECT_EXIT(Scenario(), testing::ExitedWithCode(255), "could not open its data");
    EXPECT_EQ(readTextFile("zql.cfg"), settings);
}

TEST(Startup, TheVideoTestRunsForANewDevice)
{
    installSampleData();
    platform::removeFile("_VIDTEST.TXT");
    Scenario game;
    EXPECT_EQ(game.stateName(), "MainMenu");
    EXPECT_TRUE(boxShowed("1024 x 768: Passed"));
    // A placeholder left in a box would mean that a text was shown without its value.
    EXPECT_FALSE(boxShowed("%s"));
    EXPECT_FALSE(config_Values.hw3dName.empty());
    EXPECT_TRUE(fileHas("zql.cfg", "hw3d_res1600X1200 = 0"));
}

TEST(Startup, CancellingTheVideoTestFailsTheStart)
{
    installSampleData();
    platform::removeFile("_VIDTEST.TXT");
    // Must be queued before the game is built, because the box is shown during the start.
    scripted::queueAnswer("Cancel");
    Scenario game;
    EXPECT_FALSE(game.running());
    EXPECT_NE(game.quit(), 0);
}

TEST(Startup, ACrashLeavesADumpAndTheNextStartAsksAboutIt)
{
#ifdef KORVANE_SANITIZE
    GTEST_SKIP() << "the sanitizers report crashes themselves";
#endif
    installSampleData();
    const auto program = platform::startProcess(std::vector{buildFolder() + "/korvane"});
    ASSERT_TRUE(program);
    while (!fileHas("ghw.txt", "CreateDevice")) {
        // Without this check a program that ended early would leave the loop waiting forever.
        ASSERT_FALSE(platform::pollProcess(*program));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // On Linux the first thread's id equals the process id, so the signal hits the main thread,
    // the one whose stack must show main_Run below.
    tgkill(program->id, program->id, SIGSEGV);
    // A death by signal is reported as 128 plus its number: 139 for SIGSEGV, which is 11.
    EXPECT_EQ(platform::waitForProcess(*program), 128 + SIGSEGV);
    EXPECT_TRUE(fileHas("SYSDUMP.TXT", "an access violation exception"));
    EXPECT_TRUE(fileHas("SYSDUMP.TXT", " main_Run() (korvane) "));
    EXPECT_TRUE(fileHas("sysdump.bin", "Korvane V0.0.1.22"));

    Scenario game;
    EXPECT_TRUE(boxShowed("did not previously terminate correctly"));
    EXPECT_EQ(game.stateName(), "MainMenu");
}

} // namespace
