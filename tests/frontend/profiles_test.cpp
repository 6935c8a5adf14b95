/*
 * Checks how player profiles are read from and written to a file of five fixed-size records, and
 * how they exchange values with finished games and the configuration. The file tests build the
 * bytes by hand, write them to kFile, load them and look at the current profile. The game tests
 * fill shared globals, such as net_Session and client_Results, before they call
 * profile_SavePlayers or profile_BuildPlayerInfo, which take no arguments.
 */
#include "core/base/byte_reader.h"
#include "core/base/error_log.h"
#include "core/settings/config.h"
#include "frontend/player_info.h"
#include "frontend/profile_file.h"
#include "net/mission_tally.h"
#include "net/round_results.h"
#include "tests/support/bytes.h"
#include "tests/support/game_files.h"
#include "world/camera.h"
#include "world/game_settings.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

constexpr std::string_view kFile = "zqldmplr.sav";

// Five records of zeros, with the given bytes at offsets of the first.
Bytes fileWith(std::initializer_list<std::pair<int, Bytes>> fields)
{
    // The file is 8 header bytes and five records of 15828, 79148 in all. The text is 12 bytes
    // long, so its last 0064 is already the start of the first record, hence the 4 taken off the
    // zeros.
    Bytes file = bytesOf("FPBC00640064") + Bytes(5 * 15828 - 4);
    // Offsets count from the first record, so -4 reaches back to the 0064 in the header. The bytes
    // replace what is there and the size stays the same.
    for (const auto& [offset, bytes] : fields)
        std::ranges::copy(bytes, file.begin() + 8 + offset);
    return file;
}

TEST(Profiles, FieldsLieWhereTheFileHasThemAndUnknownBytesSurvive)
{
    // Numbers are little-endian: E8030000 is 1000 and 0500 is 5. No field is expected to show ABCD
    // at 24 or EE at 15827, the record's last byte; the comparison of the written file covers
    // them.
    const Bytes file = fileWith({{4, bytesOf("Osprey")},
                                 {20, hex("01000000 ABCD")},
                                 {181, hex("07")},
                                 {212 + 24, hex("02 03 04 01 E8030000 0500")},
                                 {3684, hex("0A000000")},
                                 {3780, hex("FFFFFFFF")},
                                 {3924, hex("01000000 01") + bytesOf("WPN_M21")},
                                 {5024, hex("01000000 0201 0000 09000000 00080000 01000000 5700")},
                                 {15827, hex("EE")}});
    writeFile(kFile, file);
    profile_LoadPlayers();
    const Profile& profile = profile_Current();
    EXPECT_EQ(profile.name, "Osprey");
    EXPECT_EQ(profile.highestMissionWon[1], 7);
    EXPECT_EQ(profile.missionStats[1].bestScore, 1000);
    EXPECT_EQ(profile.missionStats[1].ordinaryKills, 5);
    EXPECT_EQ(profile.face, 10);
    EXPECT_EQ(profile.game.difficulty, -1);
    EXPECT_EQ(profile.controls.rotorDamage, 1);
    EXPECT_EQ(profile.weapons[0].name, "WPN_M21");
    EXPECT_EQ(profile.bindings.used().back().key, 'W');

    ASSERT_TRUE(profile_Write());
    const std::string written = readTextFile(kFile);
    // The written file is 8 bytes longer than the 79148 that were read, so the comparison keeps to
    // the header and the first record, the one that was given values.
    EXPECT_EQ(written.size(), 79156u);
    EXPECT_TRUE(std::ranges::equal(bytes_OfText(written).first(8 + 15828), std::span(file).first(8 + 15828)));
}

TEST(Profiles, UnusableValuesArePutRight)
{
    // The name is cut to 15 characters. Face 12 falls back to 5, while the test above keeps 10.
    // The four bytes at 5024 read 2147483647, far more than the 174 bindings that remain.
    writeFile(kFile, fileWith({{4, bytesOf("A name without its end")},
                               {48, hex("21000000")},
                               {3684, hex("0C000000")},
                               {5024, hex("FFFFFF7F 0100 0000 00020000")}}));
    // There are five profiles, so 7 names none; the expected name shows that the first one is
    // current instead.
    config_Values.playerIndex = 7;
    profile_LoadPlayers();
    const Profile& profile = profile_Current();
    EXPECT_EQ(profile.name, "A name without ");
    EXPECT_EQ(profile.characterClass, 5);
    EXPECT_EQ(profile.currentCampaign, 0);
    EXPECT_EQ(profile.face, 5);
    EXPECT_EQ(profile.bindings.count, 174) << "all but the one for row 512";
}

