/*
 * Tests the settings file by writing zql.cfg, loading it and looking at the two global results,
 * config_Values and config_Applied. They cover the limits put on values, the round trip through a
 * save, the copy kept of a file that is rejected, and passwords stored apart from the settings.
 * The globals and the files outlive a single load, so the order of loads and saves inside a test
 * matters.
 */
#include "core/settings/config.h"

#include "platform/files.h"
#include "tests/support/game_files.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// The version line comes first so that a version in lines can override it, as the case with
// version = 3 does.
void load(const std::string& lines)
{
    writeFile("zql.cfg", "version = 4\n" + lines + "\n");
    config_Load();
}

TEST(Config, ValuesAreHeldToTheirRanges)
{
    const Config& config = config_Values;
    // The value is a reference into the global settings, bound before the loop, so each check sees
    // what the latest load left there. A game_res whose mode is not flagged falls back: 6 with
    // only 800x600 flagged becomes 5, and 4 when the flag is 2, which does not count as set.
    const struct {
        const char* lines;
        const int& value;
        int expected;
    } cases[] = {
        {"MAXPLAYERS = 8", config.maxPlayers, 8},
        {"maxplayers = 40", config.maxPlayers, 16},
        {"maxplayers = 8\nversion = 3", config.maxPlayers, 16},
        {"startdelay = -2", config.startDelay, 0},
        {"startdelay = 9", config.startDelay, 3},
        {"water_quality = 0", config.video.waterQuality, 1},
        {"bit_depth = 24", config.video.bitDepth, 24},
        {"mp_service = 3", config.mpService, 1},
        {"player_index = 5", config.playerIndex, 0},
        {"hud_color_index = -1", config.hudColorIndex, 2},
        {"hw3d_deviceno = 3", config_Applied.deviceNumber, 0},
        {"game_res = 6\nhw3d_res1024x768 = 1", config.gameRes, 6},
        {"game_res = 6\nhw3d_res800x600 = 1", config.gameRes, 5},
        {"game_res = 6\nhw3d_res800x600 = 2", config.gameRes, 4},
        {"game_res = 4000\nhw3d_res800x600 = 1", config.gameRes, 5},
    };
    for (const auto& [lines, value, expected] : cases) {
        load(lines);
        EXPECT_EQ(value, expected) << lines;
    }
    load("gamma = 3.0\ngame_name = \"\"");
    EXPECT_EQ(config_Applied.gamma, 2.0f);
    EXPECT_EQ(config.gameName, "Untitled");
}

TEST(Config, WhatIsSavedIsLoadedAgain)
{
    load("");
    config_Values.mpDroppedWeaponDisappear = 1;
    config_Values.passedModes = config_ModeBit(kMode1280x1024);
    // Quotes, the semicolon and the line break are dropped on saving. Otherwise the rest of the
    // name would be read back as a ping setting of its own, and ping would not stay at 1.
    config_Values.gameName = "Night \"raid\";\nping = 7";
    // Gamma is changed in the applied settings, and the save has to take it from there.
    config_Applied.gamma = 1.4f;
    config_Save();

    config_Load();
    EXPECT_EQ(config_Values.mpDroppedWeaponDisappear, 1);
    EXPECT_EQ(config_Values.passedModes, 8u);
    EXPECT_EQ(config_Values.gameName, "Night raidping = 7");
    EXPECT_EQ(config_Values.ping, 1);
    EXPECT_FLOAT_EQ(config_Values.gamma, 1.4f);
}

TEST(Config, AFileThatCountsForNothingIsKeptBeforeTheDefaultsReplaceIt)
{
    const std::string older = "version = 3\nmaxplayers = 8\n";
    writeFile("zql.cfg", older);
    config_Load();
    EXPECT_EQ(config_Values.maxPlayers, 16);
    EXPECT_EQ(readTextFile("zql.cfg.damaged"), older);
    config_Save();
    // Loading a good file must leave the earlier copy alone; the next rejected file then replaces
    // it.
    load("maxplayers = 8");
    EXPECT_EQ(config_Values.maxPlayers, 8);
    EXPECT_EQ(readTextFile("zql.cfg.damaged"), older);

    writeFile("zql.cfg", "// DISPLAY\nwindowed  ");
    config_Load();
    EXPECT_EQ(readTextFile("zql.cfg.damaged"), "// DISPLAY\nwindowed  ");
}

// Files that older builds or the player wrote are no damage: keys in another order, keys this build does not know,
// letters beyond ASCII in a text. Bytes that are no text, a line that is no setting, a number setting without a number
// and a file that ends inside a line are.
TEST(Config, OnlyADamagedFileIsKeptAsDamaged)
{
    // The literal with \x9E is split in two because the a of "age" is a hex digit and would be
    // read as part of the escape.
    const struct {
        std::string_view text;
        bool damaged;
    } cases[] = {
        {"// DISPLAY\nversion          = 4\nfoliage          = 1\n", false},
        {"// SYSTEM\r\nplayer_index = 1\r\n// DISPLAY\r\nversion = 4\r\ngamma = 1.5\r\n\r\n", false},
        {"version = 4\nfov_scale = 3\nold_setting = \"on\"\n", false},
        {"version = 4\ngame_name = \"Z\xFCrich\" ; where\n/ note\n", false},
        {"version = 4\nfoliage = \x8E\x91\n", true},
        {"version = 4\nfoliage\n", true},
        {"version = 4\nfol\x9E"
         "age = 1\n",
         true},
        {"version = 4\nmaxplayers = many\n", true},
        {"version = 4\nmaxplayers = 1", true},
    };
    for (const auto& [text, damaged] : cases) {
        // Only the existence of the copy is checked, so one left by the previous case has to be
        // removed.
        std::filesystem::remove("zql.cfg.damaged");
        writeFile("zql.cfg", std::string(text));
        config_Load();
        EXPECT_EQ(std::filesystem::exists("zql.cfg.damaged"), damaged) << text;
    }
    EXPECT_EQ(config_Values.version, 4);
}

TEST(Config, PasswordsMoveOutOfTheFileAndOutliveIt)
{
    load("game_password = \"swordfish\"");
    config_Save();
    EXPECT_EQ(readTextFile("zql.cfg").find("swordfish"), std::string::npos);
    using std::filesystem::perms;
    EXPECT_EQ(std::filesystem::status("user/korvane/game_password").permissions(),
              perms::owner_read | perms::owner_write);

    // The old version makes the load discard the file's settings, yet the password has to survive
    // the save that follows.
    load("version = 3");
    config_Save();
    config_Load();
    EXPECT_EQ(config_Values.gamePassword, "swordfish");

    // Clearing has to reach the stored password as well, or the next load would bring it back.
    config_Values.gamePassword.clear();
    config_Save();
    config_Load();
    EXPECT_EQ(config_Values.gamePassword, "");
}

} // namespace
