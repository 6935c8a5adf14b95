/*
 * Fills the front end's mission list from fixed tables and drives the screens that show it. A
 * screen's init call builds the rows and fills the buttons; row refreshes and clicks then go
 * through selectMission, which shows the briefing and leaves the mission file in game_Settings for
 * newgame_Start to read. The briefing's scrollbar is built separately, so the briefing state
 * records whether it has registered and whether it still has to be fitted to the text. While no
 * mission file is set, the start button stays disabled.
 */
#include "frontend/mission_select.h"

#include "app/game_state.h"
#include "core/files/archive.h"
#include "core/files/text_table.h"
#include "core/settings/config.h"
#include "frontend/front_end.h"
#include "frontend/general_callbacks.h"
#include "frontend/menu_frame.h"
#include "frontend/menu_list.h"
#include "frontend/mnulib/drawing.h"
#include "frontend/mnulib/screens.h"
#include "frontend/mnulib/scrollbars.h"
#include "frontend/option_buttons.h"
#include "frontend/options.h"
#include "frontend/profiles.h"
#include "world/game_settings.h"
#include "world/play_state.h"

#include <algorithm>

namespace {

// Multiplayer entries give no place, so theirs is a default CampaignMission.
struct ListedMission {
    std::string_view file;
    CampaignMission place;
};

constexpr ListedMission kSinglePlayerMissions[] = {
    {"C04M01.bms", {.campaign = 1, .mission = 1}},
};

constexpr ListedMission kMultiplayerMissions[] = {
    {"tdmqz_01.bms"},
    {"tdmqz_04.bms"},
};

// Starting this leads to another screen instead of a game.
constexpr std::string_view kScreenMission = "Vantor.MMX";
constexpr int kToSecondScreen = 2;

struct BriefingState {
    // Holds back the automatic choice in refreshRowButton until briefing_scroll has seen the bar.
    bool barRegistered = false;
    bool barNeedsRange = false; // It was built anew, and knows nothing yet of the selected briefing.
};

BriefingState briefing;

void readMissionTexts(MenuListRow& row)
{
    const PffArchive* archive = file_GetArchiveSlot(0);
    const TextTable* texts =
        archive && pff_FileExists(row.name, *archive) ? textmgr_Load(row.name, kMenuTextTag) : nullptr;
    if (const char* title = textmgr_Find(texts, "Info", "TITLE"))
        row.title = title;
    if (const char* text = textmgr_Find(texts, "Info", "BRIEFING"))
        row.briefing = text;
    mem_FreeMem(texts);

    if (row.title.empty())
        row.name = str_WithoutExtension(row.text);
    if (row.briefing.empty())
        row.briefing = menu_GetString("NO_BRIEFING");
}

// Replaces the rows but leaves top and selection alone, so a caller that opens a new screen resets
// those itself.
void buildList(std::span<const ListedMission> missions)
{
    frontend_List.rows.clear();
    for (const auto& [file, place] : missions) {
        MenuListRow& row = frontend_List.rows.emplace_back();
        row.text = file;
        row.name = str_WithExtension(file, "bin");
        row.campaign = place.campaign;
        row.mission = place.mission;
        readMissionTexts(row);
    }
}

void openSinglePlayerList(const MenuScreenItem& item, std::string_view briefingText, std::string_view prompt)
{
    if (profile_Current().controls.flightControlSet == 0)
        init_controls(item);
    menu_BindTextCopy(briefingText, menu_GetString(prompt));
    frontend_List.top = 0;
    frontend_List.selection = kNoMenuListRow;
    buildList(kSinglePlayerMissions);
    frontend_FillListButtons(item.data);
    frontend_State.screenItemCount = frontend_List.count();
    // newgame_Start takes an empty file as nothing chosen, so a mission left over from an earlier
    // screen does not count as selected here.
    game_Settings.missionFile.clear();
}

void showRowsFrom(int top, std::string_view buttonBaseName)
{
    frontend_List.top = top;
    frontend_FillListButtons(buttonBaseName);
}

void setFirstLine(std::string_view textName, int line)
{
    if (MenuText* text = menu_FindText(textName))
        text->firstLine = line;
}

// Needs the new briefing in the text already, because the lines are counted from it. With 30 lines
// of which 12 fit, the bar shows 12 items and gets a range of 30.
void fitScrollbarTo(MenuText& text)
{
    // Cleared even when no bar is found, or the pressed row would be selected again at every
    // refresh.
    briefing.barNeedsRange = false;
    text.firstLine = 0;
    MenuScrollbar* bar = menu_FindScrollbar(frontend_List.scrollbarName);
    if (!bar || bar->onScroll != briefing_scroll)
        return;
    const MenuLineCount lines = menu_CountTextLines(text);
    bar->visibleItems = lines.fitting;
    bar->position = 0;
    menu_SetScrollRange(bar->name, lines.total);
}

// Takes effect as a whole or not at all: without the row or the text, the earlier selection and
// mission file stay.
void selectMission(int index, std::string_view briefingText)
{
    const MenuListRow* row = frontend_List.row(index);
    MenuText* text = row ? menu_BindTextCopy(briefingText, row->briefing) : nullptr;
    if (!text)
        return;
    frontend_List.selection = index;
    game_Settings.missionFile = row->text.view();
    net_Session.gameType = GameType(row->value);
    profile_Current().currentCampaign = row->campaign;
    fitScrollbarTo(*text);
}

// A player who has not chosen a campaign yet is in the first.
bool isNextToPlay(const MenuListRow& row)
{
    const Profile& profile = profile_Current();
    // Campaigns count from 1, so the clamp keeps the index below from falling under 0. In campaign
    // 4 with 0 as the highest mission won, the lookup reads index 3 and makes mission 1 the next,
    // which is C04M01.
    const int campaign = std::clamp(profile.currentCampaign, 1, kMaxCampaigns);
    return row.campaign == campaign && row.mission == profile.highestMissionWon[std::size_t(campaign - 1)] + 1;
}

bool refreshRowButton(MenuButton& button, int index)
{
    const MenuListRow* row = frontend_List.row(index);
    if (!row) {
        button.state = MenuState::Disabled;
        return false;
    }
    const bool nothingSelected = frontend_List.selection == kNoMenuListRow;
    if (index == frontend_List.selection || (nothingSelected && briefing.barRegistered && isNextToPlay(*row))) {
        // A row that is already pressed is not selected again, because that would scroll its
        // briefing back to the first line. The exceptions are a choice not yet recorded and a bar
        // that still lacks its range.
        if (button.state != MenuState::Pressed || nothingSelected || briefing.barNeedsRange)
            selectMission(index, button.param2);
        button.state = MenuState::Pressed;
    } else if (button.state != MenuState::Lit) {
        button.state = MenuState::Normal;
    }
    return true;
}

bool isQuickStart(const MenuButton& button)
{
    return !button.param1.empty() && (button.param2.empty() || str_EqualNoCase(button.param1, button.param2));
}

CampaignMission placeInCampaign(std::string_view missionFile)
{
    for (const auto& [file, place] : kSinglePlayerMissions)
        if (str_EqualNoCase(file, missionFile))
            return place;
    return {};
}

void startNewGame()
{
    frontend_StopMusic();
    frontend_PrepareGame();
    gameloop_State.pendingSave = 0;
    // Looked up by file name instead of taken from the selected row, because a quick start selects
    // none. A file outside the table gives a default place.
    profile_Campaign = placeInCampaign(game_Settings.missionFile);
    frontend_ChooseSinglePlayer();
    frontend_RecordReturnMenu();
    menu_DeactivateScreen(state_GetHistoryMenu(state_GetHistoryTop()));
    frontend_LeaveForGame();
}

} // namespace

