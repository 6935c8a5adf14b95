/*
 * Turns keys, mouse and joystick into queued commands by matching them against the rows of
 * cmd_Table. cmd_BuildInputLists sorts the rows into lists for held, mouse and joystick input, and
 * the polling functions walk those lists. Key presses search the table itself. cmd_HandleKeys also
 * advances the counters of how long each input has been held, which the other functions send as
 * amounts, so it belongs before them in a frame.
 */
#include "mission/commands/bindings.h"

#include "characters/troop_controls.h"
#include "core/base/fixed.h"
#include "core/input/command_queue.h"
#include "core/input/command_table.h"
#include "core/input/joystick.h"
#include "core/input/keyboard.h"
#include "mission/commands/prompt.h"
#include "render/scope.h"
#include "weapons/gunship/farp.h"
#include "world/play_state.h"
#include "world/player_options.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kHoldPerFrame = 3;
constexpr int kMaxKeyHold = 255;
constexpr int kMaxJoystickHold = 511;
constexpr int kHeldKeyGain = 4;

using RowList = std::vector<const CommandDef*>;

// The lists point into cmd_Table. A row's contents are read afresh on each use, but which rows a
// list holds, and in what order, is settled in cmd_BuildInputLists. One row may stand in several
// lists.
struct Bindings {
    RowList held;
    RowList mouse;
    RowList joystick;
    // The joystick axes that the player's options allow. Axis rows are matched against this set,
    // so a disabled throttle or rudder sends nothing.
    CommandFlags enabledAxes;

    std::array<int, VirtualKey::kCount> keyHold{};
    std::array<int, kJoystickInputs> joystickHold{};
    // The frame up to which the hold counters have been advanced.
    std::uint32_t lastFrame = 0;
};

Bindings bindings;

struct MenuKey {
    int key;
    CommandId id;
};

// While a cockpit menu takes the keys, these steer it. The screenshot and Escape are not among them: they reach the
// menu through the player's own bindings, so that a key the player has moved works there as everywhere else.
constexpr MenuKey kMenuKeys[] = {
    {VirtualKey::Up, CommandId::MenuPrevious},  //
    {VirtualKey::Down, CommandId::MenuNext},    //
    {VirtualKey::Left, CommandId::MenuLess},    //
    {VirtualKey::Right, CommandId::MenuMore},   //
    {VirtualKey::Enter, CommandId::MenuAccept}, //
    {VirtualKey::Space, CommandId::MenuClose},  //
    {VirtualKey::Delete, CommandId::MenuClear}, //
    {VirtualKey::Backspace, CommandId::MenuClearAll},
};

bool isKeyDown(int key)
{
    // A row with no key holds 0, which must not count as a pressed key.
    return key != 0 && kbd_IsDown(key);
}

bool isMouseDown(std::uint16_t mask)
{
    return (mouse_State.buttons.bits & mask) != 0;
}

// Rows number the joystick's inputs from 1.
bool isJoystickDown(int rowInput)
{
    return rowInput >= 1 && rowInput <= kJoystickInputs && joy_State.inputs[rowInput - 1];
}

bool mouseModifierHolds(const CommandDef& row)
{
    // Either modifier is enough, and a row with neither always passes. A joystick modifier is not
    // looked at here, so a row that has only that one counts as plain for the mouse.
    return isKeyDown(row.modifierKey) || isMouseDown(row.modifierMouseMask) ||
           (!row.modifierKey && !row.modifierMouseMask);
}

bool joystickModifierHolds(const CommandDef& row)
{
    // The same rule for the joystick, where a mouse modifier is the one left out.
    return isKeyDown(row.modifierKey) || isJoystickDown(row.modifierJoystickInput) ||
           (!row.modifierKey && !row.modifierJoystickInput);
}

bool isReversed(const CommandDef& row)
{
    // Shift and the flag do not cancel out: a row that is already reversed stays so with Shift
    // down.
    return kbd_IsDown(VirtualKey::Shift) || row.flags.has(CommandFlag::Reverse);
}

bool isOnFirstHat(const CommandDef& row)
{
    // Rows count inputs from 1 and kFirstHatInput counts from 0, so the hat's rows run from
    // kFirstHatInput + 1 up to and including kFirstHatInput + kInputsPerHat.
    return row.joystickInput > kFirstHatInput && row.joystickInput <= kFirstHatInput + kInputsPerHat;
}

