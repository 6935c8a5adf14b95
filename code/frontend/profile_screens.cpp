/*
 * Fills the statistics screens and handles choosing, renaming, clearing and browsing of profiles.
 * profile_BindStatisticsTexts ties the menu's texts to the buffers in statistics; after that,
 * fillStatistics only rewrites those buffers, so a change of profile or campaign shows once it has
 * run. The button handlers share one convention: kMenuRefresh asks them to bring the button or the
 * data up to date, and any other parameter is treated as a press.
 */
#include "frontend/profile_screens.h"

#include "core/base/format.h"
#include "core/base/memory.h"
#include "core/files/text_table.h"
#include "core/settings/config.h"
#include "frontend/front_end.h"
#include "frontend/mnulib/buttons.h"
#include "frontend/mnulib/screens.h"
#include "frontend/mnulib/text_entry.h"
#include "frontend/option_buttons.h"
#include "frontend/profiles.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr int kSummaryLines = 10;
constexpr int kTableRows = 5;
constexpr int kTableColumns = 7;
constexpr std::int8_t kAllMissionsWon = 100;

// Has to stay in ascending order, since rankText takes the first entry whose limit lies above the
// score. A score of 4999 gives RANK_WO, and 5000 already gives RANK_WO2.
constexpr struct {
    std::string_view name;
    int below;
} kRanks[] = {
    {"RANK_WO", 5000},     //
    {"RANK_WO2", 15000},   //
    {"RANK_WO3", 24000},   //
    {"RANK_WO4", 45000},   //
    {"RANK_MWO", 60000},   //
    {"RANK_MAJOR", 86000}, //
    {"RANK_LTCO", 115000}, //
    {"RANK_CO", 165000},
};

using StatisticsText = FixedText<128>;
using TableRow = std::array<StatisticsText, kTableColumns>;

struct StatisticsState {
    bool showDetails = false;
    int campaign = 1;
    std::array<StatisticsText, kSummaryLines> summary;
    std::array<TableRow, kTableRows> table;
};

// Lives as long as the program, because the menu's texts stay bound to its buffers between calls.
StatisticsState statistics;

// Both sides are summed separately, so 2/3 and 1/4 add up to "3/7".
struct Share {
    int achieved = 0;
    int possible = 0;

    void add(int moreAchieved, int morePossible)
    {
        achieved += moreAchieved;
        possible += morePossible;
    }

    StatisticsText text() const { return {str_Format("%d/%d", achieved, possible)}; }
};

// Of one mission or of many.
struct Results {
    int score = 0;
    Share objectives;
    Share heavyUnits;
    Share otherUnits;
    int friendlyKills = 0;

    void add(const MissionStats& stats)
    {
        score += stats.bestScore;
        objectives.add(stats.bonuses, stats.winConditions);
        heavyUnits.add(stats.heavyKills, stats.heavyPresent);
        // Ordinary and special units share a column: 4 and 1 killed out of 6 and 2 present show as
        // "5/8".
        otherUnits.add(stats.ordinaryKills + stats.specialKills, stats.ordinaryPresent + stats.specialPresent);
        friendlyKills += stats.friendlyKills;
    }
};

StatisticsText numberText(int number)
{
    return {str_Format("%d", number)};
}

std::string menuText(std::string_view key)
{
    return frontend_TextOrMissing(frontend_State.texts, "Menu", key);
}

StatisticsText rankText(int score)
{
    for (const auto& [name, below] : kRanks)
        if (score < below)
            return menu_GetString(name);
    return {};
}

StatisticsText missionTitle(int campaign, int mission)
{
    const TextTable* texts = textmgr_Load(str_Format("c%02dm%02d.bin", campaign, mission), kMenuTextTag);
    const char* found = textmgr_Find(texts, "Info", "TITLE");
    // The title is copied into its own buffer before the table is freed, as the found text belongs
    // to the table.
    const StatisticsText title = found ? found : menu_GetString("MISSION_UNK", str_Format("!Mission %d", mission));
    mem_FreeMem(texts);
    return title;
}

std::string campaignTitle(int campaign)
{
    if (const MenuString* title = menu_Primitives.strings.find(str_Format("campaign%02d", campaign)))
        return title->text;
    // A campaign without a title of its own gets a text with its number, such as "!Campaign 7", as
    // the default.
    return std::string(menu_GetString("CAMPAIGN_UNK", str_Format("!Campaign %d", campaign)));
}

TableRow tableRow(const Profile& profile, int campaign, int mission)
{
    const auto stats = std::ranges::find_if(
        profile.missionStats, [=](const MissionStats& s) { return s.campaign == campaign && s.mission == mission; });
    // A mission without a record gives an empty row, which also wipes what the row showed before.
    if (stats == profile.missionStats.end())
        return {};
    Results results;
    results.add(*stats);
    // The order here is the order of the columns in the bound texts. The second one shows wins out
    // of attempts: 5 played and 2 not won give "3/5".
    return {missionTitle(campaign, mission),  Share{stats->timesPlayed - stats->timesNotWon, stats->timesPlayed}.text(),
            numberText(results.score),        results.objectives.text(),
            results.heavyUnits.text(),        results.otherUnits.text(),
            numberText(results.friendlyKills)};
}