void frontend_BuildMultiplayerMissionList()
{
    buildList(kMultiplayerMissions);
}

void initcampaign(const MenuScreenItem& item)
{
    briefing.barRegistered = false;
    openSinglePlayerList(item, "tCAMP_MisBrief", "SELECT_CAMPAIGN");
    // Has to follow openSinglePlayerList, which resets the selection. Just the index is set here;
    // the row's refresh completes the choice through selectMission.
    if (profile_Current().allCampaignsOpen)
        frontend_List.selection = frontend_List.count() - 1;
}

void initarchive(const MenuScreenItem& item)
{
    openSinglePlayerList(item, "tARC_MisBrief", "SELECT_MISSION");
}

// The rows themselves stay, so the count and the indices hold after their texts are dropped.
void uninitnewgame(const MenuScreenItem&)
{
    for (MenuListRow& row : frontend_List.rows) {
        row.title.clear();
        row.briefing.clear();
    }
}

// The count is returned for a question and a move alike. A move to the row already on top refills
// nothing.
int newgame_scroll(MenuScrollbar& scrollbar, int position)
{
    if (position == kMenuAskItemCount)
        scrollbar.position = 0;
    else if (position != frontend_List.top)
        showRowsFrom(position, scrollbar.barButton);
    return frontend_List.count();
}