// Rows with a modifier come first, so that they win over the plain binding of the same input.
template <typename Belongs, typename HasModifier>
RowList collectRows(Belongs belongs, HasModifier hasModifier)
{
    RowList rows;
    for (const CommandDef& row : cmd_Table) {
        if (row.id != CommandId::None && belongs(row))
            rows.push_back(&row);
    }
    // The partition is stable, so rows keep the table's order within each group.
    std::ranges::stable_partition(rows, [&](const CommandDef* row) { return hasModifier(*row); });
    return rows;
}

void advanceHoldCounters(std::uint32_t frame)
{
    // A second call in the same frame must not let the counters grow twice.
    if (frame == bindings.lastFrame)
        return;
    // Two frames since the last call add 6. The cap on the frames keeps the product small after a
    // long gap, and loses nothing because every counter is full by then.
    const int growth = kHoldPerFrame * int(std::min<std::uint32_t>(frame - bindings.lastFrame, kMaxJoystickHold));
    bindings.lastFrame = frame;
    // A released key drops to 0 at once instead of running down.
    for (int key = 0; key < VirtualKey::kCount; ++key)
        bindings.keyHold[key] = isKeyDown(key) ? std::min(bindings.keyHold[key] + growth, kMaxKeyHold) : 0;
    for (int input = 0; input < kJoystickInputs; ++input)
        bindings.joystickHold[input] =
            joy_State.inputs[input] ? std::min(bindings.joystickHold[input] + growth, kMaxJoystickHold) : 0;
}

CommandId menuCommandFor(int key)
{
    // Relies on the option commands being numbered in a row: '3' gives MenuOption1 + 2. Keys below
    // '1' or past the seventh option go on to the table of menu keys.
    const int option = int(CommandId::MenuOption1) + key - '1';
    if (key >= '1' && option <= int(CommandId::MenuOption7))
        return CommandId(option);
    const auto row = std::ranges::find(kMenuKeys, key, &MenuKey::key);
    return row != std::end(kMenuKeys) ? row->id : CommandId::None;
}

template <typename Accepts>
const CommandDef* findOneShotRow(int key, Accepts accepts)
{
    // The first match in table order wins. Rows of the arming menu count only while the player is
    // being serviced, so their keys are otherwise free for other rows. Continuous rows are left to
    // cmd_QueueHeldKeys.
    for (const CommandDef& row : cmd_Table) {
        const bool inReach = row.category != CommandCategory::ArmingMenu || farp_IsServicingPlayer();
        if (row.id != CommandId::None && row.key == key && inReach && !row.flags.has(CommandFlag::Continuous) &&
            accepts(row))
            return &row;
    }
    return nullptr;
}

void queueKeyPress(const KeyEvent& event, std::uint32_t frame)
{
    // A plain row never passes this test, since its modifier of 0 does not count as pressed.
    const auto modified = [](const CommandDef& row) { return isKeyDown(row.modifierKey); };
    const auto plain = [&event](const CommandDef& row) {
        // A row that needs Control asks the event, not the keyboard, so it goes by the state
        // recorded with the press.
        return !row.modifierKey && (!row.flags.has(CommandFlag::NeedsControl) || event.flags.has(KeyFlag::Control));
    };
    const CommandId menuCommand = cmd_Input.keyMode == KeyMode::Menu ? menuCommandFor(event.key) : CommandId::None;
    const int hold = bindings.keyHold[event.key];

    // One press gives at most one command: the menu goes first, then a row whose modifier is down,
    // then a plain one. Shift reverses only the last kind.
    if (menuCommand != CommandId::None)
        cmd_Queue({.id = menuCommand}, frame);
    else if (const CommandDef* row = findOneShotRow(event.key, modified))
        cmd_Queue({.id = row->id, .amount = hold}, frame);
    else if (const CommandDef* plainRow = findOneShotRow(event.key, plain))
        cmd_Queue({.id = plainRow->id, .amount = hold, .reverse = isReversed(*plainRow)}, frame);
}

const CommandDef* firstMouseAxisRow(CommandFlag axis)
{
    // Searches the held list, in which rows with a modifier stand first, so a modified axis is
    // preferred while its modifier is down.
    for (const CommandDef* row : bindings.held) {
        if (row->flags.has(axis) && mouseModifierHolds(*row))
            return row;
    }
    return nullptr;
}

