/*
 * Keeps the player profiles in one array and carries them to and from a single file. Loading fills
 * the array, or builds a fresh set when the file cannot be read, and then brings the configured
 * player index into range. After a mission or round, profile_SavePlayers adds the shared results,
 * the tally and profile_Campaign to the current profile and writes the whole array back. Those
 * globals must therefore still describe the game just played when it is called.
 */
#include "frontend/profiles.h"

#include "core/base/format.h"
#include "core/files/file.h"
#include "core/input/joystick.h"
#include "core/settings/config.h"
#include "frontend/front_end.h"
#include "frontend/key_remap.h"
#include "frontend/player_info.h"
#include "frontend/profile_file.h"
#include "net/mission_tally.h"
#include "net/round_results.h"
#include "platform/files.h"
#include "world/session.h"

#include <algorithm>

std::array<Profile, kProfileCount> profile_Players;
CampaignMission profile_Campaign;

namespace {

constexpr std::string_view kProfileFile = "zqldmplr.sav";
constexpr int kPlayersTeam = 1;

std::string menuText(std::string_view section, std::string_view key)
{
    return frontend_TextOrMissing(frontend_State.texts, section, key);
}

void makeAllNew()
{
    // The name is set after profile_New, which clears the whole profile, name included.
    for (Profile& profile : profile_Players) {
        profile_New(profile);
        profile.name = menuText("Menu", "CS_NONAME");
    }
    profile_Players[0].name = menuText("Menu", "CS_DEFAULTNAME");
    config_Values.playerIndex = 0;
}

// Null when the mission has no record and none is free.
MissionStats* statsFor(Profile& profile, CampaignMission played)
{
    // One search serves two purposes: it finds the record of a given mission, or a free record
    // when asked for campaign 0 and mission 0. The pointer leads into the profile's own array, so
    // changes through it change the profile.
    const auto find = [&profile](int campaign, int mission) {
        const auto found = std::ranges::find_if(profile.missionStats, [&](const MissionStats& s) {
            return s.campaign == campaign && s.mission == mission;
        });
        return found != profile.missionStats.end() ? &*found : nullptr;
    };
    if (MissionStats* existing = find(played.campaign, played.mission))
        return existing;
    MissionStats* added = find(0, 0);
    // The assignment resets the remaining fields too, so the counts and best score of a new record
    // start at 0.
    if (added)
        *added = {.campaign = std::uint8_t(played.campaign), .mission = std::uint8_t(played.mission)};
    return added;
}

void countOnce(std::uint8_t& times)
{
    // Stops at 255, where one more would wrap the byte round to 0.
    if (times < UINT8_MAX)
        ++times;
}

void keepIfBest(MissionStats& stats, const MissionTally& tally)
{
    // A tie keeps the earlier game. A new record starts at 0, so a game that scores 0 is counted
    // as played but leaves the kill counts alone.
    if (tally.score() <= stats.bestScore)
        return;
    stats.bestScore = tally.score();
    stats.ordinaryKills = std::uint16_t(tally.ordinary.killed);
    stats.heavyKills = std::uint16_t(tally.heavy.killed);
    stats.specialKills = std::uint16_t(tally.special.killed);
    stats.ordinaryPresent = std::uint16_t(tally.ordinary.present);
    stats.heavyPresent = std::uint16_t(tally.heavy.present);
    stats.specialPresent = std::uint16_t(tally.special.present);
    stats.bonuses = std::uint8_t(tally.objectivesDone);
    stats.winConditions = std::uint8_t(tally.objectives);
    stats.friendlyKills = std::uint16_t(tally.friendlyKills);
}

void addCampaignResult(Profile& profile, CampaignMission played, bool won)
{
    // Campaign 0 is no campaign, as after a saved game is loaded, and leaves no record. The check
    // also keeps the index below within 0 to 31.
    if (played.campaign < 1 || played.campaign > kMaxCampaigns)
        return;
    if (const auto index = std::size_t(played.campaign - 1); won) {
        // campaignFlags is one entry shorter than highestMissionWon: campaign 32 gives index 31,
        // which fits only the latter.
        if (index < profile.campaignFlags.size())
            profile.campaignFlags[index] = profile_Options.campaignFlags;
        // Winning an earlier mission again must not lower the progress: with 5 stored, a win of
        // mission 3 leaves 5.
        profile.highestMissionWon[index] = std::max(profile.highestMissionWon[index], std::int8_t(played.mission));
    }
    // With all records taken by other missions this is null, and only the progress above is kept.
    if (MissionStats* stats = statsFor(profile, played)) {
        countOnce(stats->timesPlayed);
        if (!won)
            countOnce(stats->timesNotWon);
        keepIfBest(*stats, server_Tally);
    }
}

bool countsTeamWins(GameType type)
{
    return type == GameType::TeamDeathmatch || type == GameType::TeamKingOfTheHill || type == GameType::CaptureTheFlag;
}

} // namespace

