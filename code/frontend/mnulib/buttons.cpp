/*
 * Lays out menu buttons and turns mouse and key input into calls of their callbacks. The input
 * functions mark a button with activationPending, and activate uses up the mark, shows the press
 * and runs the callback. Since a callback may leave the screen or destroy the menus, the loops ask
 * a MenuPass before they go on. Buttons that share a positive group number exclude one another,
 * and those with the matching negative number are enabled or disabled with the choice.
 */
#include "frontend/mnulib/buttons.h"

#include "frontend/mnulib/drawing.h"
#include "frontend/mnulib/images.h"
#include "frontend/mnulib/library.h"
#include "frontend/mnulib/sounds.h"
#include "frontend/mnulib/text_entry.h"

#include <utility>

namespace {

// Counted down by one per mouse or key call that reaches the button, so a press blocks it for 16
// of them.
constexpr int kPressUpdates = 16;
constexpr int kLabelHitMargin = 5;

void call(const MenuBinding<MenuButtonCallback>& callback, MenuButton& button)
{
    if (callback.function)
        callback.function(button, button.parameter);
}

void setGroupState(int group, MenuState state)
{
    for (MenuButton* button : menu_Primitives.buttons)
        if (button->group == group)
            button->state = state;
}

// The refresh asks the button's callback whether the choice holds. For group 3, the answer also
// enables or disables the buttons of group -3.
void chooseInGroup(MenuButton& button)
{
    setGroupState(button.group, MenuState::Normal);
    button.state = MenuState::Pressed;
    const bool on = menu_RefreshButton(button);
    if (!on)
        button.state = MenuState::Normal;
    setGroupState(-button.group, on ? MenuState::Normal : MenuState::Disabled);
}

// True when a callback ran, which may have left the screen or destroyed the menus.
bool activate(MenuButton& button)
{
    button.activationPending = false;
    if (button.flags.has(MenuButtonFlag::Checkbox))
        button.checked = !button.checked;
    else
        button.countdown = kPressUpdates;
    button.state = MenuState::Pressed;
    menu_PlayButtonSound(button.pressSound, menu_Sounds.buttonDown);
    if (!button.onActivate.function)
        return false;
    if (button.group > 0)
        chooseInGroup(button);
    menu_EndTextEntry();
    // Comes last, since the button may no longer exist afterwards.
    call(button.onActivate, button);
    return true;
}

// Whether the button ignores this input. A press that still shows wears off meanwhile.
bool waitOutPress(MenuButton& button)
{
    if (button.state == MenuState::Pressed && button.countdown > 0) {
        --button.countdown;
        return true;
    }
    return button.state == MenuState::Disabled;
}

void pointerOver(MenuButton& button)
{
    // The old value is false just on entry, so the sound and the callback come once per visit.
    if (!std::exchange(button.pointerInside, true)) {
        menu_PlayButtonSound(button.hoverInSound, menu_Sounds.buttonHoverIn);
        call(button.onHoverIn, button);
    }
    if (!button.checked)
        button.state = MenuState::Lit;
    // A plain button fires on release: held is set while the mouse button is down and becomes a
    // pending activation when it is up. An ActiveOnDown button fires at once, and if it is kept
    // down and stays Pressed, again when its countdown has run out.
    if (!menu_Library.leftDown)
        button.activationPending |= std::exchange(button.held, false);
    else if (button.flags.has(MenuButtonFlag::ActiveOnDown))
        button.activationPending = true;
    else
        button.held = true;
}

void pointerAway(MenuButton& button)
{
    // Moving off before the release cancels the click.
    button.held = false;
    button.state = button.checked ? MenuState::Pressed : MenuState::Normal;
    if (button.pointerInside) {
        menu_PlayButtonSound(button.hoverOutSound, menu_Sounds.buttonHoverOut);
        call(button.onHoverOut, button);
        button.pointerInside = false;
    }
}

// Needs a font and a string. A centred label 100 wide and 20 high at x 200, y 50 starts at 150,
// and the margin makes the rectangle 145, 45 to 255, 75.
MenuRect labelHitRect(const MenuButton& button)
{
    const MenuSize size = menu_MeasureText(*button.font, button.string->text, button.scale);
    const int x = menu_PlainLabelLeft(button, size.width);
    return {x - kLabelHitMargin, button.box.y - kLabelHitMargin, x + size.width + kLabelHitMargin,
            button.box.y + size.height + kLabelHitMargin};
}

} // namespace

// A button without a callback counts as available.
bool menu_RefreshButton(MenuButton& button)
{
    return !button.onActivate.function || button.onActivate.function(button, kMenuRefresh);
}