void queueMouseMotion(std::uint32_t frame)
{
    constexpr Fixed kScalePerSensitivity = 2048;
    constexpr int kZoomedSlowdown = 4;
    Fixed scale = profile_Options.mouseSensitivity * kScalePerSensitivity;
    if (scope_IsViewAllowed() && player_GetScopeZoom())
        scale /= kZoomedSlowdown;
    const int x = fixed_Mul(scale, gameloop_State.mouseX);
    // The vertical movement is negated unless the player has chosen to flip the mouse.
    const int y = fixed_Mul(scale, profile_Options.flipMouse ? gameloop_State.mouseY : -gameloop_State.mouseY);
    // Tested after scaling, so a movement too small to count queues nothing.
    if (x == 0 && y == 0)
        return;
    if (const CommandDef* row = firstMouseAxisRow(CommandFlag::MouseY))
        cmd_Queue({row->id, row->flags.has(CommandFlag::MouseX) ? x : y}, frame);
    if (const CommandDef* row = firstMouseAxisRow(CommandFlag::MouseX))
        cmd_Queue({row->id, x}, frame);
}

bool takesMouseEvent(const CommandDef& row, MouseEvent event)
{
    // Button events go to one-shot rows alone, because cmd_PollMouse serves the continuous ones
    // while the button is down. The wheel cases do not ask, and take both kinds.
    const bool oneShot = !row.flags.has(CommandFlag::Continuous);
    switch (event) {
    // The mask must be exactly this button; a row that names several buttons does not match.
    case MouseEvent::LeftDown: return oneShot && row.mouseMask == kBindLeftButton;
    case MouseEvent::RightDown: return oneShot && row.mouseMask == kBindRightButton;
    case MouseEvent::MiddleDown: return oneShot && row.mouseMask == kBindMiddleButton;
    case MouseEvent::WheelForward: return row.mouseMask == kBindWheelForward;
    case MouseEvent::WheelBack: return row.mouseMask == kBindWheelBack;
    default: return false;
    }
}

bool isInverted(CommandFlag axis)
{
    switch (axis) {
    case CommandFlag::JoystickY: return profile_Options.flipJoystick;
    case CommandFlag::JoystickThrottle: return profile_Options.reverseThrottle;
    case CommandFlag::JoystickRudder: return profile_Options.reverseRudder;
    // The remaining axes have no option to turn them round.
    default: return false;
    }
}

} // namespace

void cmd_BuildInputLists(std::uint32_t frame)
{
    // Starts everything afresh, hold counters included. enabledAxes must be settled before the
    // joystick list is collected, because the test for that list reads it.
    bindings = {.enabledAxes = CommandFlag::AnyJoystickAxis, .lastFrame = frame};
    // These options and hatAsButtons are read only while the lists are built, so a change to them
    // takes effect at the next call.
    bindings.enabledAxes.set(CommandFlag::JoystickThrottle, profile_Options.throttleOn);
    bindings.enabledAxes.set(CommandFlag::JoystickRudder, profile_Options.rudderOn);

    bindings.held = collectRows(
        [](const CommandDef& row) { return row.flags.has(CommandFlag::Continuous); },
        [](const CommandDef& row) { return row.modifierKey || row.modifierMouseMask || row.modifierJoystickInput; });
    bindings.mouse = collectRows(
        [](const CommandDef& row) {
            return row.mouseMask || row.flags.has({CommandFlag::MouseX, CommandFlag::MouseY});
        },
        [](const CommandDef& row) { return row.modifierKey || row.modifierMouseMask; });
    bindings.joystick = collectRows(
        [](const CommandDef& row) {
            return (row.flags.has(bindings.enabledAxes) || row.joystickInput) &&
                   (!isOnFirstHat(row) || profile_Options.hatAsButtons);
        },
        [](const CommandDef& row) { return row.modifierKey || row.modifierJoystickInput; });
}

void cmd_HandleKeys(std::uint32_t frame)
{
    // Must come before the presses are read, as queueKeyPress sends the counters as amounts.
    advanceHoldCounters(frame);
    while (const KeyEvent event = kbd_PopKey()) {
        // A fresh press counts as held for one frame, whatever the counter says. A key tapped and
        // let go between two calls has a counter of 0 here and is still sent with 3. Repeats keep
        // the grown value.
        if (!event.flags.has(KeyFlag::Repeat))
            bindings.keyHold[event.key] = kHoldPerFrame;
        // An open prompt takes every key. After it cmd_HandleChar has the first claim, and only
        // keys that it declines reach the bindings.
        if (prompt_GetMode() != PromptMode::None)
            prompt_HandleKey(event);
        else if (!cmd_HandleChar(event.key))
            queueKeyPress(event, frame);
    }
}