Profile& profile_Current()
{
    // The index is corrected in the configuration itself, so later readers of it see the valid
    // value too. Both -1 and kProfileCount become 0.
    if (config_Values.playerIndex < 0 || config_Values.playerIndex >= kProfileCount)
        config_Values.playerIndex = 0;
    return profile_Players[std::size_t(config_Values.playerIndex)];
}

void profile_LoadPlayers()
{
    platform::removeLeftoverSaves("", kProfileFile);
    bool sound = true;
    if (!profile_ReadFile(file_LoadLoose(kProfileFile).bytes(), profile_Players, &sound)) {
        file_KeepDamaged(kProfileFile, "it cannot be read, and five new profiles take its place");
        makeAllNew();
    } else if (!sound) {
        file_KeepDamaged(kProfileFile, "some of its values are damaged and have been put right");
    }
    // Called for its side effect: it puts a player index that is out of range back to 0.
    profile_Current();
}

bool profile_Write()
{
    if (file_Save(kProfileFile, profile_WriteFile(profile_Players)))
        return true;
    file_ReportUnsaved(kProfileFile);
    return false;
}

void profile_SavePlayers()
{
    Profile& profile = profile_Current();
    LifetimeStats& lifetime = profile.lifetime;
    const RoundResults& results = client_Results;
    // Without a valid row of the player's own, an empty one stands in, so that the table is not
    // read outside its filled rows.
    const ResultRow own = results.ownRow >= 0 && results.ownRow < results.rowCount
                              ? results.rows[std::size_t(results.ownRow)]
                              : ResultRow{};
    if (net_Session.multiplayer) {
        lifetime.multiplayerKills += own.kills;
        lifetime.multiplayerDeaths += own.deaths;
        // Team 0 means that nobody won. Without that check, a player whose own team is 0 would be
        // credited with a win.
        if (countsTeamWins(net_Session.gameType) && results.winningTeam != 0 && results.winningTeam == results.ownTeam)
            ++lifetime.teamGamesWon;
    } else {
        addCampaignResult(profile, profile_Campaign, results.winningTeam == kPlayersTeam);
        lifetime.singlePlayerKills += own.kills;
        lifetime.singlePlayerDeaths += own.deaths;
        ++lifetime.missionsPlayed;
    }
    profile.keptValue = profile_Options.keptValue;
    profile_Write();
}

void profile_New(Profile& profile, std::span<const std::string_view> weaponNames)
{
    profile = {};
    profile.controls.throttleOn = joy_Current.hasThrottle;
    profile.controls.rudderOn = joy_Current.hasRudder;
    profile.controls.hatSwitch = joy_Current.usable;
    profile.bindings = keys_Defaults;
    // The keys count up from MACRO_0 in step with the array.
    for (int i = 0; FixedText<40> & macro : profile.radioMacros)
        macro = menuText("DovezMenu", str_Format("MACRO_%d", i++));
    profile_SetWeaponList(profile.weapons, weaponNames);
}
