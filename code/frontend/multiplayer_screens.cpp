/*
 * Runs the menu screens where a player picks a network service, searches for games and joins one.
 * searchgames starts or stops the search, pumpmpgamesearch rebuilds the shared list from the
 * sessions found, joingame_scroll ties that list to its scroll bar and row buttons, and
 * mp_JoinSelectedSession carries the selected row into the session settings. Button callbacks get
 * two kinds of call: kMenuRefresh asks for the current state, and other values mean a press.
 * Changing the service, picking a row or leaving the screen stops the search.
 */
#include "frontend/multiplayer_screens.h"

#include "app/game_state.h"
#include "core/settings/config.h"
#include "frontend/front_end.h"
#include "frontend/general_callbacks.h"
#include "frontend/menu_list.h"
#include "frontend/mission_select.h"
#include "frontend/mnulib/screens.h"
#include "frontend/mnulib/scrollbars.h"
#include "frontend/mnulib/text_entry.h"
#include "frontend/multiplayer_session.h"
#include "frontend/pre_game.h"
#include "net/client/client.h"
#include "net/provider.h"
#include "world/game_settings.h"

namespace {

constexpr int kPress = 1;
constexpr int kToSecondScreen = 2;
constexpr int kHighestRequestedTeam = 2;
constexpr int kCallsPerDot = 256;
constexpr int kDotCycle = 8;

struct Search {
    bool running = false;
    int calls = 0;
    int dots = 0;
} search;

bool onlineServiceChosen()
{
    return NetworkMode(config_Values.mpService) == NetworkMode::OnlineService;
}

void stepService(int step)
{
    // A step of 0, as initmp passes, still puts the stored value through the wrapping.
    config_Values.mpService =
        mp_Wrapped(config_Values.mpService + step, int(NetworkMode::OnlineService), int(NetworkMode::LocalNetwork));
}

void stopSearch(std::string_view searchButton)
{
    // Goes through the button's own callback, which also turns its value off. When the button is
    // not found, only the flag is cleared.
    if (MenuButton* button = menu_FindButton(searchButton); search.running && button)
        searchgames(*button, kPress);
    search.running = false;
}

void emptyList()
{
    frontend_List.rows.clear();
    frontend_List.selection = kNoMenuListRow;
}

void updateSearchStatus()
{
    // During a search each 257th call adds a dot, and after seven dots the row starts again from
    // none.
    if (!search.running) {
        search.dots = 0;
    } else if (++search.calls > kCallsPerDot) {
        search.calls = 0;
        search.dots = (search.dots + 1) % kDotCycle;
    }

    auto& status = frontend_Texts.searchStatus;
    if (onlineServiceChosen()) {
        status = menu_GetString("MP_STATUS_QELM");
    } else {
        status = menu_GetString(search.running ? "MP_STATUS_SEARCHING" : "MP_STATUS_NOTHING");
        status.append(std::string(std::size_t(status.empty() ? 0 : search.dots), '.'));
    }
}

void refreshJoinButton(MenuButton& button)
{
    const bool online = onlineServiceChosen();
    button.value = search.running;
    // Joining stays off during a search, when each pump empties the list and its selection. The
    // online service needs no selected row.
    mp_EnableButton(button, !search.running && (online || frontend_List.row(frontend_List.selection)));
    online ? menu_HideWindow("MP_LAN") : menu_ShowWindow("MP_LAN");
}

} // namespace

void mp_EnableButton(MenuButton& button, bool enabled)
{
    // Enabling touches only a disabled button, so a refresh does not wipe a pressed state or
    // another one.
    if (!enabled)
        button.state = MenuState::Disabled;
    else if (button.state == MenuState::Disabled)
        button.state = MenuState::Normal;
}

bool mp_UpdateRowButton(MenuButton& button, int parameter)
{
    MenuList& list = frontend_List;
    // param1 is the button's place in the visible part of the list: with the list scrolled to 5, a
    // button with 2 stands for row 7.
    const int index = list.top + str_ToInt(button.param1);
    const bool exists = list.row(index) != nullptr;
    if (parameter != kMenuRefresh && exists)
        list.selection = index;

    mp_EnableButton(button, exists);
    const bool selected = exists && index == list.selection;
    if (selected) {
        button.state = MenuState::Pressed;
        // Happens at each refresh of the selected row, and not only when it is pressed.
        newgame_SelMisson(button, kPress);
    } else if (button.state == MenuState::Pressed) {
        button.state = MenuState::Normal;
    }
    return selected;
}

std::string mp_GameTypeName(GameType type)
{
    return frontend_TextOrMissing(frontend_State.texts, "MENU", game_TypeTextKey(type));
}

void mp_ChooseJoining(NetworkMode mode)
{
    net_Session.multiplayer = true;
    net_Session.networkMode = mode;
    net_Session.hosting = false;
    net_Session.hostPlays = true;
    config_Values.gamePassword.clear();
    config_Values.squadPassword.clear();
    pregame_Status.screenSetUp = false;
}

