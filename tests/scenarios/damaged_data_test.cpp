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
#include "core/input/message_lines.h"
#include "frontend/mnulib/screens.h"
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
#include "tests/support/scripted.h"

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
#include <sys/resource.h>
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

enum class Damage { Missing, Empty, Halved, Flipped };
constexpr std::array kDamages = {Damage::Missing, Damage::Empty, Damage::Halved};

const char* nameOf(Damage damage)
{
    constexpr const char* kNames[] = {"missing", "empty", "halved", "flipped"};
    return kNames[int(damage)];
}

// Where a damaged file is met: on the way through the menus into the campaign mission, in the proving ground, on the
// controls screen, in restoring the default keys, in loading a saved game, or in the menus alone.
// Leaving is the Exit button of the first screen; TwoTries starts the campaign mission twice.
enum class Path { MenusAndMission, ProvingGround, ControlsScreen, DefaultKeys, SavedGame, Menus, Leaving, TwoTries };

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

// 64 bytes a third of the way in, each turned over.
Bytes flipped(Bytes bytes)
{
    constexpr std::size_t kFlippedBytes = 64;
    const std::size_t start = bytes.size() / 3;
    for (std::size_t at = start; at < std::min(bytes.size(), start + kFlippedBytes); ++at)
        bytes[at] ^= std::byte{0xFF};
    return bytes;
}

std::optional<Bytes> damaged(const Bytes& bytes, Damage damage)
{
    switch (damage) {
    case Damage::Missing: return std::nullopt;
    case Damage::Empty: return Bytes();
    case Damage::Halved: return halved(bytes);
    case Damage::Flipped: return flipped(bytes);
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
            case Path::Menus:
            case Path::Leaving:
            case Path::TwoTries:
                game.wait(kPlayedMilliseconds);
                wentOn = true;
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

// What the player was shown in a run, and where the run ended.
struct Told {
    std::string shown;      // Every box and message line, one a line.
    std::string finalState; // Empty when the game ended by itself.
    bool screensDrawn = true;
};

constexpr std::string_view kToldFile = "told.txt";
constexpr std::string_view kScreensLost = "<a screen without anything on it was shown>";

// In the child: plays the path with the error log on, and writes down what the player was shown.
[[noreturn]] void playAndWriteDown(Path path)
{
    Told told;
    {
        Scenario game({"/L"});
        game.setFrameTime(kFrameTime);
        if (game.stateName() == "MainMenu") {
            switch (path) {
            case Path::SavedGame:
                for (const std::string_view button : {"bSavedGames", "bSaved0", "bSavedLoad"})
                    clickButton(game, button);
                game.wait(kPlayedMilliseconds);
                break;
            case Path::Menus:
                // The options screens come late in the menu files.
                clickButton(game, "bOptions");
                game.wait(kScreenChangeTime);
                told.screensDrawn = menu_HasScreen(shownScreen());
                break;
            case Path::Leaving:
                clickButton(game, "bExit");
                game.wait(kScreenChangeTime);
                if (menu_HasScreen("Splash"))
                    clickButton(game, "bExitYes");
                game.wait(kScreenChangeTime);
                break;
            case Path::TwoTries:
                for (int attempt = 0; attempt < 2; ++attempt) {
                    if (game.startMission(kMission))
                        break;
                    game.wait(kScreenChangeTime);
                }
                break;
            default:
                if (game.startMission(path == Path::ProvingGround ? kProvingGround : kMission))
                    game.wait(kPlayedMilliseconds);
                else
                    game.wait(kScreenChangeTime);
                break;
            }
        }
        for (const MessageLine& line : msg_Lists.messageHistory)
            told.shown += std::string(line.text.view()) + "\n";
        told.finalState = game.stateName();
        game.quit();
        for (const scripted::ShownBox& box : scripted::shownBoxes())
            told.shown += box.caption + ": " + box.text + "\n";
    }
    writeFile(std::string(kToldFile),
              str_Format("%s\n%s%s", told.finalState, told.shown, told.screensDrawn ? "" : std::string(kScreensLost)));
    std::fflush(nullptr);
    std::_Exit(EXIT_SUCCESS);
}

// In the child, on a disk that takes no more bytes once the game is up: changes a setting, accepts it, and leaves.
[[noreturn]] void changeSettingsOnAFullDisk()
{
    std::string shown;
    rlimit limits{};
    getrlimit(RLIMIT_FSIZE, &limits);
    {
        Scenario game;
        game.setFrameTime(kFrameTime);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit full = limits;
        full.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &full);
        for (const std::string_view button : {"bOptions", "bSoundOptions", "bMusicLess", "bAccept"}) {
            clickButton(game, button);
            game.wait(kScreenChangeTime);
        }
        game.quit();
        for (const scripted::ShownBox& box : scripted::shownBoxes())
            shown += box.text + "\n";
    }
    // The limit is lifted for this alone.
    setrlimit(RLIMIT_FSIZE, &limits);
    writeFile(std::string(kToldFile), shown);
    std::fflush(nullptr);
    std::_Exit(EXIT_SUCCESS);
}

// Runs the function in a child process in the folder, and waits for it.
void runInChild(const std::string& folder, void (*play)(Path), Path path)
{
    const pid_t child = fork();
    if (child == 0) {
        const int errors = open((folder + ".errors").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (chdir(folder.c_str()) != 0 || errors < 0 || dup2(errors, STDERR_FILENO) < 0)
            std::_Exit(EXIT_FAILURE);
        play(path);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == EXIT_SUCCESS) << readTextFile(folder + ".errors");
}

bool runStateIsClean(const std::string& folder)
{
    const std::optional<std::string> runState = platform::readTextFile(folder + "/zqldrs.flg");
    return !runState || runState->find("RUNSTATE=0") != std::string::npos;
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
        check(kSettingsFile, damage);
        check(kProfileFile, damage);
        for (const auto& [file, bytes] : before) {
            if (file.ends_with(".bmx"))
                check(file, damage, Path::SavedGame);
        }
    }
}

} // namespace

