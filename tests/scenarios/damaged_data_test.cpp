// The game on damaged data: each file in turn missing, empty or cut in half, and damaged settings, profiles and saved
// games. It must say what is wrong or go on, and never crash, hang, or harm the player's own files.
//
// The table below is a sample of the data that the menus and the campaign mission read. DAMAGED_DATA_ALL=1 damages
// every file that a first run of that path loads, which takes a while; DAMAGED_DATA_ALL=2/4 takes the second quarter
// of them. DAMAGED_DATA_FILE=name keeps only the rows of that file. "_VIDTEST.TXT" is left out: without it the video
// test runs again and rightly records its modes.

#include "core/base/format.h"
#include "core/base/strings.h"
#include "core/files/archive.h"
#include "core/files/scramble.h"
#include "frontend/profile_file.h"
#include "frontend/profiles.h"
#include "mission/mission_start.h"
#include "mission/save/saved_game.h"
#include "platform/files.h"
#include "sample/formats/archive.h"
#include "tests/support/folders.h"
#include "tests/support/game_files.h"
#include "tests/support/menus.h"
#include "tests/support/scenario.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kArchiveName = "rizudar.pff";
constexpr std::string_view kMission = "C04M01.bms";
constexpr std::string_view kSettingsFile = "zql.cfg";
constexpr std::string_view kProfileFile = "zqldmplr.sav";
constexpr int kPlayedMilliseconds = 3000;
constexpr auto kHangLimit = std::chrono::seconds(60);

enum class Damage { Missing, Empty, Halved };
constexpr std::array kDamages = {Damage::Missing, Damage::Empty, Damage::Halved};

const char* nameOf(Damage damage)
{
    return damage == Damage::Missing ? "missing" : damage == Damage::Empty ? "empty" : "halved";
}

// Where a damaged file is met: on the way through the menus into the campaign mission, in the proving ground, on the
// controls screen, in restoring the default keys, or in loading a saved game.
enum class Path { MenusAndMission, ProvingGround, ControlsScreen, DefaultKeys, SavedGame };

struct SampleFile {
    std::string_view name;
    Path path = Path::MenusAndMission;
};

// A sample of the data; archive entries and loose files alike. The proving ground's terrain is a depth map, its
// hanging target a skinned model lit through a normal map, and the controls screen points with a model. The default
// keys are read before the archive is open, and put back on the key screen.
constexpr SampleFile kSampleFiles[] = {
    {"zqldemo.mnu"},
    {"C04M01.bms"},
    {"C04M01.wac"},
    {"weapon.def"},
    {"arial12b.fnt"},
    {"island_c.tga"},
    {"mpdmmn.SBF"},
    {"island_d.raw", Path::ProvingGround},
    {"tg_upper.mdt", Path::ProvingGround},
    {"mn_pointer.3di", Path::ControlsScreen},
    {"def_keys.bin", Path::DefaultKeys},
};
constexpr std::string_view kProvingGround = "proving.bms";
constexpr std::string_view kVideoTestRecord = "_VIDTEST.TXT";
constexpr int kFrameTime = 100;
constexpr int kScreenChangeTime = 300;

// The player's own files, as a run leaves them.
using PlayerFiles = std::map<std::string, std::optional<Bytes>>;

bool isPlayerFile(const std::string& name)
{
    return name == kSettingsFile || name == kProfileFile || name.ends_with(".bmx");
}

PlayerFiles playerFiles(const std::string& folder)
{
    PlayerFiles files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (const std::string name = entry.path().filename(); isPlayerFile(name))
            files[name] = platform::readFile(entry.path().string());
    }
    return files;
}

std::string difference(const std::optional<Bytes>& expected, const std::optional<Bytes>& actual)
{
    if (!expected || !actual)
        return expected ? "it is gone" : "it is new";
    const auto [first, _] = std::ranges::mismatch(*expected, *actual);
    return str_Format("%d bytes, then %d, first differs at %d", int(expected->size()), int(actual->size()),
                      int(first - expected->begin()));
}

bool sameNames(const std::optional<Bytes>& expected, const std::optional<Bytes>& actual)
{
    std::array<Profile, kProfileCount> expectedProfiles;
    std::array<Profile, kProfileCount> actualProfiles;
    if (!expected || !actual || !profile_ReadFile(*expected, expectedProfiles) ||
        !profile_ReadFile(*actual, actualProfiles))
        return false;
    return std::ranges::equal(expectedProfiles, actualProfiles,
                              [](const Profile& a, const Profile& b) { return a.name == b.name.view(); });
}

Bytes halved(Bytes bytes)
{
    bytes.resize(bytes.size() / 2);
    return bytes;
}

std::optional<Bytes> damaged(const Bytes& bytes, Damage damage)
{
    switch (damage) {
    case Damage::Missing: return std::nullopt;
    case Damage::Empty: return Bytes();
    case Damage::Halved: return halved(bytes);
    }
    return std::nullopt;
}

