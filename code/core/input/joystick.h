#pragma once

// The game controllers. One is current, and each poll turns it into eight axes and a set of digital inputs.

#include "platform/joystick.h"

#include <array>
#include <bitset>
#include <cstdint>

constexpr int kJoystickAxes = 8;

// 128 buttons, then up, down, left and right of each hat.
constexpr int kJoystickInputs = 160;
constexpr int kFirstHatInput = 128;
constexpr int kInputsPerHat = 4;

struct JoystickState {
    // X, Y, throttle, rudder and two rotations give -1023..1023 in their low 16 bits, with zeros above even when
    // negative. The last two give a raw signed value.
    std::array<std::int32_t, kJoystickAxes> axes{};

    std::bitset<kJoystickInputs> inputs;
    std::bitset<kJoystickInputs> reported; // Held inputs whose one-shot command has been queued.
};

extern JoystickState joy_State;

// What the current device is and has; all false when there is none.
extern platform::JoystickInfo joy_Current;

void joy_Init();
void joy_Shutdown();

void joy_EnumDevices();
void joy_EnumDevicesCallback(int deviceIndex);
void joy_FreeDevices();
platform::Joystick* joy_FindFirstUsable();
void joy_SelectDevice(platform::Joystick* device);
platform::Joystick* joy_GetCurrentDevice();

// A device that cannot be read is centred, with nothing pressed.
platform::JoystickReading joy_ReadDevice(platform::Joystick& device);

void joy_Poll();
void joy_ClearInputs();
void joy_SetInputBit(int input);
void joy_ClearInputBit(int input);
void joy_StorePov(std::uint32_t reading, int firstInput);