void initmp(const MenuScreenItem&)
{
    stepService(0);
    emptyList();
}

void uninitmp(const MenuScreenItem& item)
{
    for (std::string_view window : {"MP_HGAME", "MP_HWEAP", "MP_HTEAM", "MP_HOSTSLIDER"})
        menu_HideWindow(window);
    // The item's data names the search button.
    stopSearch(item.data);
}

bool connecttype(MenuButton& button, int parameter)
{
    if (parameter != kMenuRefresh) {
        stopSearch(button.param1);
        stepService(str_ToInt(button.param2));
    }
    button.value = config_Values.mpService;
    return true;
}

bool searchgames(MenuButton& button, int parameter)
{
    if (parameter == kMenuRefresh)
        return search.running;
    button.value = !search.running;
    if (search.running) {
        search.running = false;
        return false;
    }

    client_Reset();
    // With the online service no connection is opened and the search stays off. On the local
    // network it runs only if the connection opens.
    search.running = !onlineServiceChosen() && client_OpenConnection(NetworkMode::LocalNetwork, kLocalNetworkAddress,
                                                                     net_PortOrDefault(config_Values.mpGamePort));
    net_ClearSessionList();
    net_EnumSessions();
    return search.running;
}

void pumpmpgamesearch()
{
    if (!search.running)
        return;
    net_EnumSessions();
    emptyList();
    MenuList& list = frontend_List;
    for (const NetSessionEntry& session : net_Provider.sessions) {
        if (list.rows.size() == kMaxMenuListRows)
            break;
        MenuListRow& row = list.rows.emplace_back();
        row.gameType = mp_GameTypeOf(session);
        row.text = mp_GameTypeName(row.gameType);
        row.name = session.name;
        row.title = row.name.view();
        // Rows are added in the order of the sessions with none skipped, so a row's index is also
        // its session's index.
        row.sessionIndex = list.count() - 1;
    }
    // By way of menu_ScrollBy this also calls the bar's callback, which refills the row buttons
    // from the new list.
    menu_SetScrollRange(list.scrollbarName, list.count());
}

int joingame_scroll(MenuScrollbar& scrollbar, int position)
{
    MenuList& list = frontend_List;
    // The question for the count comes while the screen is being set up, and tells the list which
    // bar it belongs to. Later calls carry a position, which becomes the first visible row.
    if (position == kMenuAskItemCount) {
        list.scrollbarName = scrollbar.name;
        scrollbar.position = 0;
    } else {
        list.top = scrollbar.position;
        frontend_FillListButtons(scrollbar.barButton, kMultiplayerListButtons);
    }
    return list.count();
}

bool joingame_slct(MenuButton& button, int parameter)
{
    // The search must end before the row is selected, or the next pump would clear the selection.
    if (parameter != kMenuRefresh)
        stopSearch(button.param2);
    return mp_UpdateRowButton(button, parameter);
}

bool mp_joingame(MenuButton& button, int parameter)
{
    updateSearchStatus();
    if (parameter == kMenuRefresh)
        refreshJoinButton(button);
    else if (onlineServiceChosen())
        state_SwitchWithMenu("Zarethil");
    else
        mp_JoinSelectedSession(button, parameter);
    return false;
}

bool mp_JoinSelectedSession(MenuButton& button, int parameter)
{
    const MenuListRow* row = frontend_List.row(frontend_List.selection);
    if (parameter == kMenuRefresh) {
        mp_EnableButton(button, row != nullptr);
        return false;
    }
    stopSearch(button.param1);
    // A press without a selected row stops the search and goes no further.
    if (row) {
        mp_SetJoinSessionIndex(row->sessionIndex);
        mp_ChooseJoining(NetworkMode(config_Values.mpService));
        change_screen(button, kToSecondScreen);
    }
    return false;
}

bool select_team(MenuButton& button, int parameter)
{
    int& team = config_Values.teamReq;
    if (parameter != kMenuRefresh) {
        team = mp_Wrapped(team + str_ToInt(button.param2), 0, kHighestRequestedTeam);
    } else if (button.state == MenuState::Disabled) {
        button.state = MenuState::Normal;
        menu_SetTextState(button.param2, MenuState::Normal);
    }
    button.value = team;
    return true;
}

// The button stays checked, and so looks pressed, for as long as its text is being typed into.
bool textentry(MenuButton& button, int parameter)
{
    if (parameter != kMenuRefresh) {
        // False when the text is unknown or has no buffer. The button then looks pressed only
        // until its next refresh sets it back to normal.
        button.checked = menu_BeginTextEntry(button.stringName);
        button.state = MenuState::Pressed;
        return button.checked;
    }
    const MenuText* typedInto = menu_GetTextEntryState();
    if (typedInto && str_EqualNoCase(typedInto->name, button.stringName))
        return true;
    button.checked = false;
    if (button.state == MenuState::Pressed)
        button.state = MenuState::Normal;
    return false;
}
