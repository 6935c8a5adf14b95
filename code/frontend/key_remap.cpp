/*
 * Lists the actions of the current profile and lets the player give them new keys, mouse buttons
 * or joystick buttons. Pressing a row begins a capture; pumpctrlremap then polls the devices until
 * an input is accepted or Escape is pressed, and the list is filled anew. The profile's bindings
 * are what is edited, while remap holds what the screen shows and waits for. The command table
 * changes only in keys_ApplyBindings, which copies the bindings into it before a game.
 */
#include "frontend/key_remap.h"

#include "core/base/format.h"
#include "core/files/file.h"
#include "core/files/text_lookup.h"
#include "core/input/command_table.h"
#include "core/input/joystick.h"
#include "core/input/key_names.h"
#include "core/input/keyboard.h"
#include "frontend/binding_rules.h"
#include "frontend/front_end.h"
#include "frontend/mnulib/text_entry.h"
#include "frontend/option_buttons.h"
#include "frontend/profile_file.h"

#include <algorithm>
#include <utility>

// Filled by keys_LoadDefaults. Key_default restores from here, and isReserved looks here for fixed
// actions that a profile lacks.
KeyBindings keys_Defaults;

namespace {

constexpr int kKeyMapRows = 10;

// The numbers index kByDevice in inputFor and kHeadings in select_control, so all three must keep
// the same order.
enum class InputDevice { Keyboard = 0, Mouse = 1, Joystick = 2 };

// The parameters of Input_remap.
enum class CaptureMode {
    // Takes the device whose list is shown; the other modes name their input themselves.
    ByDevice = 1,
    Key = 3,
    ModifierKey = 4,
    ModifierMouse = 5,
    Joystick = 6,
    ModifierJoystick = 7,
    JoystickAxis = 8,
};

struct InputName {
    std::uint16_t input;
    std::string_view textKey;
    const char* defaultText;
};

constexpr InputName kMouseNames[] = {
    {kBindLeftButton, "LEFT", "XXLeft"},          {kBindRightButton, "RIGHT", "XXRight"},
    {kBindMiddleButton, "MIDDLE", "XXMiddle"},    {kBindWheelForward, "MWHLUP", "XXMouse Whl Up"},
    {kBindWheelBack, "MWHLDN", "XXMouse Whl Dn"},
};

constexpr InputName kHatNames[] = {
    {kHatUpButton, "Hat_up", "!Hat Up"},
    {kHatDownButton, "Hat_down", "!Hat Down"},
    {kHatLeftButton, "Hat_left", "!Hat Left"},
    {kHatRightButton, "Hat_right", "!Hat Right"},
};

struct Capture {
    // A row of the sorted list, not an index into the profile's bindings.
    int row = 0;
    std::optional<BindingInput> kind; // None for an axis: those are set by the control options, so only Escape ends it.
    // Identifies the mouse handler for its removal. Set only when the capture waits for the mouse.
    std::optional<int> mouseSlot;
    // The press noted by the handler and not yet offered; 0 when there is none.
    std::uint16_t mousePressed = 0;
};

struct RemapState {
    std::vector<int> listed; // Indices of the profile's bindings, in the order shown.
    MenuName baseName;
    InputDevice device = InputDevice::Keyboard;
    int top = 0;
    int visibleRows = 0;
    // Present only while a row waits for an input.
    std::optional<Capture> capture;
};

RemapState remap;

// Looked up on each call, so that it follows a change of the current profile.
KeyBindings& bindings()
{
    return profile_Current().bindings;
}

bool isHidden(const KeyBinding& binding)
{
    return CommandFlags(binding.flags).has(CommandFlag::HiddenFromControls);
}

// Null for a row outside the list, such as the blank rows below a short one.
KeyBinding* listedBinding(int row)
{
    if (row < 0 || row >= int(remap.listed.size()))
        return nullptr;
    return &bindings().records[std::size_t(remap.listed[std::size_t(row)])];
}

// A profile's bindings lie in the order of the defaults, unless it was made with other defaults or lost a binding
// that it could not use; then a binding finds the defaults of its own row elsewhere, or has none.
const KeyBinding* defaultOf(std::size_t index, const KeyBinding& binding)
{
    const std::span<const KeyBinding> defaults = keys_Defaults.used();
    // Compares the row as well as the index. If the profile lost its binding at index 4, the one
    // now there was at 5 in the defaults; the rows differ and the search finds it.
    if (index < defaults.size() && defaults[index].row == binding.row)
        return &defaults[index];
    const auto found = std::ranges::find(defaults, binding.row, &KeyBinding::row);
    return found != defaults.end() ? &*found : nullptr;
}

std::string actionText(const KeyBinding& binding)
{
    // The copy keeps the text alive and terminated for as long as the call needs its pointer.
    const std::string fallback(cmd_Table[std::size_t(binding.row)].displayText);
    return text_GetKeyHelp("Text", binding.name, fallback.c_str());
}

std::string nameIn(std::span<const InputName> names, std::uint16_t input)
{
    const auto name = std::ranges::find(names, input, &InputName::input);
    // An input without a name gives an empty text, which is how an unbound mouse action shows.
    return name != names.end() ? text_GetKeyHelp("Keys", name->textKey, name->defaultText) : "";
}

std::string keyText(const KeyBinding& binding)
{
    if (binding.key == 0)
        return {};
    std::string text;
    if (CommandFlags(binding.flags).has(CommandFlag::NeedsControl))
        text += text_GetKeyHelp("Keys", "Ctrl-", "XXCtrl - ");
    if (CommandFlags(binding.flags).has(CommandFlag::NeedsAlt))
        text += text_GetKeyHelp("Keys", "Alt-", "XXAlt - ");
    // Shift is the only modifier key that is spelled out. An action that needs Ctrl and has Shift
    // as its modifier shows both, Ctrl first.
    if (binding.modifierKey == VirtualKey::Shift)
        text += text_GetKeyHelp("Keys", "Shift-", "XXShift - ");
    return text + key_GetDisplayName(binding.key);
}

std::string joystickText(std::uint8_t button)
{
    // No button at all also goes this way: 0 matches no hat direction and gives an empty text
    // instead of a button numbered 0.
    if (button == 0 || (button >= kHatUpButton && button <= kHatRightButton))
        return nameIn(kHatNames, button);
    return str_Format(text_GetKeyHelp("Keys", "JOYBUTTON", "!Button %d"), button);
}

std::string inputText(const KeyBinding& binding)
{
    switch (remap.device) {
    case InputDevice::Keyboard: return keyText(binding);
    case InputDevice::Mouse: return nameIn(kMouseNames, binding.mouseMask);
    case InputDevice::Joystick: return joystickText(binding.joystickButton);
    }
    return {};
}

void buildList()
{
    // Holds indices rather than pointers, and sorting them leaves the profile's own order alone,
    // which defaultOf relies on for its quick match.
    remap.listed.clear();
    for (int index = 0; index < bindings().count; ++index)
        if (!isHidden(bindings().records[std::size_t(index)]))
            remap.listed.push_back(index);
    // Sorted by category and then by name without regard to case. Bindings equal in both keep the
    // profile's order.
    std::ranges::stable_sort(remap.listed, [](int first, int second) {
        const KeyBinding& a = bindings().records[std::size_t(first)];
        const KeyBinding& b = bindings().records[std::size_t(second)];
        return a.category != b.category ? a.category < b.category : str_CompareNoCase(a.name, b.name) < 0;
    });
}

void labelButton(std::string_view name, int row, std::string_view label)
{
    if (MenuButton* button = menu_Primitives.buttons.find(name)) {
        // The row is stored in the button, and Input_remap reads it back to know which action was
        // pressed.
        button->value = row;
        button->label = label;
    }
}

void fillList(std::string_view baseName)
{
    // Goes through all visible rows, also those past the end of the list, so that labels from a
    // longer view are blanked. The button and the text of a row share one name.
    for (int offset = 0; offset < remap.visibleRows; ++offset) {
        const std::string name = str_Format("%s%d", baseName, offset);
        const KeyBinding* binding = listedBinding(remap.top + offset);
        labelButton(name, remap.top + offset, binding ? inputText(*binding) : "");
        menu_BindTextCopy(name, binding ? actionText(*binding) : "");
    }
}

// Its first ten buttons name actions, and the next ten their keys.
void fillKeyMap(std::string_view baseName, int top)
{
    for (int offset = 0; offset < kKeyMapRows; ++offset) {
        // Counts through the profile's bindings directly, so hidden actions appear here too and
        // nothing is sorted. With top 5, offset 3 shows binding 8: its action on button 3 and its
        // key on button 13.
        const int row = top + offset;
        const KeyBinding* binding = row < bindings().count ? &bindings().records[std::size_t(row)] : nullptr;
        labelButton(str_Format("%s%d", baseName, offset), row, binding ? actionText(*binding) : "");
        labelButton(str_Format("%s%d", baseName, kKeyMapRows + offset), row,
                    binding && binding->key != 0 ? key_GetDisplayName(binding->key) : "");
    }
}

// Only notes the press. captureMouse offers it later from the pump, so the handler is not removed
// during its own call. Other events, such as a release, leave the noted press alone.
void noteMouseEvent(MouseEvent event, Flags<MouseButton>)
{
    constexpr std::pair<MouseEvent, std::uint16_t> kPresses[] = {
        {MouseEvent::LeftDown, kBindLeftButton},     {MouseEvent::RightDown, kBindRightButton},
        {MouseEvent::MiddleDown, kBindMiddleButton}, {MouseEvent::WheelForward, kBindWheelForward},
        {MouseEvent::WheelBack, kBindWheelBack},
    };
    for (const auto& [press, mask] : kPresses)
        if (event == press && remap.capture)
            remap.capture->mousePressed = mask;
}

std::optional<BindingInput> inputFor(CaptureMode mode)
{
    constexpr BindingInput kByDevice[] = {BindingInput::Key, BindingInput::Mouse, BindingInput::Joystick};
    switch (mode) {
    case CaptureMode::ByDevice: return kByDevice[int(remap.device)];
    case CaptureMode::Key: return BindingInput::Key;
    case CaptureMode::ModifierKey: return BindingInput::ModifierKey;
    case CaptureMode::ModifierMouse: return BindingInput::ModifierMouse;
    case CaptureMode::Joystick: return BindingInput::Joystick;
    case CaptureMode::ModifierJoystick: return BindingInput::ModifierJoystick;
    case CaptureMode::JoystickAxis: break;
    }
    // Reached for the axis and for any number from a menu file that is no mode. Such a capture
    // accepts no input, and Escape ends it.
    return std::nullopt;
}

void endCapture()
{
    if (!remap.capture)
        return;
    // The slot lives inside the capture, so the handler has to go before the capture is reset.
    if (remap.capture->mouseSlot)
        mouse_AddHandler(nullptr, &*remap.capture->mouseSlot);
    remap.capture.reset();
    menu_SetKeyCapture(false);
    // Shows the new input, or the old one again after Escape.
    keys_RefreshList();
}

void beginCapture(int row, CaptureMode mode)
{
    // Pressing another row while one is waiting drops the first capture together with its mouse
    // handler.
    endCapture();
    Capture& capture = remap.capture.emplace(Capture{.row = row, .kind = inputFor(mode)});
    menu_SetKeyCapture(true);
    // The slot is created inside remap.capture, where it stays until endCapture, so the address
    // given to the mouse code remains valid.
    if (capture.kind == BindingInput::Mouse || capture.kind == BindingInput::ModifierMouse)
        mouse_AddHandler(noteMouseEvent, &capture.mouseSlot.emplace());
}

// A profile saved before the default keys listed the fixed actions holds none of them, and their inputs are theirs
// all the same.
bool isReserved(BindingInput kind, std::uint16_t input)
{
    if (binding_IsReserved(bindings(), kind, input))
        return true;
    // Collects the fixed default actions that the profile lacks, so that the same rule can test
    // them. It cannot overflow, because it takes at most the defaults, which fit in the same type.
    KeyBindings unlisted;
    for (const KeyBinding& fixed : keys_Defaults.used()) {
        const bool listed =
            std::ranges::any_of(bindings().used(), [&](const KeyBinding& binding) { return binding.row == fixed.row; });
        if (!listed && !CommandFlags(fixed.flags).has(CommandFlag::Bindable))
            unlisted.records[std::size_t(unlisted.count++)] = fixed;
    }
    return binding_IsReserved(unlisted, kind, input);
}

// Ends the capture, unless the input is not to be had.
void offer(std::uint16_t input)
{
    // Needs a capture with a kind. The callers make sure of that through isCapturing, which is
    // false for an axis.
    const BindingInput kind = *remap.capture->kind;
    KeyBinding* target = listedBinding(remap.capture->row);
    // A refused input leaves the capture open, and the player can try another.
    if (!target || isReserved(kind, input))
        return;
    binding_Assign(bindings(), *target, kind, input);
    endCapture();
}

bool isCapturing(BindingInput primary, BindingInput modifier)
{
    return remap.capture && (remap.capture->kind == primary || remap.capture->kind == modifier);
}

void captureKeys()
{
    // Stops as soon as the capture ends, leaving later keys in the queue. While a mouse or
    // joystick input is awaited, keys other than Escape are taken and dropped.
    while (remap.capture) {
        const KeyEvent event = kbd_PopKey();
        if (!event)
            return;
        if (event.key == VirtualKey::Escape)
            endCapture();
        else if (isCapturing(BindingInput::Key, BindingInput::ModifierKey))
            offer(event.key);
    }
}

// Waits for the left button to come up, or its release would press the row again.
void captureMouse()
{
    // The press is cleared as it is offered, so a refused one is not offered again on the next
    // frame.
    if (remap.capture->mousePressed != 0 && !mouse_State.buttons.has(MouseButton::Left))
        offer(std::exchange(remap.capture->mousePressed, 0));
}

void captureJoystick()
{
    joy_Poll();
    // Hat directions can be an action's main input but not its modifier.
    const bool hatCounts = remap.capture->kind == BindingInput::Joystick;
    bool buttonDown = false;
    // An accepted button ends the capture, so each round checks that it is still there before
    // offer uses it.
    for (int input = 0; input < kFirstHatInput && remap.capture; ++input) {
        if (joy_State.inputs[std::size_t(input)]) {
            buttonDown = true;
            // Bindings count buttons from 1 because 0 means none: input 0 is stored as button 1.
            offer(std::uint16_t(input + 1));
        }
    }
    // A held button keeps the hat from counting in this poll, even when the button itself was
    // refused.
    if (buttonDown || !hatCounts)
        return;
    for (std::uint16_t button = kHatUpButton; button <= kHatRightButton && remap.capture; ++button)
        if (joy_State.inputs[button - 1u])
            offer(button);
}

} // namespace

