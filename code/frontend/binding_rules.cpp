/*
 * Tells whether a fixed binding needs an input, and hands inputs over by clearing them from the
 * bindings that hold them before writing them to the target. A zero in an input field means that
 * nothing is assigned. binding_Assign does not ask binding_IsReserved and takes inputs from fixed
 * bindings too, so a caller that wants those kept must ask first.
 */
#include "frontend/binding_rules.h"

#include "core/input/command_table.h"

#include <algorithm>

namespace {

constexpr CommandFlags kAllAxes{CommandFlag::AnyJoystickAxis, CommandFlag::MouseX, CommandFlag::MouseY};

bool hasModifier(const KeyBinding& binding)
{
    return binding.modifierKey != 0 || binding.modifierMouseMask != 0 || binding.modifierJoystickButton != 0;
}

// A key counts as needed even when its binding also has a modifier. A mouse or joystick button
// counts only if it works alone or is itself the modifier.
bool needs(const KeyBinding& binding, BindingInput kind, std::uint16_t input)
{
    switch (kind) {
    case BindingInput::Key: return binding.key == input || binding.modifierKey == input;
    case BindingInput::ModifierKey: return binding.modifierKey == input;
    case BindingInput::Mouse:
    case BindingInput::ModifierMouse:
        // Masks are compared whole, so a binding with mask 3 does not need mask 1. A button that
        // works only with Control or Alt held leaves the plain button free.
        return binding.modifierMouseMask == input ||
               (binding.mouseMask == input && !hasModifier(binding) &&
                !CommandFlags(binding.flags).has({CommandFlag::NeedsControl, CommandFlag::NeedsAlt}));
    case BindingInput::Joystick:
    case BindingInput::ModifierJoystick:
        return binding.modifierJoystickButton == input || (binding.joystickButton == input && !hasModifier(binding));
    }
    return false;
}

// Goes through the target as well, so it must run before the target's new input is written, or it
// would erase it.
template <typename Input>
void takeFromAll(KeyBindings& bindings, Input KeyBinding::*field, std::uint16_t input)
{
    for (KeyBinding& binding : bindings.used())
        if (binding.*field == input)
            binding.*field = 0;
}

} // namespace

bool binding_IsReserved(const KeyBindings& bindings, BindingInput kind, std::uint16_t input)
{
    return std::ranges::any_of(bindings.used(), [=](const KeyBinding& binding) {
        return !CommandFlags(binding.flags).has(CommandFlag::Bindable) && needs(binding, kind, input);
    });
}

// Several bindings may share a modifier, so a new modifier is taken only from those that it triggers.
void binding_Assign(KeyBindings& bindings, KeyBinding& target, BindingInput kind, std::uint16_t input)
{
    switch (kind) {
    case BindingInput::Key:
        takeFromAll(bindings, &KeyBinding::key, input);
        takeFromAll(bindings, &KeyBinding::modifierKey, input);
        target.key = input;
        break;
    case BindingInput::ModifierKey:
        takeFromAll(bindings, &KeyBinding::key, input);
        // A binding keeps one kind of modifier here, so a key replaces a mouse or joystick
        // modifier. Other bindings that use the same modifier key keep it.
        target.modifierKey = input;
        target.modifierMouseMask = 0;
        target.modifierJoystickButton = 0;
        break;
    case BindingInput::Mouse:
        takeFromAll(bindings, &KeyBinding::mouseMask, input);
        takeFromAll(bindings, &KeyBinding::modifierMouseMask, input);
        target.mouseMask = input;
        break;
    case BindingInput::ModifierMouse:
        takeFromAll(bindings, &KeyBinding::mouseMask, input);
        target.modifierMouseMask = input;
        target.modifierJoystickButton = 0;
        break;
    case BindingInput::Joystick:
        takeFromAll(bindings, &KeyBinding::joystickButton, input);
        takeFromAll(bindings, &KeyBinding::modifierJoystickButton, input);
        // Joystick buttons are stored in a byte, which has room for the hat directions up to 132.
        target.joystickButton = std::uint8_t(input);
        break;
    case BindingInput::ModifierJoystick:
        takeFromAll(bindings, &KeyBinding::joystickButton, input);
        target.modifierJoystickButton = std::uint8_t(input);
        break;
    }
}

void binding_AssignJoystickX(KeyBindings& bindings, KeyBinding& target)
{
    constexpr auto kJoystickX = std::uint32_t(CommandFlag::JoystickX);
    for (KeyBinding& binding : bindings.used()) {
        // The previous holder of the axis also loses its joystick modifier.
        if (binding.flags & kJoystickX) {
            binding.flags &= ~kJoystickX;
            binding.modifierJoystickButton = 0;
        }
    }
    // The target's other axis flags are dropped, so that a single axis drives it, while its
    // remaining flags are kept.
    target.flags = (target.flags & ~kAllAxes.bits) | kJoystickX;
}
