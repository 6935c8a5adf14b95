/*
 * Turns the item records of a named menu screen into a running screen and drives it frame by
 * frame. Activation installs windows and callbacks, selects group defaults, runs init callbacks,
 * refreshes buttons and builds scroll bars, in that order. Updating then animates sprites, hands
 * out mouse and keys and runs the timed pump. The running screen's callbacks and cursor live in
 * one shared record. Callbacks may change or destroy the menus in the middle of a loop, so the
 * steps test a MenuPass before going on.
 */
#include "frontend/mnulib/screens.h"

#include "app/shell.h"
#include "audio/music.h"
#include "frontend/mnulib/buttons.h"
#include "frontend/mnulib/drawing.h"
#include "frontend/mnulib/images.h"
#include "frontend/mnulib/library.h"
#include "frontend/mnulib/scrollbars.h"
#include "frontend/mnulib/text_entry.h"
#include "platform/clock.h"

#include <utility>

namespace {

constexpr int kPumpTicksPerSecond = 60;
constexpr int kHighestZOrder = 10;

struct ScreenState {
    MenuAction pump = nullptr;
    std::uint32_t pumpInterval = 0; // Timer ticks
    std::uint32_t pumpDue = 0;
    MenuAction render = nullptr;
    MenuCursor* cursor = nullptr;
    MenuKeyHook keyHook = nullptr;
};

ScreenState screens;

std::vector<const MenuScreenItem*> itemsOf(std::string_view screen)
{
    std::vector<const MenuScreenItem*> items;
    for (const MenuScreenItem* item : menu_Primitives.screenItems)
        if (str_EqualNoCase(item->name, screen))
            items.push_back(item);
    return items;
}

void install(const MenuScreenItem& item)
{
    if (item.kind == MenuItemKind::Window) {
        menu_ShowWindow(item.target);
    } else if (item.kind == MenuItemKind::MusicVariable) {
        music_SetVariable(item.number, item.musicValue);
    } else if (item.kind == MenuItemKind::Cursor) {
        menu_SetCursor(item.target);
    } else if (item.kind == MenuItemKind::Pump) {
        screens.pump = item.onFrame.function;
        screens.pumpInterval = std::uint32_t(math_FloatToInt(item.pumpSeconds * kPumpTicksPerSecond));
        // Puts the due tick one interval back, so that the first run need not wait a full
        // interval. With 0.5 seconds the interval is 30 ticks, and at tick 1000 the due tick is
        // 970, already past at the next update.
        screens.pumpDue = sys_GetTimerTicks() - screens.pumpInterval;
    } else if (item.kind == MenuItemKind::Render) {
        screens.render = item.onFrame.function;
    }
}

// Buttons of groups keep the states that their groups have just given them.
void resetButtons(const MenuPass& pass)
{
    for (const MenuWindow* window : menu_Primitives.windows) {
        for (MenuButton* button : window->buttons) {
            // Tested for each button, because a refresh may hide the window or destroy the menus.
            // The break leaves only this window's loop.
            if (!window->visible || pass.destroyed())
                break;
            if (button->group == 0)
                button->state = MenuState::Normal;
            menu_RefreshButton(*button);
        }
    }
}

// Returns the item count that holds from here on.
int setUpScrollbar(const MenuScrollDef& definition, int itemCount)
{
    MenuScrollbar* scrollbar = menu_BuildScrollbar(definition);
    if (!scrollbar)
        return itemCount;
    if (scrollbar->onScroll)
        itemCount = scrollbar->onScroll(*scrollbar, kMenuAskItemCount);
    menu_SetScrollRange(definition.name, itemCount);
    return itemCount;
}

void animate(MenuSprite& sprite)
{
    // With a rate of 3, two calls only count and the third moves to the next cell. A rate of 0 or
    // 1 moves on at each call.
    if (!sprite.image || ++sprite.step < sprite.rate)
        return;
    sprite.step = 0;
    sprite.cell = (sprite.cell + 1) % sprite.image->cells;
}

void updateWindows(const MenuPass& pass)
{
    for (const MenuWindow* window : menu_Primitives.windows) {
        if (!window->visible || pass.stopped())
            continue;
        for (MenuSprite* sprite : window->sprites)
            animate(*sprite);
        menu_ButtonsTakeMouse(*window);
        if (!pass.stopped())
            menu_ScrollbarsTakeMouse(*window);
    }
}

void takeKeys()
{
    // Text entry empties the key queue itself. Text capture alone leaves the keys queued, and
    // otherwise one key is taken per update.
    if (menu_IsTextEntryActive())
        return menu_TextEntryTakeKeys();
    if (menu_IsTextCaptureOn())
        return;
    // A key that the hook consumes still leads to a call for the buttons, but with a null
    // character.
    if (const KeyEvent event = kbd_PopKey())
        menu_ButtonsTakeKey(screens.keyHook && screens.keyHook(event) ? '\0' : char(event.character));
}

void moveCursor(MenuCursor& cursor)
{
    cursor.position = menu_ToLayout({mouse_State.x - cursor.hotSpot.x, mouse_State.y - cursor.hotSpot.y});
}

void pumpIfDue()
{
    const std::uint32_t now = sys_GetTimerTicks();
    // The signed difference keeps the comparison right when the tick counter wraps around.
    if (!screens.pump || std::int32_t(now - screens.pumpDue) <= 0)
        return;
    // Set before the call, because a pump that activates another screen installs that screen's due
    // tick, which a later write would overwrite.
    screens.pumpDue = now + screens.pumpInterval;
    screens.pump();
}

} // namespace