// Copies one row of the command table into a binding. The row is kept in it as the way back to the
// table, and must be a valid index.
KeyBinding keys_BindingOf(int row)
{
    const CommandDef& command = cmd_Table[std::size_t(row)];
    return {.commandId = std::uint16_t(command.id),
            .row = row,
            .flags = command.flags.bits,
            .category = std::uint32_t(command.category),
            .key = command.key,
            .modifierKey = command.modifierKey,
            .mouseMask = command.mouseMask,
            .modifierMouseMask = command.modifierMouseMask,
            .joystickButton = command.joystickInput,
            .modifierJoystickButton = command.modifierJoystickInput,
            .name = command.name};
}

void keys_LoadDefaults()
{
    // The defaults are stored in the format of a profile file, so they are read as a list with one
    // profile, of which only the bindings are used.
    std::vector<Profile> stored(1);
    if (profile_ReadFile(file_LoadFileEx("def_keys.bin").bytes(), stored)) {
        keys_Defaults = stored.front().bindings;
        return;
    }
    keys_Defaults = keys_TableDefaults();
}

KeyBindings keys_TableDefaults()
{
    KeyBindings defaults;
    // Takes only the actions that the player may change and stops when the bindings are full, so
    // defaults made this way hold no fixed actions.
    for (int row = 0; row < kCommandRows && defaults.count < kMaxKeyBindings; ++row)
        if (cmd_Table[std::size_t(row)].flags.has(CommandFlag::Bindable))
            defaults.records[std::size_t(defaults.count++)] = keys_BindingOf(row);
    return defaults;
}

