/*
 * Copies the visible part of the shared list onto numbered menu buttons; scrolling means changing
 * top and filling them again.
 */
#include "frontend/menu_list.h"

#include "core/base/format.h"
#include "frontend/mnulib/primitives.h"

MenuList frontend_List;

void frontend_FillListButtons(std::string_view baseName, int buttons)
{
    for (int offset = 0; offset < buttons; ++offset) {
        MenuButton* button = menu_Primitives.buttons.find(str_Format("%s%d", baseName, offset));
        if (!button)
            continue;
        // With top at 5, button 3 gets 8. Past the last row the number is still set, and only the
        // label is emptied.
        button->value = frontend_List.top + offset;
        if (const MenuListRow* row = frontend_List.row(button->value))
            button->label = row->title.empty() ? row->name.view() : row->title;
        else
            button->label.clear();
    }
}