void fillSummary(const Profile& profile)
{
    Results total;
    // Campaigns count from 1 here, so records with campaign 0 are left out of the totals.
    for (const MissionStats& stats : profile.missionStats)
        if (stats.campaign != 0)
            total.add(stats);
    // The position decides which text shows a value: the first goes to tPilotsStatS_1, the last to
    // tPilotsStatS_10.
    statistics.summary = {
        numberText(std::accumulate(profile.highestMissionWon.begin(), profile.highestMissionWon.end(), 0)),
        numberText(total.score),
        total.objectives.text(),
        total.heavyUnits.text(),
        total.otherUnits.text(),
        numberText(total.friendlyKills),
        rankText(total.score),
        numberText(profile.lifetime.multiplayerKills),
        numberText(profile.lifetime.multiplayerDeaths),
        numberText(profile.lifetime.multiplayerExtra),
    };
}

void fillStatistics()
{
    // The rows stand for missions 1 to 5 of the chosen campaign.
    for (int mission = 1; TableRow & row : statistics.table)
        row = tableRow(profile_Current(), statistics.campaign, mission++);
    fillSummary(profile_Current());
}

void showMode(bool details)
{
    statistics.showDetails = details;
    for (std::string_view window : {"wCP_SUMMARY", "wCP_SSTATS"})
        details ? menu_HideWindow(window) : menu_ShowWindow(window);
    for (std::string_view window : {"wCP_STATS", "wCP_DETAILS"})
        details ? menu_ShowWindow(window) : menu_HideWindow(window);
}

void openCampaignsForSecretName(Profile& profile)
{
    if (!str_EqualNoCase(profile.name, menuText("VN_YJIFJTCKYD")))
        return;
    profile.highestMissionWon.fill(kAllMissionsWon);
    profile.allCampaignsOpen = 1;
}

} // namespace

void profile_BindStatisticsTexts()
{
    for (int line = 0; StatisticsText & text : statistics.summary) {
        // Each buffer holds a number as filler until fillStatistics runs. The increment comes
        // before the name is built, so the names start at 1 while the filler starts at 0.
        text = numberText(line++);
        menu_BindTextBuffer(str_Format("tPilotsStatS_%d", line), text);
    }
    for (int row = 0; row < kTableRows; ++row) {
        for (int column = 0; StatisticsText & text : statistics.table[std::size_t(row)]) {
            text = str_Format("%d_%d", column, row);
            // Columns and rows count from 0 here, column first: the third column of the first row
            // is tStatSP_2_0. The column may only advance after the filler text has used it.
            menu_BindTextBuffer(str_Format("tStatSP_%d_%d", column++, row), text);
        }
    }
}

void initChangePlayer(const MenuScreenItem& item)
{
    showMode(false);
    if (const MenuButton* current = menu_FindButton(str_Format("%s%d", item.data, config_Values.playerIndex)))
        menu_SelectGroupButton(current->group, current->name);
    statistics.campaign = 1;
    fillStatistics();
}

bool player_toggle_mode(MenuButton&, int parameter)
{
    if (parameter != kMenuRefresh) {
        fillStatistics();
        // The buffers are refilled before the windows change, so that the newly shown ones start
        // with current figures.
        showMode(!statistics.showDetails);
    }
    return true;
}

bool change_player(MenuButton& button, int parameter)
{
    if (parameter == kMenuRefresh) {
        // Checked on refresh, so a name that has just been typed takes effect without another
        // press. Repeating it sets the same values again.
        if (button.state == MenuState::Pressed)
            openCampaignsForSecretName(profile_Current());
    } else if (const int index = option_Number(button); index >= 0 && index < kProfileCount) {
        // Set before fillStatistics, which reads the profile that is current at that moment.
        config_Values.playerIndex = index;
        fillStatistics();
    }
    return true;
}

bool rename_player(MenuButton& button, int parameter)
{
    if (parameter != kMenuRefresh) {
        // The placeholder name is removed so that typing starts from an empty field; the refresh
        // branch puts it back if nothing was entered.
        if (str_EqualNoCase(profile_Current().name, menuText("CS_NONAME")))
            profile_Current().name.clear();
        menu_BeginTextEntry(str_Format("%s%d", button.param1, config_Values.playerIndex));
    } else if (!menu_IsTextEntryActive() && button.state != MenuState::Pressed) {
        // All of them, since picking another profile also ends the entry.
        for (Profile& profile : profile_Players)
            if (profile.name.empty())
                profile.name = menuText("CS_NONAME");
    }
    return true;
}

bool delete_player(MenuButton&, int parameter)
{
    if (parameter != kMenuRefresh) {
        // The profile is reset in place and keeps its slot. The placeholder name is set afterwards
        // so that the reset cannot replace it.
        profile_New(profile_Current());
        profile_Current().name = menuText("CS_NONAME");
        fillStatistics();
    }
    return true;
}

bool player_change_camp(MenuButton& button, int parameter)
{
    if (parameter != kMenuRefresh) {
        // The button's number is the step, and the result is held at 1 or above: from campaign 1 a
        // step of -1 stays at 1.
        statistics.campaign = std::max(statistics.campaign + option_Number(button), 1);
        fillStatistics();
    }
    // Only a button whose second parameter is 1 shows the campaign's title. The label is renewed
    // on a refresh too, so it follows a change made by another button.
    if (str_ToInt(button.param2) == 1)
        button.label = campaignTitle(statistics.campaign);
    return true;
}