void keys_ApplyBindings()
{
    for (const KeyBinding& binding : bindings().used()) {
        CommandDef& command = cmd_Table[std::size_t(binding.row)];
        // Replaces all the flags of the command, so the binding must carry the complete set and
        // not just those for Ctrl and Alt.
        command.flags = CommandFlags(binding.flags);
        command.key = binding.key;
        command.modifierKey = binding.modifierKey;
        command.mouseMask = binding.mouseMask;
        command.modifierMouseMask = binding.modifierMouseMask;
        command.joystickInput = binding.joystickButton;
        command.modifierJoystickInput = binding.modifierJoystickButton;
    }
}

void keys_RefreshList()
{
    fillList(remap.baseName);
}

void initkeyremap(const MenuScreenItem& item)
{
    // A capture left from an earlier visit refers to a row of the old list, so it ends before the
    // list is rebuilt.
    endCapture();
    remap.baseName = item.data;
    remap.device = InputDevice::Keyboard;
    buildList();
    frontend_State.screenItemCount = bindings().count;
}

void pumpctrlremap()
{
    // Runs for every kind of capture, since Escape must always work. It may end the capture, which
    // is why the tests below look at it afresh.
    captureKeys();
    if (isCapturing(BindingInput::Mouse, BindingInput::ModifierMouse))
        captureMouse();
    else if (isCapturing(BindingInput::Joystick, BindingInput::ModifierJoystick))
        captureJoystick();
}

