/*
 * Turns the callback names read from the menu files into functions, by looking them up in a table
 * that the caller hands over. menu_BindCallbacks walks the buttons, screen items and images in
 * menu_Primitives, so the files must be parsed first. Each name goes through bindCallback, which
 * fills the binding in place.
 */
#include "frontend/mnulib/callbacks.h"

#include "frontend/mnulib/trace.h"

namespace {

using CallbackTable = std::span<const MenuCallback>;

// Returns the row that was bound. A miss is reported when there is a role to name it by.
template <typename Function>
const MenuCallback* bindCallback(MenuBinding<Function>& binding, CallbackTable table, std::string_view role = {})
{
    for (const MenuCallback& row : table) {
        // A row of the right name but another function type is passed over, so one name can serve
        // several types; the first full match wins.
        const Function* function = std::get_if<Function>(&row.function);
        if (function && str_EqualNoCase(row.name, binding.name)) {
            binding.function = *function;
            return &row;
        }
    }
    // A function bound by an earlier table survives a miss in this one and silences the report.
    if (!binding.function && !role.empty() && menu_IsNamed(binding.name))
        menu_Trace("ERROR - %s callback function (%s) not found.", role, binding.name);
    return nullptr;
}

void bindButton(MenuButton& button, CallbackTable table)
{
    if (const MenuCallback* row = bindCallback(button.onActivate, table, "[BUTTON] activate"))
        button.parameter = row->parameter;
    bindCallback(button.onHoverIn, table, "[BUTTON] hover in");
    bindCallback(button.onHoverOut, table, "[BUTTON] hover out");
    for (MenuSoundName* sound : {&button.pressSound, &button.hoverInSound, &button.hoverOutSound})
        if (!menu_IsNamed(*sound))
            sound->clear();
}

void bindScreenItem(MenuScreenItem& item, CallbackTable table)
{
    // The scroll record is tested before the kind, so a SCROLL item whose definition was not found
    // binds nothing.
    if (item.scroll)
        bindCallback(item.scroll->onScroll, table, "[SCREEN] SCROLL");
    else if (item.kind == MenuItemKind::Init)
        bindCallback(item.onScreen, table, "[SCREEN] MENUINIT");
    else if (item.kind == MenuItemKind::Uninit)
        bindCallback(item.onScreen, table, "[SCREEN] MENUUNINIT");
    else if (item.kind == MenuItemKind::Pump)
        bindCallback(item.onFrame, table, "[SCREEN] CODEPUMP");
    else if (item.kind == MenuItemKind::Render)
        bindCallback(item.onFrame, table);
}

} // namespace

void menu_BindCallbacks(std::span<const MenuCallback> table)
{
    for (MenuButton* button : menu_Primitives.buttons)
        bindButton(*button, table);
    for (MenuScreenItem* item : menu_Primitives.screenItems)
        bindScreenItem(*item, table);
    for (MenuImage* image : menu_Primitives.images) {
        bindCallback(image->onInit, table);
        bindCallback(image->onRender, table);
        bindCallback(image->onUninit, table);
    }
}
