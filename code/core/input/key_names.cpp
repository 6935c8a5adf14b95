/*
 * Turns virtual keys and command rows into the words shown for them. key_GetKeyName gives a key's
 * text key and default, key_GetDisplayName looks that pair up in the help texts, and
 * key_GetBindingText joins modifiers, key and mouse button into one string. Nothing is cached, so
 * each call looks its texts up again.
 */
#include "core/input/key_names.h"

#include "core/base/format.h"
#include "core/files/text_lookup.h"
#include "core/input/command_table.h"
#include "platform/virtual_keys.h"

namespace {

// The code is a virtual key in the first table and a mouse mask in the second. The text key finds
// the words in the help texts, and the default stands in for them.
struct NamedInput {
    int code;
    const char* textKey;
    const char* defaultText;
};

constexpr int kNumpadDigits = 10;
constexpr int kFunctionKeys = 24;

// clang-format off
constexpr NamedInput kNamedKeys[] = {
    {0x01, "LBUTTON", "XXMouse 1"},
    {0x02, "RBUTTON", "XXMouse 2"},
    {0x03, "CANCEL", "XXCancel"},
    {0x04, "MBUTTON", "XXMouse 3"},
    {0x08, "BACK", "XXBackspace"},
    {0x09, "TAB", "XXTab"},
    {0x0C, "CLEAR", "XXClear"},
    {0x0D, "RETURN", "XXEnter"},
    {0x10, "SHIFT", "XXShift"},
    {0x11, "CONTROL", "XXCtrl"},
    {0x12, "MENU", "XXAlt"},
    {0x13, "PAUSE", "XXPause"},
    {0x14, "CAPITAL", "XXCaps Lock"},
    {0x15, "HANGUL", "XXHangul"},
    {0x17, "JUNJA", "XXJunja"},
    {0x18, "FINAL", "XXFinal"},
    {0x19, "HANJA", "XXHanja"},
    {0x1B, "ESCAPE", "XXEsc"},
    {0x1C, "CONVERT", "XXConvert"},
    {0x1D, "NONCONVERT", "XXNon Convert"},
    {0x1E, "ACCEPT", "XXAccept"},
    {0x1F, "MODECHANGE", "XXModechange"},
    {0x20, "SPACE", "XXSpace"},
    {0x21, "PRIOR", "XXPage Up"},
    {0x22, "NEXT", "XXPage Down"},
    {0x23, "END", "XXEnd"},
    {0x24, "HOME", "XXHome"},
    {0x25, "LEFT", "XXLeft"},
    {0x26, "UP", "XXUp"},
    {0x27, "RIGHT", "XXRight"},
    {0x28, "DOWN", "XXDown"},
    {0x29, "SELECT", "XXSelect"},
    {0x2A, "PRINT", "XXPrint Screen"},
    {0x2B, "EXECUTE", "XXExecute"},
    {0x2C, "SNAPSHOT", "XXSnapshot"},
    {0x2D, "INSERT", "XXInsert"},
    {0x2E, "DELETE", "XXDelete"},
    {0x2F, "HELP", "XXHelp"},
    {0x5B, "LWIN", "XXLwin"},
    {0x5C, "RWIN", "XXRwin"},
    {0x5D, "APPS", "XXApps"},
    {0x6A, "MULTIPLY", "XXNumpad *"},
    {0x6B, "ADD", "XXNumpad +"},
    {0x6C, "SEPARATOR", "XXSeparator"},
    {0x6D, "SUBTRACT", "XXNumpad -"},
    {0x6E, "DECIMAL", "XXNumpad ."},
    {0x6F, "DIVIDE", "XXNumpad /"},
    {0x90, "NUMLOCK", "XXNumlock"},
    {0x91, "SCROLL", "XXScroll Lock"},
    {0xA0, "LSHIFT", "XXLeft Shift"},
    {0xA1, "RSHIFT", "XXRight Shift"},
    {0xA2, "LCONTROL", "XXLeft Ctrl"},
    {0xA3, "RCONTROL", "XXRight Ctrl"},
    {0xA4, "LMENU", "XXLeft Alt"},
    {0xA5, "RMENU", "XXRight Alt"},
    {0xBA, ";", "XX;"},
    {0xBB, "=", "XX="},
    {0xBC, ",", "XX,"},
    {0xBD, "-", "XX-"},
    {0xBE, ".", "XX."},
    {0xBF, "/", "XX/"},
    {0xC0, "`", "XX`"},
    {0xDC, "\\", "XX\\"},
    {0xDE, "'", "XX'"},
    {0xF6, "ATTN", "XXAttn"},
    {0xF7, "CRSEL", "XXCRSEL"},
    {0xF8, "EXSEL", "XXEXSEL"},
    {0xF9, "EREOF", "XXEREOF"},
    {0xFA, "PLAY", "XXPLAY"},
    {0xFB, "ZOOM", "XXZOOM"},
    {0xFC, "NONAME", "XXNONAME"},
    {0xFD, "PA1", "XXPA1"},
    {0xFE, "OEM_CLEAR", "XXOEM_CLEAR"},
    {VirtualKey::LeftBracket, "[", "["},
    {VirtualKey::RightBracket, "]", "]"},
};

// These share their button text keys with the table above, so one help text serves both, while the
// defaults are spelled apart.
constexpr NamedInput kNamedMouseMasks[] = {
    {kBindLeftButton, "LBUTTON", "XXmouse 1"},
    {kBindRightButton, "RBUTTON", "XXmouse 2"},
    {kBindMiddleButton, "MBUTTON", "XXmouse 3"},
    {kBindWheelForward, "MWHLUP", "XXMouse Whl Up"},
    {kBindWheelBack, "MWHLDN", "XXMouse Whl Dn"},
};
// clang-format on

const char* keysText(std::string_view textKey, const char* defaultText)
{
    return text_GetKeyHelp("Keys", textKey, defaultText);
}

std::string keyWithModifiers(const CommandDef& row)
{
    // The modifiers come in a fixed order, whatever the row holds. Control and Alt are flags of
    // the row, but Shift is found in its modifier key. With no help texts, Q with Control reads
    // "XXCtrl - Q".
    std::string text;
    if (row.flags.has(CommandFlag::NeedsControl))
        text += keysText("Ctrl-", "XXCtrl - ");
    if (row.flags.has(CommandFlag::NeedsAlt))
        text += keysText("Alt-", "XXAlt - ");
    if (row.modifierKey == VirtualKey::Shift)
        text += keysText("Shift-", "XXShift - ");
    return text + key_GetDisplayName(row.key);
}

} // namespace

