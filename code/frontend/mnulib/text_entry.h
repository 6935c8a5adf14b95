#pragma once

// Typing into a text's buffer, and who gets the keys meanwhile.

#include <string_view>

struct MenuText;

// False when the text has no buffer.
bool menu_BeginTextEntry(std::string_view textName);
void menu_EndTextEntry();
bool menu_IsTextEntryActive();

// The text being typed into, or null.
MenuText* menu_GetTextEntryState();

// Keeps the keys from the buttons.
void menu_SetTextCapture(bool on);
bool menu_IsTextCaptureOn();

// Keeps the keys and the mouse from them, while a control is being remapped.
void menu_SetKeyCapture(bool on);
bool menu_IsKeyCaptureOn();

// Takes every queued key.
void menu_TextEntryTakeKeys();

// Advances the caret's blinking by one drawing, and tells whether it shows.
bool menu_BlinkCaret();
