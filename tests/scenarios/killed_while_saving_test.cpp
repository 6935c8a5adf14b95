// A game killed while it saves keeps the older settings, profiles and saved games whole, and the file that it left
// half written does no harm at the next start, which clears it away.

#include "core/base/format.h"
#include "core/settings/config.h"
#include "frontend/profiles.h"
#include "mission/save/saved_game.h"
#include "platform/files.h"
#include "tests/support/game_files.h"
#include "tests/support/menus.h"
#include "tests/support/scenario.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 3> kSavedFiles = {"zql.cfg", "zqldmplr.sav", "kill.bmx"};
constexpr int kKills = 12;

// Two versions of each file, which differ in size as well.
void saveVersion(int version)
{
    config_Values.timeLimit = version == 0 ? 12 : 1234;
    profile_Current().name = version == 0 ? "Ash" : "Rowan Birchwood";
    config_Save();
    profile_Write();
    save_WriteGame("kill.bmx", version == 0 ? "Dawn" : "A long evening");
}

// In the child: keeps the versions, says it is ready, and saves until it is killed.
[[noreturn]] void saveForever()
{
    Scenario game;
    if (!game.startMission("C04M01.bms"))
        std::_Exit(EXIT_FAILURE);
    for (int version = 0; version < 2; ++version) {
        saveVersion(version);
        for (const std::string_view name : kSavedFiles)
            fs::copy_file(name, str_Format("%s.%d", name, version), fs::copy_options::overwrite_existing);
    }
    writeFile("ready", "");
    for (int round = 0;; ++round)
        saveVersion(round % 2);
}

// The temporary files beside the saved ones.
std::vector<std::string> leftovers()
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
        const std::string name = entry.path().filename();
        if (std::ranges::any_of(kSavedFiles, [&](std::string_view saved) { return name.starts_with(saved); }) &&
            name.find(".tmp") != std::string::npos)
            names.push_back(name);
    }
    return names;
}

bool isOneVersion(std::string_view name)
{
    const std::optional<Bytes> bytes = platform::readFile(name);
    return bytes && (bytes == platform::readFile(str_Format("%s.0", name)) ||
                     bytes == platform::readFile(str_Format("%s.1", name)));
}

TEST(KilledWhileSaving, TheOlderFilesStayWhole)
{
    installSampleData();
    std::mt19937 random(7);
    for (int round = 0; round < kKills; ++round) {
        fs::remove("ready");
        const pid_t child = fork();
        if (child == 0)
            saveForever();
        int status = 0;
        while (!fs::exists("ready")) {
            ASSERT_EQ(waitpid(child, &status, WNOHANG), 0) << "the saving game ended";
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 40'000));
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        for (const std::string_view name : kSavedFiles)
            EXPECT_TRUE(isOneVersion(name)) << name << " after kill " << round;
    }

    // Whatever temporary files were left, the next start reads the older files, goes on, and removes them; a killed
    // game that never got as far as renaming leaves one of each at least.
    const pid_t killed = fork();
    if (killed == 0)
        std::_Exit(0);
    waitpid(killed, nullptr, 0);
    for (const std::string_view name : kSavedFiles)
        writeFile(str_Format("%s.tmp%d", name, killed), "half");
    Scenario game;
    EXPECT_EQ(game.stateName(), "MainMenu");
    EXPECT_TRUE(config_Values.timeLimit == 12 || config_Values.timeLimit == 1234);
    clickButton(game, "bSavedGames");
    EXPECT_EQ(game.quit(), 0);
    EXPECT_TRUE(isOneVersion("zql.cfg"));
    EXPECT_TRUE(isOneVersion("zqldmplr.sav"));
    EXPECT_TRUE(isOneVersion("kill.bmx"));
    EXPECT_EQ(leftovers(), std::vector<std::string>());
}

} // namespace