TEST(Profiles, AnotherVersionOrAShortFileGivesNewOnes)
{
    Bytes cutShort = fileWith({});
    cutShort.pop_back();
    // One file has another version in the header, one has it in the first record, and one lacks
    // its last byte.
    for (const Bytes& file : {fileWith({{-4, bytesOf("0063")}}), fileWith({{0, bytesOf("0063")}}), cutShort}) {
        writeFile(kFile, file);
        config_Values.playerIndex = 3;
        profile_LoadPlayers();
        EXPECT_EQ(profile_Current().name, "??CS_DEFAULTNAM");
        // This is the last of the five, so the defaults must reach beyond the current profile.
        EXPECT_TRUE(profile_Players[4].weapons[6].enabled);
        EXPECT_FALSE(profile_Players[4].weapons[7].enabled);
    }
}

TEST(Profiles, TheNewestDamagedFileIsKeptBeforeNewOnesReplaceIt)
{
    const std::string copy = "zqldmplr.sav.damaged";
    const std::string logged =
        "zqldmplr.sav: it cannot be read, and five new profiles take its place; it is kept as zqldmplr.sav.damaged";
    const Bytes older = fileWith({{-4, bytesOf("0063")}});
    Bytes halved = fileWith({{4, bytesOf("Osprey")}});
    halved.resize(halved.size() / 2);
    errlog_Init(true);

    writeFile(kFile, older);
    profile_LoadPlayers();
    EXPECT_EQ(profile_Current().name, "??CS_DEFAULTNAM");
    // The load copies the file and leaves the original in place, so the two can be compared.
    EXPECT_EQ(readTextFile(copy), readTextFile(kFile));
    ASSERT_TRUE(profile_Write());
    profile_LoadPlayers();
    // The older file has 79148 bytes and the one just written 79156, so the size tells which of
    // them the copy holds.
    EXPECT_EQ(bytes_OfText(readTextFile(copy)).size(), older.size()) << "a whole file leaves the copy alone";

    // A later damaged file replaces the older copy, and loading it a second time leaves the same
    // bytes there.
    writeFile(kFile, halved);
    profile_LoadPlayers();
    profile_LoadPlayers();
    EXPECT_EQ(readTextFile(copy), readTextFile(kFile));
    writeFile(kFile, "");
    profile_LoadPlayers();
    EXPECT_EQ(readTextFile(copy).size(), halved.size()) << "an empty file has nothing to keep";

    errlog_Init(false);
    const std::string log = readTextFile("_errlog.txt");
    int lines = 0;
    // Three loads met a damaged file with something in it, the older one once and the halved one
    // twice, yet two lines are expected. Stepping on by the length of the text keeps a match from
    // being found again.
    for (std::size_t at = 0; (at = log.find(logged + " - ", at)) != std::string::npos; at += logged.size())
        ++lines;
    EXPECT_EQ(lines, 2) << log;
}

TEST(Profiles, AMissionKeepsItsBestGameAndCountsEveryOne)
{
    profile_LoadPlayers();
    profile_Campaign = {2, 3};
    net_Session.multiplayer = false;
    const auto play = [](int winner, int points, int kills) {
        client_Results = {.winningTeam = winner, .rowCount = 1, .rows = {{{.kills = kills}}}};
        client_Results.ownRow = 0;
        // The 10 extra points and the penalty of -10 cancel, so the score of the game is points.
        server_Tally = {.ordinary = {.killed = kills, .points = points + 10}, .friendlyPenalty = -10};
        profile_Options.campaignFlags = std::uint32_t(points);
        profile_SavePlayers();
    };
    // Won with 100, won with 80, then lost with 50. The best score and its 4 kills come from the
    // first game, the flags 80 from the last one won, and the lifetime kills are 4 + 9 + 1 = 14.
    play(1, 100, 4);
    play(1, 80, 9);
    play(2, 50, 1);

    // Emptied, so that the values checked below must come from the file.
    profile_Players = {};
    profile_LoadPlayers();
    const Profile& profile = profile_Current();
    const MissionStats& stats = profile.missionStats[0];
    EXPECT_EQ(std::tuple(stats.timesPlayed, stats.timesNotWon, stats.bestScore, stats.ordinaryKills),
              std::tuple(3, 1, 100, 4));
    EXPECT_EQ(profile.highestMissionWon[1], 3);
    EXPECT_EQ(profile.campaignFlags[1], 80u);
    EXPECT_EQ(profile.lifetime.singlePlayerKills, 14);
}

