/*
 * Keeps the one global set of menu registries and answers lookups by name in it. Each lookup scans
 * its registry for the first match without regard to case, and most of them trace a name that is
 * missing. The text functions build on these lookups: the bind functions choose where a text's
 * content comes from, and menu_ShownText later picks the buffer, the copy or the named string, in
 * that order.
 */
#include "frontend/mnulib/primitives.h"

#include "frontend/mnulib/trace.h"

MenuPrimitives menu_Primitives;

namespace {

// For references that must resolve: an empty name or "NULL" is searched for and traced like any
// other.
template <typename Primitive>
Primitive* findOrComplain(const MenuRegistry<Primitive>& registry, std::string_view kind, std::string_view name)
{
    Primitive* primitive = registry.find(name);
    if (!primitive)
        menu_Trace("ERROR - [%s] primative (%s) was not found.", kind, name);
    return primitive;
}

// For references that may be left out: an empty name or "NULL" gives null without a trace, so null
// alone does not tell an omitted name from a missing one.
template <typename Primitive>
Primitive* findIfNamed(const MenuRegistry<Primitive>& registry, std::string_view kind, std::string_view name)
{
    return menu_IsNamed(name) ? findOrComplain(registry, kind, name) : nullptr;
}

} // namespace

bool menu_IsNamed(std::string_view name)
{
    // The comparison ignores case, so "null" counts as unnamed too.
    return !name.empty() && !str_EqualNoCase(name, "NULL");
}

MenuWindow* menu_FindWindow(std::string_view name)
{
    return findIfNamed(menu_Primitives.windows, "WND", name);
}

MenuButton* menu_FindButton(std::string_view name)
{
    return findOrComplain(menu_Primitives.buttons, "BUTTON", name);
}

MenuText* menu_FindText(std::string_view name)
{
    return findOrComplain(menu_Primitives.texts, "TEXT", name);
}

MenuFont* menu_FindFont(std::string_view name)
{
    return findIfNamed(menu_Primitives.fonts, "FONT", name);
}

const MenuString* menu_FindString(std::string_view name)
{
    return findIfNamed(menu_Primitives.strings, "STRING", name);
}

MenuImage* menu_FindImage(std::string_view name)
{
    return findIfNamed(menu_Primitives.images, "IMAGE", name);
}

MenuSprite* menu_FindSprite(std::string_view name)
{
    return findOrComplain(menu_Primitives.sprites, "SPRITE", name);
}

MenuCursor* menu_FindCursor(std::string_view name)
{
    return findOrComplain(menu_Primitives.cursors, "CURSOR", name);
}

const MenuColor* menu_FindColor(std::string_view name)
{
    return findOrComplain(menu_Primitives.colors, "RGB", name);
}

MenuScrollbar* menu_FindScrollbar(std::string_view name)
{
    // Searches the registry directly, so a missing scroll bar leaves no trace.
    return menu_Primitives.scrollbars.find(name);
}

const MenuString* menu_FindListString(std::string_view list, int number)
{
    // The first element with both the number and the list's name decides. If its string is missing
    // the result is null; the list's own name is tried only when no element matches.
    for (const MenuListElement* element : menu_Primitives.listElements)
        if (element->number == number && str_EqualNoCase(element->name, list))
            return menu_FindString(element->element);
    return menu_FindString(list);
}

std::string_view menu_GetString(std::string_view name, std::string_view fallback)
{
    const MenuString* string = menu_FindString(name);
    return string ? string->text : fallback;
}

MenuText* menu_BindTextBuffer(std::string_view textName, MenuTextBuffer buffer, MenuAction onEnter, MenuAction onEscape)
{
    MenuText* text = menu_FindText(textName);
    if (text) {
        // An older copy may stay, since a buffer takes precedence over it. Callbacks that are left
        // out clear earlier ones.
        text->buffer = buffer;
        text->onEnter = onEnter;
        text->onEscape = onEscape;
    }
    return text;
}

MenuText* menu_BindTextCopy(std::string_view textName, std::string_view content)
{
    MenuText* text = menu_FindText(textName);
    if (text) {
        text->copy = std::string(content);
        // Without this the old buffer would still be shown instead of the copy.
        text->buffer.reset();
    }
    return text;
}

void menu_SetText(std::string_view textName, std::string_view content)
{
    const MenuText* text = menu_FindText(textName);
    if (!text)
        menu_Trace("ERROR - [TEXT] Tried to set text for (%s) but was not found.", textName);
    else if (!text->buffer)
        menu_Trace("ERROR - [TEXT] Tried to activate (%s) but was not registered.", textName);
    else
        text->buffer->assign(content);
}

void menu_SetTextState(std::string_view textName, MenuState state)
{
    // An empty name is skipped here because menu_FindText would trace it.
    if (MenuText* text = textName.empty() ? nullptr : menu_FindText(textName))
        text->state = state;
}

std::string menu_ShownText(MenuText& text)
{
    // Masking applies to the buffer alone: "abc" gives "***", while a copy or a string is shown as
    // it is.
    if (text.buffer)
        return text.masked ? std::string(text.buffer->text().size(), '*') : std::string(text.buffer->text());
    if (text.copy)
        return *text.copy;
    // A string that is found is kept for later calls; a failed lookup is repeated on each call.
    if (!text.string)
        text.string = menu_FindString(text.stringName);
    return text.string ? text.string->text : std::string();
}
