/*
 * Gives option callbacks their shared behavior: greying, marking a choice, and changing an int
 * setting that the caller owns. Step and toggle copy the setting to the button even on a refresh,
 * so the button shows the current value.
 */
#include "frontend/option_buttons.h"

#include "frontend/mnulib/scrollbars.h"

void option_Enable(MenuButton& button, bool enabled)
{
    // Only a disabled button is set back to Normal, so a highlighted or pressed one keeps its
    // state.
    if (!enabled)
        button.state = MenuState::Disabled;
    else if (button.state == MenuState::Disabled)
        button.state = MenuState::Normal;
    menu_SetTextState(button.param2, enabled ? MenuState::Normal : MenuState::Disabled);
}

void option_ShowChosen(MenuButton& button, bool chosen)
{
    if (chosen && button.state != MenuState::Disabled)
        button.state = MenuState::Pressed;
    else if (button.state == MenuState::Pressed)
        button.state = MenuState::Normal;
}

void option_ShowChecked(MenuButton& button, bool checked)
{
    button.checked = checked;
    option_ShowChosen(button, checked);
}

int option_Number(const MenuButton& button)
{
    return str_ToInt(button.param1);
}

bool option_Step(MenuButton& button, int parameter, int& setting, int lowest, int highest)
{
    if (parameter != kMenuRefresh) {
        const int stepped = setting + option_Number(button);
        setting = stepped < lowest ? highest : stepped > highest ? lowest : stepped;
    }
    button.value = setting;
    return true;
}

bool option_Toggle(MenuButton& button, int parameter, int& setting)
{
    // A parameter of 1 flips between 0 and 1. A refresh changes nothing only as long as
    // kMenuRefresh is 0.
    setting ^= parameter;
    button.value = setting;
    return setting != 0;
}

MenuScrollbar* option_Scroll(MenuButton& arrow, int parameter, int step)
{
    if (parameter == kMenuRefresh || !arrow.scrollbar || arrow.scrollbar->disabled)
        return nullptr;
    menu_ScrollBy(*arrow.scrollbar, step);
    return arrow.scrollbar;
}
