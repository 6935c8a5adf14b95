/*
 * Lists the saved game files in the shared frontend_List and lets the player select, delete or
 * load one. A row button finds its row through its value, and the selection is a mark in the row
 * itself. Deleting and playing then look for that mark, so neither touches a file until a game has
 * been selected. After a deletion the list is built again from the folder, which also drops the
 * marks.
 */
#include "frontend/saved_game_list.h"

#include "core/base/error_log.h"
#include "core/base/errors.h"
#include "core/base/format.h"
#include "core/files/file.h"
#include "core/settings/program.h"
#include "frontend/front_end.h"
#include "frontend/menu_list.h"
#include "frontend/mnulib/buttons.h"
#include "frontend/mnulib/scrollbars.h"
#include "frontend/profiles.h"
#include "mission/save/saved_game.h"
#include "platform/files.h"
#include "world/play_state.h"

#include <algorithm>

namespace {

constexpr std::string_view kSavedGamePattern = "*.bmx";

void buildList(std::string_view buttonBaseName)
{
    std::vector<MenuListRow>& rows = frontend_List.rows;
    rows.clear();
    platform::removeLeftoverSaves("", kSavedGamePattern);
    for (const platform::FolderEntry& file : platform::listFolder("", kSavedGamePattern)) {
        if (file.isFolder || rows.size() == kMaxMenuListRows)
            continue;
        SaveHeader header;
        // A file with an unreadable header or an empty label is still listed, under its file name,
        // so that it can be selected and deleted.
        const bool labelled = save_ReadHeader(file.name, header) && !header.label.empty();
        rows.push_back({.text = {file.name},
                        .name = labelled ? header.label.view() : file.name,
                        .value = 1,
                        .time = file.modifiedSeconds});
    }
    // Descending by time; files with equal times stay in the order in which the folder listed
    // them.
    std::ranges::stable_sort(rows, std::greater(), &MenuListRow::time);

    // A deletion can leave the old scroll position past the end. The inner max keeps the upper
    // bound at 0 when there are fewer games than buttons, since std::clamp needs a bound that is
    // not below the lower one.
    frontend_List.top = std::clamp(frontend_List.top, 0, std::max(frontend_List.count() - kMenuListButtons, 0));
    frontend_FillListButtons(buttonBaseName);
    frontend_State.screenItemCount = frontend_List.count();
}

bool hasFile(const MenuListRow* row)
{
    // Accepts null, for a button with no row behind it. The file is looked up again because it may
    // have gone since the list was built.
    return row && file_LooseExists(row->text);
}

const MenuListRow* selectedGame()
{
    const MenuListRow* last = nullptr;
    for (const MenuListRow& row : frontend_List.rows)
        if (row.selected && hasFile(&row))
            last = &row;
    return last;
}

} // namespace

void initloadgame(const MenuScreenItem& item)
{
    frontend_Texts.pilotLine = menu_GetString("MM_Curentpilot", "!CURRENT PILOT: ");
    frontend_Texts.pilotLine.append(profile_Current().name);
    frontend_List.top = 0;
    buildList(item.data);
    // The row buttons are named by the base name and a number, so the one ending in 0 leads to
    // their group.
    if (const MenuButton* firstRow = menu_Primitives.buttons.find(std::string(item.data.view()) + '0'))
        menu_SelectGroupButton(firstRow->group);
}

bool loadgame_slct(MenuButton& button, int parameter)
{
    MenuListRow* row = frontend_List.row(button.value);
    if (parameter == kMenuRefresh) {
        // The highlight follows the selected game when the list scrolls.
        if (!row)
            button.state = MenuState::Disabled;
        else if (row->selected)
            button.state = MenuState::Pressed;
        else if (button.state != MenuState::Lit)
            button.state = MenuState::Normal;
        return hasFile(row);
    }
    // Marks the clicked row and clears the others, so at most one is selected. Clicking a button
    // without a row, or a row whose file is gone, clears the selection altogether.
    for (MenuListRow& other : frontend_List.rows)
        other.selected = &other == row && hasFile(row);
    return false;
}

bool loadgame_del(MenuButton& button, int parameter)
{
    if (parameter == kMenuRefresh)
        return false;
    for (const MenuListRow& row : frontend_List.rows)
        if (row.selected)
            platform::removeFile(row.text);
    // The button's param1 must hold the same base name that initloadgame took from its item, as it
    // is also compared with the scrollbars' bar buttons below.
    buildList(button.param1);
    for (const MenuScrollbar* scrollbar : menu_Primitives.scrollbars)
        if (str_EqualNoCase(scrollbar->barButton, button.param1))
            menu_SetScrollRange(scrollbar->name, frontend_List.count());
    menu_SelectGroupButton(std::abs(button.group));
    return false;
}

bool loadgame_play(MenuButton&, int parameter)
{
    const MenuListRow* game = parameter != kMenuRefresh ? selectedGame() : nullptr;
    if (!game)
        return false;
    // The mission would be started for nothing, and the player left in it without the game they asked for.
    if (!save_IsReadable(game->text)) {
        const std::string text = str_Format("The saved game %s is damaged, and cannot be loaded.", game->text.view());
        errlog_Write(text);
        main_MessageBox(text, kProductTitle, platform::BoxButtons::Ok, platform::BoxIcon::Warning);
        return false;
    }
    frontend_PrepareGame();
    gameloop_State.pendingSave = 1;
    gameloop_State.pendingSaveFile = game->text.view();
    // With campaign 0, addCampaignResult returns early, so the loaded game is not credited to a
    // campaign mission chosen before.
    profile_Campaign = {};
    frontend_ChooseSinglePlayer();
    frontend_RecordReturnMenu();
    frontend_LeaveForGame();
    return false;
}
