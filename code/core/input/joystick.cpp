/*
 * Opens the attached controllers, keeps one of them current and turns its readings into joy_State.
 * joy_Init starts the platform's joystick support, opens what it can and selects the first usable
 * device, which joy_Poll then reads on each call. The device list owns the devices, so freeing
 * them first releases force feedback and clears the current pointer.
 */
#include "core/input/joystick.h"

#include "core/base/fixed.h"
#include "core/input/force_feedback.h"

#include <algorithm>
#include <vector>

JoystickState joy_State;
platform::JoystickInfo joy_Current;

namespace {

struct Devices {
    bool ready = false;
    std::vector<std::unique_ptr<platform::Joystick>> all;
    platform::Joystick* current = nullptr;
};

Devices devices;

struct HatSector {
    std::uint32_t lastReading;
    bool up, down, left, right;
};

// clang-format off
constexpr HatSector kHatSectors[] = {
    {2200,       true,  false, false, false},
    {6800,       true,  false, false, true},
    {11200,      false, false, false, true},
    {15000,      false, true,  false, true},
    {20200,      false, true,  false, false},
    {24800,      false, true,  true,  false},
    {29200,      false, false, true,  false},
    {33800,      true,  false, true,  false},
    {UINT32_MAX, true,  false, false, false},
};
// clang-format on

std::int32_t scaleAxis(std::uint16_t source)
{
    // The dead zone is subtracted from the offset, so the value grows from 0 at its edge: an
    // offset of 0x801 is scaled as 1. The 16-bit cast leaves the upper half zero, so -1023 comes
    // out as 0xFC01.
    constexpr int kDeadZone = 0x800;
    constexpr Fixed kScale = 2182; // What is left beside the dead zone becomes 0..1023.
    const int offset = source - platform::kAxisCentre;
    return std::uint16_t(fixed_MulRound(offset - std::clamp(offset, -kDeadZone, kDeadZone), kScale));
}

void setInput(int input, bool down)
{
    // std::bitset does not check the index given to operator[], so inputs out of range are dropped
    // here.
    if (input >= 0 && input < kJoystickInputs)
        joy_State.inputs[input] = down;
}

} // namespace

void joy_Init()
{
    joy_Shutdown();
    devices.ready = platform::startJoysticks();
    joy_EnumDevices();
    joy_SelectDevice(joy_FindFirstUsable());
}

void joy_Shutdown()
{
    // The devices are closed while the platform's joystick support still runs.
    joy_FreeDevices();
    if (devices.ready)
        platform::stopJoysticks();
    devices.ready = false;
}

void joy_EnumDevices()
{
    joy_FreeDevices();
    for (int index = 0; devices.ready && index < platform::joystickCount(); ++index)
        joy_EnumDevicesCallback(index);
}

void joy_EnumDevicesCallback(int deviceIndex)
{
    // A device that does not open is left out, so positions in the list may differ from the
    // platform's indices.
    if (auto device = platform::Joystick::open(deviceIndex))
        devices.all.push_back(std::move(device));
}

void joy_FreeDevices()
{
    joy_ReleaseForceFeedback();
    joy_SelectDevice(nullptr);
    devices.all.clear();
}

platform::Joystick* joy_FindFirstUsable()
{
    for (const auto& device : devices.all) {
        if (device->info().usable)
            return device.get();
    }
    return nullptr;
}

void joy_SelectDevice(platform::Joystick* device)
{
    devices.current = device;
    joy_Current = device ? device->info() : platform::JoystickInfo();
}

platform::Joystick* joy_GetCurrentDevice()
{
    return devices.current;
}

platform::JoystickReading joy_ReadDevice(platform::Joystick& device)
{
    return device.read().value_or(platform::JoystickReading());
}

void joy_Poll()
{
    if (!devices.current || !joy_Current.usable) {
        joy_ClearInputs();
        return;
    }
    const platform::JoystickReading reading = joy_ReadDevice(*devices.current);
    for (int button = 0; button < platform::kJoystickButtons; ++button)
        (reading.buttons[button] ? joy_SetInputBit : joy_ClearInputBit)(button);
    for (int hat = 0; hat < platform::kJoystickHats; ++hat)
        joy_StorePov(reading.hats[hat], kFirstHatInput + hat * kInputsPerHat);
    // transform returns where the scaled axes end, so the raw extra axes follow them without a
    // gap.
    const auto afterScaled = std::ranges::transform(reading.axes, joy_State.axes.begin(), scaleAxis).out;
    std::ranges::copy(reading.extraAxes, afterScaled);
    // Releasing an input also drops its reported mark, so the next press counts as new.
    joy_State.reported &= joy_State.inputs;
}

void joy_ClearInputs()
{
    joy_State = {};
}

void joy_SetInputBit(int input)
{
    setInput(input, true);
}

void joy_ClearInputBit(int input)
{
    setInput(input, false);
}

void joy_StorePov(std::uint32_t reading, int firstInput)
{
    const bool centred = std::uint16_t(reading) == platform::kHatCentred;
    // Takes the first sector whose last reading is not below this one: 4500 falls in the row
    // ending at 6800, up and right. The UINT32_MAX row ends the search for any reading. A centred
    // hat gets an empty sector, which releases its four inputs.
    const HatSector sector =
        centred ? HatSector() : *std::ranges::lower_bound(kHatSectors, reading, {}, &HatSector::lastReading);
    for (bool down : {sector.up, sector.down, sector.left, sector.right})
        setInput(firstInput++, down);
}
