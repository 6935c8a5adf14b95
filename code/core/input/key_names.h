#pragma once

// What keys and bindings are called on screen. The words come from section "Keys" of the key help texts.

#include <string>

struct CommandDef;

struct KeyName {
    std::string textKey;
    std::string defaultText;
};

KeyName key_GetKeyName(int virtualKey);

// The key's text, or else its default.
std::string key_GetDisplayName(int virtualKey);

// A row's key with its modifiers, and its mouse button: "Ctrl-Q or Mouse 2".
std::string key_GetBindingText(const CommandDef& row);
