/*
 * Checks which existing bindings keep an input from being chosen, and what assigning an input
 * clears from the records. The first test asks binding_IsReserved about one record at a time; the
 * second makes two assignments in a row on the same three records, so its later checks build on
 * the earlier ones.
 */
#include "core/input/command_table.h"
#include "frontend/binding_rules.h"

#include <gtest/gtest.h>

namespace {

constexpr auto kBindable = std::uint32_t(CommandFlag::Bindable);

TEST(BindingRules, OnlyFixedBindingsReserveInputs)
{
    using enum BindingInput;
    // The input asked about has the value 2 in each case. Ctrl or key 16 as a modifier on the
    // existing binding leaves its main input free.
    const struct {
        const char* why;
        KeyBinding existing;
        BindingInput kind;
        bool reserved;
    } cases[] = {
        {"a key that can move", {.flags = kBindable, .key = 2}, Key, false},
        {"a fixed key", {.key = 2}, Key, true},
        {"a fixed modifier key", {.modifierKey = 2}, Key, true},
        {"a fixed key, wanted as a modifier", {.key = 2}, ModifierKey, false},
        {"a fixed mouse button", {.mouseMask = 2}, Mouse, true},
        {"the same with Ctrl", {.flags = std::uint32_t(CommandFlag::NeedsControl), .mouseMask = 2}, Mouse, false},
        {"a fixed joystick button with a modifier", {.modifierKey = 16, .joystickButton = 2}, Joystick, false},
        {"a fixed joystick modifier", {.modifierJoystickButton = 2}, ModifierJoystick, true},
    };
    for (const auto& [why, existing, kind, reserved] : cases)
        EXPECT_EQ(binding_IsReserved({.count = 1, .records = {existing}}, kind, 2), reserved) << why;
}

TEST(BindingRules, AModifierIsSharedButAMainInputIsNot)
{
    KeyBindings bindings{.count = 3, .records = {{{.key = 16}, {.modifierKey = 16}, {.modifierMouseMask = 1}}}};
    auto& records = bindings.records;
    binding_Assign(bindings, records[2], BindingInput::ModifierKey, 16);
    EXPECT_EQ(records[0].key, 0);
    EXPECT_EQ(records[1].modifierKey, 16);
    EXPECT_EQ(records[2].modifierKey, 16);
    EXPECT_EQ(records[2].modifierMouseMask, 0);

    // As a main key, 16 is exclusive, so record 1 now loses the modifier that it kept above.
    binding_Assign(bindings, records[0], BindingInput::Key, 16);
    EXPECT_EQ(records[1].modifierKey, 0);
}

} // namespace
