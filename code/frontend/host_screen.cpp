// The screen on which a game is set up for hosting.

#include "core/base/format.h"
#include "core/settings/config.h"
#include "frontend/front_end.h"
#include "frontend/general_callbacks.h"
#include "frontend/menu_list.h"
#include "frontend/mission_select.h"
#include "frontend/mnulib/screens.h"
#include "frontend/mnulib/scrollbars.h"
#include "frontend/multiplayer_screens.h"
#include "frontend/option_buttons.h"
#include "frontend/pre_game.h"
#include "net/server/rules.h"
#include "world/game_settings.h"

#include <algorithm>

namespace {

constexpr int kMostPlayers = 16;
constexpr int kCooperativePlayers = 4;
constexpr int kLongestTimeLimit = 100;
constexpr int kLongestStartDelay = 3;

// The numbers are those that the tab buttons carry in PARAM2.
enum class Tab { Game = 1, Weapons = 2, Team = 3 };

// The parameters of the rows that step a number. The others are those of kSwitches.
constexpr int kTimeLimitRow = 2;
constexpr int kScoreLimitRow = 3;
// Fills the gap between 7 and 9 in kSwitches, so that no parameter stands for two rows.
constexpr int kTeamLivesRow = 8;

// One on/off row, which is either a whole word of the configuration or a single bit in it. The
// member pointer lets the table be constant while the value is read from config_Values at each
// call.
struct Switch {
    int parameter;
    int Config::*word;
    int mask = 0; // 0 when the whole word is the switch
    // True for a bit that forbids something: the row then shows as on while the bit is 0.
    bool onWhileClear = false;

    // Friendly fire has mask 0x200 and onWhileClear. With the bit set, the masked word is not 0,
    // so false is compared with true and the row is off; with it clear, the row is on. A whole
    // word of 1 gives false against false, which is on.
    bool isOn() const { return ((config_Values.*word & (mask ? mask : ~0)) == 0) == onWhileClear; }

    void flip() const
    {
        int& value = config_Values.*word;
        // The exclusive or changes one bit and leaves the other switches in the same word alone. A
        // whole word becomes 0 or 1.
        value = mask ? value ^ mask : !value;
    }
};

constexpr Switch kSwitches[] = {
    {4, &Config::mpAttrib, 0x200, true}, // Friendly fire
    {5, &Config::mpAttrib, 0x400, true}, // Friendly tags
    {6, &Config::mpAttrib, 0x4},         // Choice of team
    {7, &Config::mpAttrib, 0x8, true},   // Friendly fire warning
    {9, &Config::allowCannon},           {10, &Config::allowHydra}, {11, &Config::allowStinger},
    {12, &Config::allowHellfire},        {13, &Config::allowEfams}, {14, &Config::allowArtillery},
    {15, &Config::allowAutotargeting},
};

// Null for a parameter that is not a switch, which hostgame_ChangeSetting uses to tell the kinds
// of row apart.
const Switch* findSwitch(int parameter)
{
    const auto found = std::ranges::find(kSwitches, parameter, &Switch::parameter);
    return found != std::end(kSwitches) ? found : nullptr;
}

bool isCooperative()
{
    return GameType(config_Values.mpGameType) == GameType::Cooperative;
}

void writeLimitTexts()
{
    const Config& config = config_Values;
    FrontEndTexts& texts = frontend_Texts;
    texts.playerLimit = str_Format("%d", config.maxPlayers);
    texts.scoreLimit = str_Format("%d", config.maxKills);
    // A time limit of 0 means none, so a word is shown instead of the number.
    texts.timeLimit = config.timeLimit != 0 ? str_Format("%d", config.timeLimit)
                                            : frontend_TextOrMissing(frontend_State.texts, "Menu", "INFINITE");
}

void showTab(Tab tab)
{
    // Every window is either shown or hidden on each call, so the windows of the previous tab
    // never stay behind.
    const auto show = [tab](Tab own, std::string_view window) {
        tab == own ? menu_ShowWindow(window) : menu_HideWindow(window);
    };
    show(Tab::Game, "MP_HGAME");
    show(Tab::Game, "MP_HOSTSLIDER");
    show(Tab::Weapons, "MP_HWEAP");
    show(Tab::Team, "MP_HTEAM");
}

// Starts the screen over: first tab, a newly built mission list and nothing selected, which keeps
// the start button off until a mission is picked. The list is built before its rows and its count
// are used.
void setUpScreen(std::string_view rowButtons)
{
    showTab(Tab::Game);
    MenuList& list = frontend_List;
    frontend_BuildMultiplayerMissionList();
    list.top = 0;
    list.selection = kNoMenuListRow;
    frontend_FillListButtons(rowButtons, kMultiplayerListButtons);
    frontend_State.screenItemCount = list.count();
    if (MenuScrollbar* scrollbar = menu_FindScrollbar(list.scrollbarName)) {
        scrollbar->position = 0;
        menu_SetScrollRange(list.scrollbarName, list.count());
    }
    menu_BindTextCopy("TXTMP_GameType", mp_GameTypeName(GameType(config_Values.mpGameType)));
}

void chooseHosting(const MenuListRow& mission)
{
    const Config& config = config_Values;
    config_Save();
    frontend_PrepareGame();
    // Set again after frontend_PrepareGame, which works it out from the session as it was before
    // the next lines make it a multiplayer host.
    net_Session.hostPlays = !config.dedicated;
    net_Session.multiplayer = true;
    net_Session.hosting = true;
    net_Session.gameType = GameType(config.mpGameType);
    // The cooperative limit applies to the game alone; the configured number is not changed here.
    // A setting of 16 gives 4 players.
    game_Settings.maxPlayers = isCooperative() ? kCooperativePlayers : config.maxPlayers;
    game_Settings.missionFile = mission.text.view();

    // The rotation receives every listed mission in list order, and only then is the chosen one
    // selected, since it has to be among them.
    rotation_Init(frontend_List.count());
    for (const MenuListRow& row : frontend_List.rows)
        rotation_Add(row.text);
    rotation_Select(mission.text);
}

} // namespace