void menu_SelectGroupButton(int group, std::string_view buttonName)
{
    if (group == 0)
        return;
    MenuButton* selection = nullptr;
    for (MenuButton* button : menu_Primitives.buttons) {
        if (button->group != group)
            continue;
        button->state = MenuState::Normal;
        if (selection)
            continue;
        // Without a name, the first button whose callback accepts a refresh wins, and one with no
        // callback is passed over.
        if (buttonName.empty() ? button->onActivate.function && menu_RefreshButton(*button)
                               : str_EqualNoCase(button->name, buttonName)) {
            button->state = MenuState::Pressed;
            selection = button;
        }
    }
    // Disabled first and released at the end, once the choice has proved usable.
    setGroupState(-group, MenuState::Disabled);
    if (!selection)
        return;

    // Watches the callback below, after which the selection may point to a destroyed button. The
    // refresh comes after it because the callback may have changed the answer.
    const MenuPass pass;
    if (!selection->flags.any())
        call(selection->onActivate, *selection);
    if (!pass.destroyed() && menu_RefreshButton(*selection))
        setGroupState(-group, MenuState::Normal);
}

void menu_BindButtonLabel(MenuButton& button)
{
    if (!button.font)
        button.font = menu_FindFont(button.fontName);
    if (button.flags.has(MenuButtonFlag::TextEntry)) {
        if (MenuText* text = menu_FindText(button.stringName))
            button.label = menu_ShownText(*text);
    } else if (button.group == 0) {
        // Looked up anew at each call, as the string follows the button's value. A grouped button
        // keeps the string it first found.
        button.string = menu_FindListString(button.stringName, button.value);
    } else if (!button.string) {
        button.string = menu_FindString(button.stringName);
    }
}

// For a label 100 wide at x 200, Left gives 200, Right 100 and neither 150. Left wins if both are
// set.
int menu_PlainLabelLeft(const MenuButton& button, int labelWidth)
{
    if (button.flags.has(MenuButtonFlag::Left))
        return button.box.x;
    return button.box.x - (button.flags.has(MenuButtonFlag::Right) ? labelWidth : labelWidth / 2);
}

void menu_LayOutButton(MenuButton& button)
{
    menu_BindButtonLabel(button);
    if (!button.flags.has(MenuButtonFlag::Browser))
        button.image = menu_AcquireImage(button.imageName);

    const MenuBox& box = button.box;
    // The cells divide the height, so an image 120 high with 4 cells gives a hit height of 30. An
    // image goes before the label, and with neither the rectangle stays as it was.
    if (button.image)
        button.hitRect = {box.x, box.y, box.x + button.image->width,
                          box.y + button.image->height / button.image->cells};
    else if (button.font && button.string)
        button.hitRect = labelHitRect(button);
    if (button.string && button.string->hotIndex >= 0)
        button.hotKey = str_UpperChar(button.string->text[std::size_t(button.string->hotIndex)]);
    button.laidOut = true;
}

void menu_ButtonsTakeMouse(const MenuWindow& window)
{
    if (menu_IsKeyCaptureOn())
        return;
    const MenuPass pass;
    const MenuPoint mouse = menu_ToLayout({mouse_State.x, mouse_State.y});
    for (MenuButton* button : window.buttons) {
        // The chosen button of a group is left alone, or pointerAway would take away its pressed
        // look.
        if (waitOutPress(*button) || (button->group > 0 && button->state == MenuState::Pressed))
            continue;
        // Hit rectangles are relative to the window, so its corner is taken off the pointer's
        // position first.
        if (button->hitRect.contains({mouse.x - window.box.x, mouse.y - window.box.y}))
            pointerOver(*button);
        else
            pointerAway(*button);
        // A hover callback may have stopped the pass already, so that is tested before the button
        // is used again.
        if (!pass.stopped() && button->activationPending && activate(*button))
            menu_Library.stopped = true;
        if (pass.stopped())
            return;
    }
}

void menu_ButtonsTakeKey(char character)
{
    const MenuPass pass;
    for (const MenuWindow* window : menu_Primitives.windows) {
        for (MenuButton* button : window->buttons) {
            if (!window->visible || pass.stopped())
                break;
            // Stands before the key test, so a disabled button does not use up a key that a later
            // one may answer.
            if (waitOutPress(*button))
                continue;
            if (character != '\0' && str_UpperChar(character) == button->hotKey) {
                // Spent on the first match, so one key marks one button; the loop goes on for
                // countdowns and for buttons already pending.
                character = '\0';
                button->activationPending = true;
            }
            if (button->activationPending)
                activate(*button);
        }
    }
}