bool select_control(MenuButton& button, int parameter)
{
    constexpr std::string_view kHeadings[] = {"REMAP_Keyboard", "REMAP_Mouse", "REMAP_Joystick"};
    const int device = option_Number(button);
    // The device number comes from the menu file and is used as an index below, so it is checked
    // first.
    if (parameter == kMenuRefresh || device < 0 || device >= int(std::size(kHeadings)))
        return true;
    remap.device = InputDevice(device);
    // The heading's name is the button's name without its last character, so buttons that differ
    // only there share one heading.
    menu_BindTextCopy(button.name.view().substr(0, button.name.size() - 1), menu_GetString(kHeadings[device]));
    fillList(button.param2);
    return true;
}

int keylist_scroll(MenuScrollbar& scrollbar, int position)
{
    // This call sets the list up: back to the top, with as many rows as the scrollbar shows. Later
    // calls refill the rows only if the position has changed.
    if (position == kMenuAskItemCount) {
        scrollbar.position = remap.top = 0;
        remap.visibleRows = std::min(scrollbar.visibleItems, kMaxKeyBindings);
        fillList(scrollbar.barButton);
    } else if (std::exchange(remap.top, position) != position) {
        fillList(scrollbar.barButton);
    }
    return int(remap.listed.size());
}

bool keylist_Step(MenuButton& button, int parameter)
{
    // No scrollbar comes back when there is nothing to scroll, and the rows then stay as they are.
    if (const MenuScrollbar* bar = option_Scroll(button, parameter, parameter)) {
        remap.top = bar->position;
        fillList(button.param1);
    }
    return false;
}