void inithostgame(const MenuScreenItem& item)
{
    setUpScreen(item.data);
}

bool hostgame_ScrollList(MenuButton& button, int parameter)
{
    if (parameter == kMenuRefresh)
        return false;
    if (button.scrollbar)
        menu_ScrollBy(*button.scrollbar, parameter);
    setUpScreen("bHost_Mis");
    return false;
}

bool hostgame_SelMisson(MenuButton& button, int parameter)
{
    return mp_UpdateRowButton(button, parameter);
}

bool hostgame_OptionTab(MenuButton& button, int parameter)
{
    const auto tab = Tab(str_ToInt(button.param2));
    // The number comes from the menu file, so one outside the three tabs is ignored.
    if (parameter != kMenuRefresh && tab >= Tab::Game && tab <= Tab::Team)
        showTab(tab);
    return true;
}

bool hostgame_inc_players(MenuButton& button, int parameter)
{
    int& players = config_Values.maxPlayers;
    // A change to cooperative play can leave a larger number behind, and the refresh brings it
    // down: 10 becomes 4, while 3 stays.
    if (parameter == kMenuRefresh && isCooperative())
        players = std::min(players, kCooperativePlayers);
    option_Step(button, parameter, players, 1, kMostPlayers);
    writeLimitTexts();
    return false;
}

bool hostgame_ChangeSetting(MenuButton& button, int parameter)
{
    Config& config = config_Values;
    if (parameter == kTimeLimitRow) {
        option_Step(button, parameter, config.timeLimit, 0, kLongestTimeLimit);
    } else if (parameter == kScoreLimitRow) {
        option_Step(button, parameter, config.maxKills, 1, kConfiguredNoScoreLimit);
    } else if (parameter == kTeamLivesRow) {
        // The button's own number is the step, so one function serves both directions. With -1, 3
        // lives become 2, and 1 stays 1.
        config.maxTeamLives = std::max(config.maxTeamLives + option_Number(button), 1);
    } else if (const Switch* pressed = findSwitch(parameter)) {
        pressed->flip();
        button.value = pressed->isOn();
    } else if (const Switch* shown = findSwitch(option_Number(button))) {
        button.value = shown->isOn();
    }
    writeLimitTexts();
    return button.value != 0;
}

bool hostsrvplay(MenuButton& button, int parameter)
{
    return option_Toggle(button, parameter, config_Values.dedicated);
}

bool hostslcttype(MenuButton& button, int)
{
    // Done on every call, a refresh included, so showing this button is enough to set the game
    // type.
    button.value = config_Values.mpGameType = int(GameType::TeamDeathmatch);
    button.state = MenuState::Disabled;
    return true;
}

bool set_replay(MenuButton& button, int parameter)
{
    return option_Step(button, parameter, config_Values.replay, 0, int(ReplayRule::NextMission));
}

bool set_delay(MenuButton& button, int parameter)
{
    return option_Step(button, parameter, config_Values.startDelay, 0, kLongestStartDelay);
}

bool starthosting(MenuButton& button, int parameter)
{
    const MenuListRow* mission = frontend_List.row(frontend_List.selection);
    // Each refresh matches the button and the status line to the selection, and a press without a
    // mission does nothing.
    if (parameter == kMenuRefresh) {
        mp_EnableButton(button, mission != nullptr);
        frontend_Texts.hostStatus = menu_GetString(mission ? "MP_HO_NO_ERROR" : "MP_HO_SELECT_GAME");
    } else if (mission) {
        chooseHosting(*mission);
        pregame_Status.screenSetUp = false;
        // Recorded before the change of screen, while the top of the history is still this one.
        frontend_RecordReturnMenu();
        change_screen(button, parameter);
    }
    return false;
}