TEST(Profiles, OnlyTeamGamesWonByTheOwnTeamCountAsTeamWins)
{
    profile_LoadPlayers();
    profile_Campaign = {1, 1};
    // The own team is 2 throughout. Deathmatch, Flagball and SearchAndDestroy add no team win even
    // when 2 is the winner.
    const struct {
        GameType type;
        int winner;
        bool counts;
    } games[] = {
        {GameType::TeamDeathmatch, 2, true},  {GameType::TeamKingOfTheHill, 2, true},
        {GameType::CaptureTheFlag, 2, true},  {GameType::TeamDeathmatch, 1, false},
        {GameType::CaptureTheFlag, 0, false}, {GameType::Deathmatch, 2, false},
        {GameType::Flagball, 2, false},       {GameType::SearchAndDestroy, 2, false},
    };
    int teamWins = 0;
    for (const auto& [type, winner, counts] : games) {
        net_Session = {.multiplayer = true, .gameType = type};
        client_Results = {.ownTeam = 2, .winningTeam = winner, .ownRow = 0, .rowCount = 1};
        client_Results.rows[0] = {.kills = 3, .deaths = 2};
        profile_SavePlayers();
        teamWins += counts;
        EXPECT_EQ(profile_Current().lifetime.teamGamesWon, teamWins) << int(type) << " won by " << winner;
    }
    profile_Players = {};
    profile_LoadPlayers();
    const Profile& profile = profile_Current();
    // Eight games of 3 kills and 2 deaths give 24 and 16, whether or not they counted as team
    // wins.
    EXPECT_EQ(std::tuple(profile.lifetime.multiplayerKills, profile.lifetime.multiplayerDeaths), std::tuple(24, 16));
    EXPECT_EQ(std::tuple(profile.lifetime.singlePlayerKills, profile.lifetime.missionsPlayed), std::tuple(0, 0));
    EXPECT_EQ(profile.missionStats[0].timesPlayed, 0) << "a network game is no campaign mission";
}

TEST(Profiles, AWeaponListEndsAtItsFirstEmptyName)
{
    const std::string longName(40, 'W');
    WeaponList list;
    // Enabled beforehand, to show that entries behind the new names are switched off.
    list[5] = {true, "WPN_OLD"};
    const std::string_view names[] = {"WPN_M21", longName, "", "WPN_KNIFE"};
    profile_SetWeaponList(list, names);
    EXPECT_EQ(list[0].name, "WPN_M21");
    EXPECT_EQ(list[1].name, std::string(31, 'W'));
    EXPECT_TRUE(list[0].enabled && list[1].enabled);
    EXPECT_TRUE(std::ranges::none_of(std::span(list).subspan(2), &WeaponListEntry::enabled));
}

TEST(Profiles, AGameTakesItsRulesFromTheProfileOrTheConfiguration)
{
    profile_LoadPlayers();
    profile_Current().game.noScopeDrift = 1;
    profile_Current().face = 10;
    config_Values.maxKills = 500;
    config_Values.maxPlayers = 8;
    config_Values.dedicated = 1;
    // The line break in the title is spelled out with backslashes, and the title shown ends before
    // it.
    writePackedText("raid.bin", "[Info]\nTITLE = The Raid\\r\\nPart one\n");

    game_Settings.missionFile = "raid.bms";
    net_Session = {.gameType = GameType::Cooperative};
    profile_BuildPlayerInfo();
    EXPECT_TRUE(game_Settings.noScopeDrift);
    EXPECT_EQ(game_Settings.attributes.bits, 516u);
    EXPECT_EQ(game_Settings.maxPlayers, 4);
    EXPECT_EQ(game_Settings.displayTitle, "The Raid");
    EXPECT_TRUE(profile_Options.female && profile_Options.appearance == 1);

    game_Settings.missionFile = "untitled.bms";
    net_Session = {.multiplayer = true};
    profile_BuildPlayerInfo();
    // The profile still has noScopeDrift at 1, but a network game does not take it from there.
    EXPECT_FALSE(game_Settings.noScopeDrift);
    // One more than the 8 configured, with dedicated set; the cooperative game above got 4 from
    // the same configuration.
    EXPECT_EQ(game_Settings.maxPlayers, 9);
    EXPECT_EQ(game_Settings.scoreLimit, 65000);
    EXPECT_EQ(game_Settings.displayTitle, "untitled.bms");
}

TEST(Profiles, TheViewAndTargetingModesPickTheGameViewAndLock)
{
    profile_LoadPlayers();
    config_Values.showGun = 0x4;
    net_Session = {};
    // The lock follows targetingMode and not the view: 0 gives 6 in view modes 0 and 2.
    const struct {
        int viewMode;
        int targetingMode;
        std::uint32_t viewFlags;
        CameraMode camera;
        int lock;
    } cases[] = {
        {0, 0, 0x2, CameraMode::FirstPerson, 6},
        {1, 1, 0x3, CameraMode::FirstPerson, 4},
        {2, 0, 0x4, CameraMode::Chase, 6},
    };
    for (const auto& [view, targeting, flags, camera, lock] : cases) {
        profile_Current().controls.viewMode = view;
        profile_Current().controls.targetingMode = targeting;
        profile_BuildPlayerInfo();
        EXPECT_EQ(profile_Options.viewFlags.bits, flags) << view;
        EXPECT_EQ(cam_Options.startMode, camera) << view;
        EXPECT_EQ(profile_Options.targetingMode, lock) << view;
    }
}

} // namespace