void cmd_QueueHeldKeys(std::uint32_t frame)
{
    for (const CommandDef* row : bindings.held) {
        // The amount is four times the counter: 12 in the frame of the press, and at most 255 * 4
        // = 1020. All matching rows are queued, not just the first.
        if (isKeyDown(row->key) && (!row->flags.has(CommandFlag::NeedsAlt) || kbd_IsDown(VirtualKey::Alt)))
            cmd_Queue({.id = row->id, .amount = bindings.keyHold[std::uint8_t(row->key)] * kHeldKeyGain}, frame);
    }
}

void cmd_PollMouse(std::uint32_t frame)
{
    // Neither movement nor held buttons count while the command map is open, the mouse is not
    // owned or the player has it switched off.
    if (gameloop_State.commandMapOpen || !mouse_IsOwned() || !profile_Options.mouseOn)
        return;
    queueMouseMotion(frame);
    // A held button acts in every pump, whether or not the mouse moved in it: a walk, a climb or a turn that the player
    // has put on a mouse button goes on while the button is held and the view rests. (The trigger is not among these
    // rows; a held trigger is read from the button itself.)
    for (const CommandDef* row : bindings.held) {
        if (isMouseDown(row->mouseMask) && mouseModifierHolds(*row))
            cmd_Queue({row->id}, frame);
    }
}

bool cmd_QueueMouseEvent(MouseEvent event)
{
    // Stops at the first row that queues a command, so one event acts once and a row with a
    // modifier beats the plain row for the same button.
    return std::ranges::any_of(bindings.mouse,
                               [event](const CommandDef* row) { return cmd_QueueMouseBinding(event, *row); });
}

bool cmd_QueueMouseBinding(MouseEvent event, const CommandDef& row)
{
    // Returning false lets cmd_QueueMouseEvent go on to the next row.
    if (!mouseModifierHolds(row) || !takesMouseEvent(row, event))
        return false;
    cmd_Queue({.id = row.id, .reverse = isReversed(row)});
    return true;
}

void cmd_PollJoystick(std::uint32_t frame)
{
    if (!profile_Options.joystickOn)
        return;
    // The axes and inputs must be fresh before the rows read them.
    joy_Poll();
    for (const CommandDef* row : bindings.joystick) {
        // A row that has queued an axis command in this frame is not tried as a button.
        if (joystickModifierHolds(*row) && !cmd_JoyAxisToCommand(*row, frame))
            cmd_JoyButtonToCommand(*row, frame);
    }
}

bool cmd_JoyAxisToCommand(const CommandDef& row, std::uint32_t frame)
{
    for (int axis = 0; axis < kJoystickAxes; ++axis) {
        // Relies on the axis flags being consecutive bits from JoystickX, in the order of
        // joy_State.axes: axis 2 tests the flag two bits up.
        const auto flag = CommandFlag(std::uint32_t(CommandFlag::JoystickX) << axis);
        const std::int32_t value = joy_State.axes[axis];
        // An axis at rest is passed over, so a row bound to several axes follows the first one
        // that is off centre.
        if ((row.flags & bindings.enabledAxes).has(flag) && value != 0) {
            cmd_Queue({row.id, isInverted(flag) ? -value : value}, frame);
            return true;
        }
    }
    return false;
}

bool cmd_JoyButtonToCommand(const CommandDef& row, std::uint32_t frame)
{
    if (!isJoystickDown(row.joystickInput))
        return false;
    // Rows count from 1 and the arrays from 0; isJoystickDown has already checked the range.
    const int input = row.joystickInput - 1;
    if (row.flags.has(CommandFlag::Continuous)) {
        // Sends the hold counter, which cmd_HandleKeys advances, and does so in every poll while
        // the button is down.
        cmd_Queue({.id = row.id, .amount = bindings.joystickHold[input]}, frame);
        return true;
    }
    // Once a press is reported it is spent: holding the button does not repeat it, and later
    // one-shot rows on the same input do not see it. Rows with a modifier come first in the list
    // and so get it first.
    if (joy_State.reported[input])
        return false;
    joy_State.reported[input] = true;
    cmd_Queue({row.id}, frame);
    return true;
}

bool cmd_IsActive(CommandId id)
{
    // Tells whether any input of the command's home row is down now, without queuing anything.
    // Modifiers are not asked for, and a command with no home row is never active.
    const CommandDef* row = cmd_HomeRow(id);
    return row && (isKeyDown(row->key) || isMouseDown(row->mouseMask) || isJoystickDown(row->joystickInput));
}
