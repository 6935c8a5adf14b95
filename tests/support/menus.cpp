/*
 * Looks up a menu button and its window by name, works out the button's centre on the screen and
 * moves the scenario's mouse there, with a click if wanted.
 */
#include "tests/support/menus.h"

#include "app/game_state.h"
#include "frontend/mnulib/library.h"
#include "tests/support/scenario.h"

void pointAtButton(Scenario& game, std::string_view buttonName)
{
    const MenuButton* button = menu_FindButton(buttonName);
    const MenuWindow* window = button ? menu_FindWindow(button->windowName) : nullptr;
    ASSERT_TRUE(window && window->visible) << buttonName << " is not on the screen " << shownScreen();
    const MenuRect& area = button->hitRect;
    // The hit rectangle is relative to its window: with the window at x 100 and a button from 20
    // to 60, the centre is 140 before menu_ToScreen converts it.
    const MenuPoint centre =
        menu_ToScreen({window->box.x + (area.left + area.right) / 2, window->box.y + (area.top + area.bottom) / 2});
    game.moveMouseTo(centre.x, centre.y);
}

void clickButton(Scenario& game, std::string_view buttonName)
{
    pointAtButton(game, buttonName);
    game.click();
}

std::string_view shownScreen()
{
    return state_GetHistoryMenu(state_GetHistoryTop());
}
