/*
 * Sends force effects to the joystick, each kind on a channel of its own. Requests pass through
 * push or wave, which limit them to full force, and then through play, which drops them while
 * there is no device or a pause is on. The steady force and the vibration are also remembered in
 * forces, so that they can be sent again when the pause ends; jolts and periodic effects are not.
 */
#include "core/input/force_feedback.h"

#include "core/input/joystick.h"

#include <algorithm>
#include <cmath>

namespace {

using platform::ForceEffect;
using platform::kFullForce;

enum Channel { Steady, Jolt, JoltRumble, Vibration, TimedPeriodic };

constexpr int kWavePeriod = 50000;

struct Forces {
    std::unique_ptr<platform::ForceDevice> device;
    bool paused = false;

    // The two that last, kept so that an unchanged request sends nothing and a pause can end.
    ForceEffect steady{.x = 0};
    ForceEffect vibration;
};

Forces forces;

void play(Channel channel, const ForceEffect& effect)
{
    if (forces.device && !forces.paused)
        forces.device->play(channel, effect);
}

ForceEffect push(int x, int y, int duration)
{
    // Shortened as a whole, so that a strong push keeps its direction.
    const double length = std::hypot(x, y);
    // At full force on both axes the length is about 1.41 times full, so each component shrinks to
    // about 0.71 of full. A push of zero keeps the scale at 1, and nothing is divided by 0.
    const double scale = length > kFullForce ? kFullForce / length : 1;
    return {.magnitude = math_FloatToInt(std::min<double>(length, kFullForce)),
            .x = math_FloatToInt(x * scale),
            .y = math_FloatToInt(y * scale),
            .durationMicroseconds = duration};
}

ForceEffect wave(ForceEffect::Shape shape, int magnitude, int duration)
{
    return {.shape = shape,
            .magnitude = std::clamp(magnitude, 0, kFullForce),
            .periodMicroseconds = kWavePeriod,
            .durationMicroseconds = duration};
}

int joy_CountActuatorsCallback(const platform::ForceDevice& device)
{
    return device.actuatorCount();
}

std::unique_ptr<platform::ForceDevice> joy_CreateForceDevice(platform::Joystick& joystick)
{
    auto device = platform::ForceDevice::open(joystick);
    return device && joy_CountActuatorsCallback(*device) > 0 ? std::move(device) : nullptr;
}

void joy_SelectForceDevice(std::unique_ptr<platform::ForceDevice> device)
{
    // Assigning the whole struct also ends a pause and forgets the remembered effects, so a new
    // device starts afresh.
    forces = {.device = std::move(device)};
}

void joy_FreeForceDevice()
{
    joy_SelectForceDevice(nullptr);
}

} // namespace

bool joy_InitForceFeedback()
{
    joy_ReleaseForceFeedback();
    if (joy_Current.hasForceFeedback)
        joy_SelectForceDevice(joy_CreateForceDevice(*joy_GetCurrentDevice()));
    return forces.device != nullptr;
}

void joy_ReleaseForceFeedback()
{
    // The stops come first, as they have nowhere to go once the device is freed.
    joy_StopAllEffects();
    joy_FreeForceDevice();
}

void joy_PauseForceFeedback(bool paused)
{
    forces.paused = paused;
    if (paused && forces.device)
        forces.device->stopAll();
    // While paused is true, play ignores both calls. They take effect when the pause ends, with
    // the latest values asked for in the meantime.
    play(Steady, forces.steady);
    play(Vibration, forces.vibration);
}

void joy_SetConstantForce(int x, int y)
{
    const ForceEffect steady =
        push(std::clamp(x, -kFullForce, kFullForce), std::clamp(y, -kFullForce, kFullForce), kForceForever);
    if (steady.x == forces.steady.x && steady.y == forces.steady.y)
        return;
    forces.steady = steady;
    play(Steady, steady);
}

void joy_StopConstantForce()
{
    joy_SetConstantForce(0, 0);
}

void joy_PlayJolt(int x, int y, int duration, bool withRumble)
{
    // A jolt of 100000 microseconds pushes for 50000, while its rumble runs the full time, two
    // waves of 50000, at half the strength of the limited push.
    const ForceEffect jolt = push(x, y, duration / 2);
    play(Jolt, jolt);
    if (withRumble)
        play(JoltRumble, wave(ForceEffect::Shape::Square, jolt.magnitude / 2, duration));
}

void joy_StopJolt()
{
    // The rumble is asked for so that the zero force reaches both of the jolt's channels.
    joy_PlayJolt(0, 0, 0, true);
}

void joy_SetVibration(int magnitude)
{
    const ForceEffect vibration = wave(ForceEffect::Shape::Sine, magnitude, kForceForever);
    // Compared after limiting, so two different requests beyond full force count as the same.
    if (vibration.magnitude == forces.vibration.magnitude)
        return;
    forces.vibration = vibration;
    play(Vibration, vibration);
}

void joy_StopVibration()
{
    joy_SetVibration(0);
}

void joy_PlayPeriodic(int magnitude, int duration)
{
    ForceEffect periodic = wave(ForceEffect::Shape::Square, magnitude, duration);
    periodic.fades = true;
    play(TimedPeriodic, periodic);
}

void joy_StopPeriodic()
{
    joy_PlayPeriodic(0, kForceForever);
}

void joy_StopAllEffects()
{
    joy_StopConstantForce();
    joy_StopJolt();
    joy_StopVibration();
    joy_StopPeriodic();
}