// The order of the tests matters, because many virtual keys share their number with a printable
// character. 0x27 is the Right key but also an apostrophe, so the table must be searched before
// the code is taken as a character.
KeyName key_GetKeyName(int virtualKey)
{
    for (const NamedInput& key : kNamedKeys) {
        if (key.code == virtualKey)
            return {key.textKey, key.defaultText};
    }
    // Numpad0 + 3 gives "NUMPAD3" with the default "XXNumpad 3".
    if (const int digit = virtualKey - VirtualKey::Numpad0; digit >= 0 && digit < kNumpadDigits)
        return {str_Format("NUMPAD%d", digit), str_Format("XXNumpad %d", digit)};
    // The count starts at one, so F1 + 11 gives "F12".
    if (const int number = virtualKey - VirtualKey::F1 + 1; number >= 1 && number <= kFunctionKeys)
        return {str_Format("F%d", number), str_Format("XXF%d", number)};

    // What remains is a letter or digit key, whose code is its character, or a key known only by
    // number. 'Q' gives "Q", and 0xFF gives "KEY 255" when KEY has no text of its own.
    const bool printable = virtualKey >= ' ' && virtualKey <= '~';
    const std::string name =
        printable ? std::string(1, char(virtualKey)) : str_Format("%s %d", keysText("KEY", "KEY"), virtualKey);
    return {name, name};
}

std::string key_GetDisplayName(int virtualKey)
{
    const KeyName name = key_GetKeyName(virtualKey);
    // The text may be the default that name owns, so it has to be copied into the returned string
    // before name goes.
    return keysText(name.textKey, name.defaultText.c_str());
}

std::string key_GetBindingText(const CommandDef& row)
{
    // A key of 0 means that the row has no key, and then its modifiers are not shown either.
    std::string text = row.key ? keyWithModifiers(row) : "";
    if (row.key && row.mouseMask)
        text += keysText("OR", " XXor ");
    for (const NamedInput& button : kNamedMouseMasks) {
        // The mask is compared as a whole and not bit by bit, so a row shows at most one of these
        // names.
        if (button.code == row.mouseMask)
            text += keysText(button.textKey, button.defaultText);
    }
    if (row.flags.has(CommandFlag::Reverse))
        text += " *";
    return text;
}
