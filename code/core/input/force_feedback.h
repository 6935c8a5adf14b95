#pragma once

// What the gunship's pilot feels. The gunship writes events and levels into one record; the update plays them on a
// force-feedback joystick and publishes them, in a block of shared memory, to other programs.

#include "core/base/fixed.h"

#include <cstdint>
#include <string_view>

// Writing this to an event starts it; it then fades by one each frame.
constexpr std::uint8_t kFfbEventStart = 0xFF;

struct FfbState {
    Angle roll = 0;
    Angle pitch = 0;
    Angle yaw = 0;
    std::int32_t hitStrength = 0;
    Angle hitDirection = 0;
    std::int32_t rotorWash = 0;
    Fixed rotorLevel = 0;

    std::uint8_t hit = 0;
    std::uint8_t jettison = 0;
    std::uint8_t flare = 0;
    std::uint8_t firePulse1 = 0;
    std::uint8_t firePulse2 = 0;
    std::uint8_t gunFiring = 0; // This and the two "moving" are levels, which their writers also clear.
    std::uint8_t bayDoorsMoving = 0;
    std::uint8_t bayDoorsStopped = 0;
    std::uint8_t gearMoving = 0;
    std::uint8_t gearStopped = 0;
};

extern FfbState ffb_State;

// Whether the player has the joystick and its force feedback on. Start-up sets it; without it the stick stays still.
void ffb_SetSwitch(bool (*isSwitchedOn)());

// The shared block is named for the product.
void ffb_Init();
void ffb_InitNamed(std::string_view blockName);
void ffb_Clear();
void ffb_Close();
void ffb_Update(std::uint32_t frame);

// The effects themselves, which do nothing without a force-feedback joystick. Forces run to 10000, durations are
// microseconds.
constexpr int kForceForever = -1;

bool joy_InitForceFeedback();
void joy_ReleaseForceFeedback();
void joy_PauseForceFeedback(bool paused);

void joy_SetConstantForce(int x, int y);
void joy_StopConstantForce();
void joy_PlayJolt(int x, int y, int duration, bool withRumble);
void joy_StopJolt();
void joy_SetVibration(int magnitude);
void joy_StopVibration();
void joy_PlayPeriodic(int magnitude, int duration);
void joy_StopPeriodic();
void joy_StopAllEffects();