// Each damaged file is named where the player is waiting, in a box in the menus or a message line in play, and in the
// log. A damaged menu, mission or saved game leaves the player in the menus, or the game ends with the message when no
// menu can be drawn; settings and profiles are kept as ".damaged" copies; every end is a clean one.
TEST_F(DamagedData, EachDamageIsNamedWhereThePlayerWaits)
{
    enum class After { Ends, InMenus, Plays };
    const std::string savedGame =
        std::ranges::find_if(before, [](const auto& file) { return file.first.ends_with(".bmx"); })->first;
    const struct {
        std::string_view file;
        Damage damage;
        Path path;
        After after;
        std::string_view named = {}; // When another name than the file's is told.
    } cases[] = {
        {"zqldemo.mnu", Damage::Missing, Path::Menus, After::Ends},
        {"zqldemo.mnu", Damage::Empty, Path::Menus, After::Ends},
        {"zqldemo.mnu", Damage::Halved, Path::Menus, After::InMenus},
        {"zqldemo.mnu", Damage::Flipped, Path::Menus, After::InMenus},
        {"zqldemo.mnu", Damage::Halved, Path::Leaving, After::Ends},
        {kMission, Damage::Missing, Path::MenusAndMission, After::InMenus},
        {kMission, Damage::Empty, Path::MenusAndMission, After::InMenus},
        {kMission, Damage::Halved, Path::MenusAndMission, After::InMenus},
        {kMission, Damage::Halved, Path::TwoTries, After::InMenus},
        {savedGame, Damage::Empty, Path::SavedGame, After::InMenus},
        {savedGame, Damage::Halved, Path::SavedGame, After::InMenus},
        {"C04M01.wac", Damage::Empty, Path::MenusAndMission, After::Plays},
        {"charattr.def", Damage::Empty, Path::Menus, After::InMenus},
        {"charattr.def", Damage::Halved, Path::Menus, After::InMenus},
        {"charattr.def", Damage::Flipped, Path::Menus, After::InMenus},
        // The picture that a missing DDS file stood in for is looked for next, and named.
        {"gh_roof.dds", Damage::Missing, Path::ProvingGround, After::Plays, "gh_roof.tga"},
        {"gh_roof.dds", Damage::Empty, Path::ProvingGround, After::Plays},
        {"gh_roof.dds", Damage::Halved, Path::ProvingGround, After::Plays},
        {"carbine1_c.tga", Damage::Missing, Path::MenusAndMission, After::Plays},
        // Without the colours of the land the mission gives up on its list of critical errors.
        {"island_c.tga", Damage::Missing, Path::MenusAndMission, After::InMenus},
        {"Serpen24.fnt", Damage::Missing, Path::MenusAndMission, After::Plays},
        {kSettingsFile, Damage::Halved, Path::Menus, After::InMenus},
        {kSettingsFile, Damage::Flipped, Path::Menus, After::InMenus},
        {kProfileFile, Damage::Halved, Path::Menus, After::InMenus},
        {kProfileFile, Damage::Flipped, Path::Menus, After::InMenus},
    };
    for (const auto& [file, damage, path, after, otherName] : cases) {
        const std::string label = str_Format("%s %s", file, nameOf(damage));
        SCOPED_TRACE(label);
        std::printf("%s\n", label.c_str());
        std::fflush(stdout);
        fs::remove_all("case");
        fs::copy("clean", "case", fs::copy_options::recursive);
        damageFile("case", file, damage);
        runInChild("case", playAndWriteDown, path);

        const std::string told = readTextFile(str_Format("case/%s", kToldFile));
        const std::string finalState = told.substr(0, told.find('\n'));
        const std::string named(otherName.empty() ? file : otherName);
        EXPECT_NE(told.find(named), std::string::npos) << "not told:\n" << told;
        if (path == Path::TwoTries) {
            EXPECT_NE(told.find(named), told.rfind(named)) << "told at the first try only:\n" << told;
        }
        EXPECT_NE(readTextFile("case/_errlog.txt").find(named), std::string::npos) << "not logged";
        EXPECT_EQ(finalState, after == After::Ends ? "" : after == After::InMenus ? "MainMenu" : "Game Loop") << told;
        EXPECT_EQ(told.find(kScreensLost), std::string::npos) << told;
        EXPECT_TRUE(runStateIsClean("case"));
        if (file == kSettingsFile || file == kProfileFile) {
            EXPECT_EQ(platform::readFile(str_Format("case/%s.damaged", file)),
                      damaged(before.at(std::string(file)).value(), damage));
        }
    }
}

// A disk that fills while the game runs: a change of settings is refused and told, the old files stay as they were, and
// the game still ends cleanly.
TEST_F(DamagedData, AFullDiskIsToldAndKeepsTheOldFiles)
{
    fs::remove_all("case");
    fs::copy("played", "case", fs::copy_options::recursive);
    const PlayerFiles stored = playerFiles("case");
    runInChild(
        "case", [](Path) { changeSettingsOnAFullDisk(); }, Path::Menus);

    const std::string told = readTextFile(str_Format("case/%s", kToldFile));
    for (const std::string_view file : {kSettingsFile, kProfileFile}) {
        EXPECT_NE(told.find(str_Format("%s: it cannot be written", file)), std::string::npos) << told;
        EXPECT_EQ(playerFiles("case").at(std::string(file)), stored.at(std::string(file))) << file;
    }
    EXPECT_TRUE(runStateIsClean("case"));
}