bool menu_HasScreen(std::string_view screen)
{
    return !itemsOf(screen).empty();
}

void menu_ActivateScreen(std::string_view screen, int itemCount)
{
    menu_Library.stopped = false;
    const MenuPass pass;
    const std::vector<const MenuScreenItem*> items = itemsOf(screen);
    for (const MenuScreenItem* item : items)
        if (!pass.stopped())
            install(*item);
    for (const MenuScreenItem* item : items)
        if (item->kind == MenuItemKind::GroupDefault && !pass.destroyed())
            menu_SelectGroupButton(item->number, item->target);
    // Init callbacks find the group defaults already selected, and what they change is in place
    // when the buttons are refreshed.
    for (const MenuScreenItem* item : items)
        if (item->kind == MenuItemKind::Init && item->onScreen.function && !pass.destroyed())
            item->onScreen.function(*item);
    resetButtons(pass);
    for (const MenuScreenItem* item : items)
        if (item->scroll && !pass.destroyed())
            itemCount = setUpScrollbar(*item->scroll, itemCount);
    // Comes last, when the new windows have acquired their images, to let go of what
    // menu_DeactivateScreen kept.
    menu_FreeKeptImages();
}

void menu_DeactivateScreen(std::string_view screen)
{
    // Drops the pump and render callbacks before the uninit callbacks run. The cursor and the key
    // hook carry over.
    screens = {.cursor = screens.cursor, .keyHook = screens.keyHook};
    const MenuPass pass;
    const std::vector<const MenuScreenItem*> items = itemsOf(screen);
    for (const MenuScreenItem* item : items)
        if (item->kind == MenuItemKind::Uninit && item->onScreen.function && !pass.destroyed())
            item->onScreen.function(*item);
    if (pass.destroyed())
        return;
    // Must come before the windows are hidden, since hiding releases their images.
    menu_KeepImages();
    for (const MenuScreenItem* item : items) {
        if (item->kind == MenuItemKind::Window)
            menu_HideWindow(item->target);
        else if (item->kind == MenuItemKind::Cursor)
            screens.cursor = nullptr;
    }
}

void menu_Update()
{
    menu_FreeDestroyed();
    menu_Library.stopped = false;
    ++menu_Library.updateCount;
    // The exchange stands first so that the flag is cleared even while the button is held. A
    // flagged press counts as down for this update even if the button is up again.
    menu_Library.leftDown =
        std::exchange(menu_Library.leftWentDown, false) || mouse_State.buttons.has(MouseButton::Left);
    const MenuPass pass;
    updateWindows(pass);
    if (!pass.destroyed())
        takeKeys();
    if (pass.stopped())
        return;
    if (screens.cursor) {
        moveCursor(*screens.cursor);
        if (screens.cursor->sprite)
            animate(*screens.cursor->sprite);
    }
    pumpIfDue();
}

void menu_Render()
{
    ++menu_Library.renderCount;
    menu_Clock = platform::tickCount();
    const MenuPass pass;
    // One round per z-order from 0 to 10 draws higher windows over lower ones, and windows of
    // equal order as their records follow each other. A window outside that range is not drawn
    // here.
    for (int zOrder = 0; zOrder <= kHighestZOrder && !pass.destroyed(); ++zOrder)
        for (MenuWindow* window : menu_Primitives.windows)
            if (window->visible && window->zOrder == zOrder && !pass.destroyed())
                menu_DrawWindow(*window);
    if (screens.render && !pass.destroyed())
        screens.render();
    if (screens.cursor)
        menu_DrawCursor(*screens.cursor);
}

void menu_ShowWindow(std::string_view name)
{
    MenuWindow* window = menu_FindWindow(name);
    if (!window || window->visible)
        return;
    // Acquires one image for the window and one for each sprite. menu_HideWindow releases the same
    // set, and the visible flag keeps the two in balance.
    window->image = menu_AcquireImage(window->imageName);
    for (const MenuSprite* sprite : window->sprites)
        menu_AcquireImage(sprite->imageName);
    window->visible = true;
}

void menu_HideWindow(std::string_view name)
{
    MenuWindow* window = menu_FindWindow(name);
    if (!window || !window->visible)
        return;
    window->visible = false;
    window->image = nullptr;
    menu_ReleaseImage(window->imageName);
    for (const MenuSprite* sprite : window->sprites)
        menu_ReleaseImage(sprite->imageName);
}

void menu_SetCursor(std::string_view name)
{
    if (MenuCursor* cursor = menu_FindCursor(name)) {
        screens.cursor = cursor;
        moveCursor(*cursor);
    }
}

const MenuCursor* menu_GetCursor()
{
    return screens.cursor;
}

void menu_SetKeyHook(MenuKeyHook hook)
{
    screens.keyHook = hook;
}

void menu_ResetScreens()
{
    screens = {};
    menu_EndTextEntry();
    menu_SetKeyCapture(false);
}