// Damages a loose file, or else the archive's entry of that name.
void damageFile(const std::string& folder, std::string_view name, Damage damage)
{
    const std::string loose = str_Format("%s/%s", folder, name);
    if (fs::exists(loose)) {
        if (const std::optional<Bytes> bytes = damaged(platform::readFile(loose).value(), damage))
            writeFile(loose, *bytes);
        else
            fs::remove(loose);
        return;
    }

    const std::string archivePath = str_Format("%s/%s", folder, kArchiveName);
    const Bytes stored = platform::readFile(archivePath).value();
    PffArchive* archive = pff_Open(archivePath);
    ASSERT_NE(archive, nullptr);
    std::vector<sample::ArchiveEntry> entries;
    bool found = false;
    for (const PffEntry& entry : archive->entries) {
        Bytes bytes(stored.begin() + entry.offset, stored.begin() + entry.offset + entry.size);
        if (entry.scrambled)
            data_ApplyKeystream(bytes, kArchiveScrambleSeed);
        if (!str_EqualNoCase(entry.name, name)) {
            entries.push_back({std::string(entry.name), std::move(bytes), entry.scrambled});
        } else if (const std::optional<Bytes> left = damaged(bytes, damage)) {
            entries.push_back({std::string(entry.name), *left, entry.scrambled});
            found = true;
        } else {
            found = true;
        }
    }
    pff_Close(archive);
    ASSERT_TRUE(found) << name;
    writeFile(archivePath, sample::writeArchive(entries));
}

// In the child: plays the path, and answers whether the game went on or at least said why it did not.
[[noreturn]] void playAndExit(Path path)
{
    bool wentOn = false;
    {
        Scenario game;
        game.setFrameTime(kFrameTime);
        if (game.stateName() == "MainMenu") {
            switch (path) {
            case Path::SavedGame:
                for (const std::string_view button : {"bSavedGames", "bSaved0", "bSavedLoad"})
                    clickButton(game, button);
                game.wait(kPlayedMilliseconds);
                wentOn = true;
                break;
            case Path::ControlsScreen:
                for (const std::string_view button : {"bOptions", "bControlsOptions"}) {
                    clickButton(game, button);
                    game.wait(kScreenChangeTime);
                }
                game.moveMouseBy(40, 30);
                game.wait(kPlayedMilliseconds);
                wentOn = true;
                break;
            case Path::DefaultKeys:
                for (const std::string_view button : {"bOptions", "bKeysOptions", "bDefaultKeys", "bCancel"}) {
                    clickButton(game, button);
                    game.wait(kScreenChangeTime);
                }
                if (game.startMission(kMission)) {
                    game.wait(kPlayedMilliseconds);
                    wentOn = true;
                }
                break;
            case Path::MenusAndMission:
            case Path::ProvingGround:
                if (game.startMission(path == Path::ProvingGround ? kProvingGround : kMission)) {
                    game.wait(kPlayedMilliseconds);
                    wentOn = true;
                }
                break;
            }
        }
        // A mission that cannot be played lists its errors on the loading screen and goes back to the menus.
        wentOn |= gameloop_CriticalErrorsShown() && game.stateName() == "MainMenu";
        game.quit();
        wentOn |= !scripted::shownBoxes().empty();
    }
    std::fflush(nullptr);
    std::_Exit(wentOn ? EXIT_SUCCESS : EXIT_FAILURE);
}

struct Outcome {
    std::string failure; // Empty when the game behaved.
    std::string errors;  // What it wrote to standard error.
};