int Maplist_scroll(MenuScrollbar& scrollbar, int position)
{
    if (position == kMenuAskItemCount)
        scrollbar.position = 0;
    fillKeyMap(scrollbar.barButton, scrollbar.position);
    // Counts all bindings, since the key map shows the hidden ones as well.
    return bindings().count;
}

bool maplist_Step(MenuButton& button, int parameter)
{
    if (const MenuScrollbar* bar = option_Scroll(button, parameter, parameter))
        fillKeyMap(button.param1, bar->position);
    return false;
}

bool Input_remap(MenuButton& button, int parameter)
{
    if (parameter != kMenuRefresh && listedBinding(button.value))
        beginCapture(button.value, CaptureMode(parameter));
    // Worked out after the capture has begun, so the pressed row is marked at once. The other rows
    // lose their mark as they are refreshed.
    const bool waiting = remap.capture && remap.capture->row == button.value;
    option_ShowChosen(button, waiting);
    return waiting;
}

bool Key_default(MenuButton& button, int parameter)
{
    if (parameter == kMenuRefresh)
        return false;
    for (std::size_t index = 0; index < bindings().used().size(); ++index) {
        KeyBinding& binding = bindings().records[index];
        const KeyBinding* fromDefaults = defaultOf(index, binding);
        // Actions that the defaults do not know keep their binding, and so do hidden ones, which
        // the player could not see change.
        if (!fromDefaults || isHidden(*fromDefaults))
            continue;
        KeyBinding restored = *fromDefaults;
        // The binding keeps its own command id and name; keys, buttons, flags and category come
        // from the defaults.
        restored.commandId = binding.commandId;
        restored.name = binding.name;
        binding = restored;
    }
    fillList(button.param1);
    return false;
}
