#pragma once

// Giving an input to one of a profile's bindings. An input has one job, so the other bindings lose it.

#include "frontend/profiles.h"

#include <cstdint>

// A hat's directions count as the joystick buttons after the real ones.
constexpr std::uint8_t kHatUpButton = 129;
constexpr std::uint8_t kHatDownButton = 130;
constexpr std::uint8_t kHatLeftButton = 131;
constexpr std::uint8_t kHatRightButton = 132;

enum class BindingInput { Key, ModifierKey, Mouse, ModifierMouse, Joystick, ModifierJoystick };

// Whether a binding that cannot be changed needs the input.
bool binding_IsReserved(const KeyBindings& bindings, BindingInput kind, std::uint16_t input);

// The target is one of the bindings.
void binding_Assign(KeyBindings& bindings, KeyBinding& target, BindingInput kind, std::uint16_t input);
void binding_AssignJoystickX(KeyBindings& bindings, KeyBinding& target);
