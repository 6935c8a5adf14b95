/*
 * Sends queued keys into the buffer of one text at a time, and holds the flags that keep keys from
 * the buttons. One shared record names the active text. menu_BeginTextEntry sets it after ending
 * an earlier entry, and menu_TextEntryTakeKeys runs until the queue is empty or Escape or Enter
 * ends the entry.
 */
#include "frontend/mnulib/text_entry.h"

#include "core/input/keyboard.h"
#include "frontend/mnulib/drawing.h"
#include "frontend/mnulib/trace.h"

namespace {

constexpr int kCaretHalfPeriod = 32;

struct EntryState {
    MenuText* text = nullptr;
    bool textCapture = false;
    bool keyCapture = false;
    int caretCounter = kCaretHalfPeriod;
};

EntryState entry;

void append(MenuText& text, char character)
{
    const std::string before(text.buffer->text());
    text.buffer->assign(before + character);
    const MenuFont* font = menu_GetTextFont(text);
    // Measured with the character already in, since the shown text is what must fit. If it is too
    // wide, the old contents are put back. Without a font no width limit applies here.
    if (font && menu_MeasureText(*font, menu_ShownText(text), text.scale).width > text.box.width)
        text.buffer->assign(before);
}

void removeLast(const MenuTextBuffer& buffer)
{
    const std::string_view typed = buffer.text();
    // On an empty text the length wraps to the largest size, which substr cuts back to nothing.
    buffer.assign(typed.substr(0, typed.size() - 1));
}

void finish(MenuAction callback)
{
    // Runs while the entry is still active, so the callback can see which text was typed into.
    // Keys still queued afterwards are thrown away.
    if (callback)
        callback();
    menu_EndTextEntry();
    kbd_FlushQueue();
}

} // namespace

bool menu_BeginTextEntry(std::string_view textName)
{
    menu_EndTextEntry();
    MenuText* text = menu_FindText(textName);
    if (!text || !text->buffer) {
        menu_Trace("ERROR - [TEXT] Tried to activate (%s) but was not registered.", textName);
        return false;
    }
    text->caretOn = true;
    text->state = MenuState::Normal;
    entry = {.text = text, .textCapture = true, .keyCapture = entry.keyCapture};
    return true;
}

void menu_EndTextEntry()
{
    if (!entry.text)
        return;
    entry.text->caretOn = false;
    entry.text->state = MenuState::Disabled;
    entry.text = nullptr;
    entry.textCapture = false;
}

bool menu_IsTextEntryActive()
{
    return entry.text != nullptr;
}

MenuText* menu_GetTextEntryState()
{
    return entry.text;
}

void menu_SetTextCapture(bool on)
{
    entry.textCapture = on;
}

bool menu_IsTextCaptureOn()
{
    return entry.textCapture;
}

void menu_SetKeyCapture(bool on)
{
    entry.keyCapture = on;
    menu_SetTextCapture(on);
}

bool menu_IsKeyCaptureOn()
{
    return entry.keyCapture;
}

void menu_TextEntryTakeKeys()
{
    while (entry.text) {
        MenuText& text = *entry.text;
        if (!text.buffer)
            return menu_EndTextEntry();
        const KeyEvent event = kbd_PopKey();
        if (!event)
            return;
        if (event.character >= ' ' && event.character <= '~')
            append(text, char(event.character));
        else if (event.key == VirtualKey::Backspace || event.key == VirtualKey::Delete)
            removeLast(*text.buffer);
        else if (event.key == VirtualKey::Escape)
            finish(text.onEscape);
        else if (event.key == VirtualKey::Enter)
            finish(text.onEnter);
    }
}

bool menu_BlinkCaret()
{
    // The caret shows for 32 calls, while the counter goes from 32 to 1, and is hidden for 33,
    // from 0 to -32.
    if (--entry.caretCounter < -kCaretHalfPeriod)
        entry.caretCounter = kCaretHalfPeriod;
    return entry.caretCounter > 0;
}