bool newgame_ScrollList(MenuButton& button, int parameter)
{
    if (const MenuScrollbar* bar = option_Scroll(button, parameter, parameter))
        showRowsFrom(bar->position, button.param1);
    return false;
}

// The count of 1 is provisional: fitScrollbarTo sets the real range once a briefing is bound.
int briefing_scroll(MenuScrollbar& scrollbar, int position)
{
    if (position == kMenuAskItemCount) {
        scrollbar.position = 0;
        frontend_List.scrollbarName = scrollbar.name;
        briefing = {.barRegistered = true, .barNeedsRange = true};
    } else {
        setFirstLine(scrollbar.barButton, position);
    }
    return 1;
}

bool briefing_adjust(MenuButton& button, int parameter)
{
    if (const MenuScrollbar* bar = option_Scroll(button, parameter, option_Number(button)))
        setFirstLine(button.param2, bar->position);
    return false;
}

bool newgame_SelMisson(MenuButton& button, int parameter)
{
    // With row 3 on top, the button with offset 2 stands for row 5.
    const int index = frontend_List.top + option_Number(button);
    if (parameter == kMenuRefresh)
        return refreshRowButton(button, index);
    selectMission(index, button.param2);
    return true;
}

// Changes the shown text alone; the selection and the mission file stay.
bool newgame_HoverOut(MenuButton& button, int)
{
    menu_BindTextCopy(button.param2, menu_GetString("SELECT_MISSION"));
    return false;
}

bool QuickHoverIn(MenuButton& button, int)
{
    button.state = MenuState::Pressed;
    return false;
}

bool QuickHoverOut(MenuButton& button, int)
{
    button.state = MenuState::Normal;
    return false;
}

bool newgame_Start(MenuButton& button, int parameter)
{
    // Done on a refresh too, since the readiness test below reads the mission file.
    if (isQuickStart(button))
        game_Settings.missionFile = str_WithExtension(button.param1, "bms");
    const bool ready = !button.param1.empty() && !game_Settings.missionFile.empty();
    if (!ready)
        button.state = MenuState::Disabled;
    else if (button.state == MenuState::Disabled)
        button.state = MenuState::Normal;
    // A refresh ends here with the readiness as its answer, which menu_RefreshButton passes on to
    // the button groups.
    if (!ready || parameter == kMenuRefresh)
        return ready;

    if (str_EqualNoCase(game_Settings.missionFile, kScreenMission))
        return change_screen(button, kToSecondScreen);
    startNewGame();
    return true;
}

bool hostgame_diff(MenuButton& button, int parameter)
{
    option_Enable(button, GameType(config_Values.mpGameType) == GameType::Cooperative);
    return option_Step(button, parameter, config_Values.mpDifficulty, int(Difficulty::Easy), int(Difficulty::Hard));
}