// Runs the game in a child process on the folder, so that a crash or a hang is seen and not suffered.
Outcome playIn(const std::string& folder, Path path)
{
    const std::string errorsFile = folder + ".errors";
    const pid_t child = fork();
    if (child == 0) {
        const int errors = open(errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (chdir(folder.c_str()) != 0 || errors < 0 || dup2(errors, STDERR_FILENO) < 0)
            std::_Exit(EXIT_FAILURE);
        playAndExit(path);
    }

    Outcome outcome;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + kHangLimit;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            outcome.failure = "hung";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    outcome.errors = readTextFile(errorsFile);
    const bool saidSo = outcome.errors.find("\n[") != std::string::npos || outcome.errors.starts_with('[');
    if (!outcome.failure.empty())
        return outcome;
    if (WIFSIGNALED(status))
        outcome.failure = str_Format("died of signal %d", WTERMSIG(status));
    else if (WEXITSTATUS(status) != 0 && !saidSo)
        outcome.failure = str_Format("stopped with %d and said nothing", WEXITSTATUS(status));
    return outcome;
}

class DamagedData : public testing::Test {
protected:
    // A first run that leaves a profile and a saved game, and the files that the second, undamaged, run leaves.
    void SetUp() override
    {
        fs::create_directory("clean");
        ASSERT_EQ(chdir("clean"), 0);
        installSampleData();
        ASSERT_EXIT(
            {
                Scenario game;
                if (game.startMission(kMission)) {
                    game.wait(1000);
                    save_SaveCommand(1, "Dawn");
                }
                game.quit();
                std::_Exit(0);
            },
            testing::ExitedWithCode(0), "");
        ASSERT_EQ(chdir(".."), 0);
        before = playerFiles("clean");
        ASSERT_TRUE(before.contains(std::string(kProfileFile)));
        ASSERT_EQ(before.size(), 3u) << "settings, a profile and a saved game";

        fs::copy("clean", "played", fs::copy_options::recursive);
        const Outcome played = playIn("played", Path::MenusAndMission);
        ASSERT_EQ(played.failure, "") << played.errors;
        afterPlay = playerFiles("played");
    }

    // Plays on a copy of the clean folder with one file damaged.
    void check(std::string_view name, Damage damage, Path path = Path::MenusAndMission)
    {
        const std::string label = str_Format("%s %s", name, nameOf(damage));
        SCOPED_TRACE(label);
        std::printf("%s\n", label.c_str());
        std::fflush(stdout);
        fs::remove_all("case");
        fs::copy("clean", "case", fs::copy_options::recursive);
        damageFile("case", name, damage);
        const PlayerFiles damagedBefore = playerFiles("case");

        const Outcome outcome = playIn("case", path);
        EXPECT_EQ(outcome.failure, "") << outcome.errors;

        // The player's files are as they were, or as an undamaged run leaves them; the damaged one may be rewritten.
        // Without the settings the profiles record another display mode, but they must still hold the same players.
        for (const auto& [file, bytes] : playerFiles("case")) {
            const bool asBefore = damagedBefore.contains(file) && damagedBefore.at(file) == bytes;
            const bool asPlayed = afterPlay.contains(file) && afterPlay.at(file) == bytes;
            const bool sameProfiles = name == kSettingsFile && file == kProfileFile && sameNames(before[file], bytes);
            EXPECT_TRUE(asBefore || asPlayed || sameProfiles || file == name)
                << file << " was changed: " << difference(afterPlay[file], bytes);
        }
        for (const auto& [file, bytes] : before) {
            EXPECT_TRUE(file == name || fs::exists("case/" + file)) << file << " was lost";
        }

        // What is left of a profile file that cannot be read is kept beside the new one.
        if (name == kProfileFile && damage == Damage::Halved) {
            EXPECT_EQ(platform::readFile(str_Format("case/%s.damaged", name)), damagedBefore.at(std::string(name)));
        }
    }

    PlayerFiles before;
    PlayerFiles afterPlay;
};

TEST_F(DamagedData, EachFileMissingEmptyOrHalved)
{
    std::vector<std::pair<std::string, Path>> files;
    for (const auto& [name, path] : kSampleFiles)
        files.emplace_back(name, path);
    if (std::getenv("DAMAGED_DATA_ALL")) {
        std::vector<std::string> names;
        // Loose files lie in folders of their own too.
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(sampleDataFolder())) {
            if (const std::string name = fs::relative(entry.path(), sampleDataFolder()).generic_string();
                entry.is_regular_file() && name != kArchiveName && name != kVideoTestRecord && !isPlayerFile(name))
                names.push_back(name);
        }
        fs::copy("clean", "listed", fs::copy_options::recursive);
        ASSERT_EQ(chdir("listed"), 0);
        ASSERT_EXIT(
            {
                Scenario game({"/FRISK"});
                if (game.startMission(kMission))
                    game.wait(kPlayedMilliseconds);
                game.quit();
                std::_Exit(0);
            },
            testing::ExitedWithCode(0), "");
        ASSERT_EQ(chdir(".."), 0);
        const std::string log = readTextFile("listed/_filelog.txt");
        for (std::size_t start = 0; (start = log.find("PFF LOADED FILE: ", start)) != std::string::npos;) {
            start += std::string_view("PFF LOADED FILE: ").size();
            const std::string name = log.substr(start, log.find('\n', start) - start);
            if (std::ranges::find(names, name) == names.end())
                names.push_back(name);
        }
        files.clear();
        for (const std::string& name : names)
            files.emplace_back(name, Path::MenusAndMission);
    }
    if (const char* only = std::getenv("DAMAGED_DATA_FILE"))
        std::erase_if(files, [only](const auto& file) { return file.first != only; });
    int shard = 1;
    int shards = 1;
    if (const char* all = std::getenv("DAMAGED_DATA_ALL"))
        std::sscanf(all, "%d/%d", &shard, &shards);
    shards = std::max(shards, 1);
    for (std::size_t index = 0; index < files.size(); ++index) {
        if (int(index % std::size_t(shards)) != shard - 1)
            continue;
        for (const Damage damage : kDamages)
            check(files[index].first, damage, files[index].second);
    }
}

TEST_F(DamagedData, DamagedSettingsProfilesAndSavedGames)
{
    for (const Damage damage : kDamages) {
        if (std::getenv("SKIP"))
            continue;
        check(kSettingsFile, damage);
        check(kProfileFile, damage);
        for (const auto& [file, bytes] : before) {
            if (file.ends_with(".bmx"))
                check(file, damage, Path::SavedGame);
        }
    }
}

} // namespace
