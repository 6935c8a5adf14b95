/*
 * Polls game controllers through SDL and plays force effects on them. A Joystick records what the
 * device has when it is opened, and each read() has SDL refresh its state before turning axes,
 * hats and buttons into one reading. A ForceDevice is opened from a Joystick and remembers one
 * uploaded effect per channel, so that later calls to play() change that effect instead of adding
 * another. startJoysticks() has to succeed before a device is opened.
 */
#include "platform/joystick.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>

namespace platform {
namespace {

enum AxisRole { X, Y, Throttle, Rudder, RotationX, RotationY, RoleCount };

// Devices do not say what an axis is for. On most sticks with four or more the twist comes before the throttle.
constexpr AxisRole kRolesOfThreeAxes[] = {X, Y, Throttle};
// The position in the table is the device's axis number. Axis 2 is thus the throttle on a device
// with three axes, but the rudder on one with four.
constexpr AxisRole kRolesOfMoreAxes[] = {X, Y, Rudder, Throttle, RotationX, RotationY};
constexpr int kAxesWithThrottle = 3;
constexpr int kAxesWithRudder = 4;

// The place in the clockwise list counts eighths of a turn: SDL_HAT_RIGHT is entry 2 and gives
// 9000. A centred hat is not in the list and gives kHatCentred.
std::uint32_t hatReading(Uint8 position)
{
    constexpr std::uint32_t kEighthTurn = 4500;
    constexpr Uint8 kClockwise[] = {SDL_HAT_UP,   SDL_HAT_RIGHTUP,  SDL_HAT_RIGHT, SDL_HAT_RIGHTDOWN,
                                    SDL_HAT_DOWN, SDL_HAT_LEFTDOWN, SDL_HAT_LEFT,  SDL_HAT_LEFTUP};
    const auto found = std::ranges::find(kClockwise, position);
    return found != std::end(kClockwise) ? std::uint32_t(found - kClockwise) * kEighthTurn : kHatCentred;
}

void readAxes(SDL_Joystick* handle, JoystickReading& reading)
{
    // Six roles and two extra axes make eight; further axes are ignored, which keeps the indexes
    // below inside both arrays.
    const int count = std::min<int>(SDL_JoystickNumAxes(handle), RoleCount + reading.extraAxes.size());
    for (int axis = 0; axis < count; ++axis) {
        const Sint16 value = SDL_JoystickGetAxis(handle, axis);
        // Extra axes keep SDL's signed value. The others move up by kAxisCentre, so -32768 becomes
        // 0, rest becomes 32768 and 32767 becomes 65535.
        if (axis >= RoleCount)
            reading.extraAxes[axis - RoleCount] = value;
        else
            reading.axes[count < kAxesWithRudder ? kRolesOfThreeAxes[axis] : kRolesOfMoreAxes[axis]] =
                value + kAxisCentre;
    }
}

// The fields that constant and periodic effects have in common.
template <typename Effect>
void describeTiming(Effect& out, const ForceEffect& effect)
{
    constexpr Uint32 kLongestFade = 500;
    out.direction = {SDL_HAPTIC_CARTESIAN, {effect.x, effect.y, 0}};
    // SDL counts in milliseconds. The length is set before the fades, which are a quarter of it up
    // to the limit: 1000 ms fades for 250 at each end, an endless effect for 500.
    out.length = effect.durationMicroseconds < 0 ? SDL_HAPTIC_INFINITY : effect.durationMicroseconds / 1000;
    if (effect.fades)
        out.attack_length = out.fade_length = Uint16(std::min(out.length / 4, kLongestFade));
}

SDL_HapticEffect describe(const ForceEffect& effect)
{
    // Scales kFullForce to SDL's largest level: 5000 becomes 16383. A magnitude beyond kFullForce
    // either way would not fit the 16 bits.
    const auto level = Sint16(effect.magnitude * SDL_MAX_SINT16 / kFullForce);
    SDL_HapticEffect out{};
    if (effect.shape == ForceEffect::Shape::Constant) {
        // This replaces the whole member, so the timing must be filled in after it.
        out.constant = {.type = SDL_HAPTIC_CONSTANT, .level = level};
        describeTiming(out.constant, effect);
    } else {
        // There is no square wave; the sawtooth is the nearest that has a hard edge.
        const Uint16 wave = effect.shape == ForceEffect::Shape::Sine ? SDL_HAPTIC_SINE : SDL_HAPTIC_SAWTOOTHDOWN;
        out.periodic = {.type = wave, .period = Uint16(effect.periodMicroseconds / 1000), .magnitude = level};
        describeTiming(out.periodic, effect);
    }
    return out;
}

constexpr int kNoEffect = -1;

} // namespace

bool startJoysticks()
{
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0)
        return false;
    // Without events, nothing but the SDL_JoystickUpdate() in read() refreshes the devices' state.
    SDL_JoystickEventState(SDL_IGNORE);
    return true;
}

void stopJoysticks()
{
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

int joystickCount()
{
    return std::max(SDL_NumJoysticks(), 0);
}

std::unique_ptr<Joystick> Joystick::open(int index)
{
    SDL_Joystick* handle = SDL_JoystickOpen(index);
    return std::unique_ptr<Joystick>(handle ? new Joystick(handle) : nullptr);
}

Joystick::Joystick(SDL_Joystick* opened) : handle(opened)
{
    description.usable = SDL_JoystickGetAttached(handle);
    description.hasThrottle = SDL_JoystickNumAxes(handle) >= kAxesWithThrottle;
    description.hasRudder = SDL_JoystickNumAxes(handle) >= kAxesWithRudder;
    // The hats present come first in the array, so read() can stop at the first one missing.
    for (int hat = 0; hat < kJoystickHats; ++hat)
        description.hasHat[hat] = hat < SDL_JoystickNumHats(handle);
    description.hasForceFeedback = SDL_JoystickIsHaptic(handle) == SDL_TRUE;
    if (const char* name = SDL_JoystickName(handle))
        description.name = name;
    std::ranges::copy(SDL_JoystickGetGUID(handle).data, description.identifier.begin());
}

Joystick::~Joystick()
{
    SDL_JoystickClose(handle);
}

std::optional<JoystickReading> Joystick::read()
{
    SDL_JoystickUpdate();
    if (!SDL_JoystickGetAttached(handle))
        return std::nullopt;
    JoystickReading reading;
    readAxes(handle, reading);
    for (int hat = 0; hat < kJoystickHats && description.hasHat[hat]; ++hat)
        reading.hats[hat] = hatReading(SDL_JoystickGetHat(handle, hat));
    for (int button = 0; button < std::min(SDL_JoystickNumButtons(handle), kJoystickButtons); ++button)
        reading.buttons[button] = SDL_JoystickGetButton(handle, button);
    return reading;
}

std::unique_ptr<ForceDevice> ForceDevice::open(Joystick& joystick)
{
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0)
        return nullptr;
    if (SDL_Haptic* handle = SDL_HapticOpenFromJoystick(joystick.handle))
        return std::unique_ptr<ForceDevice>(new ForceDevice(handle));
    // SDL counts the starts of a subsystem. Each ForceDevice holds one, given back here on failure
    // or by the destructor.
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    return nullptr;
}

ForceDevice::ForceDevice(SDL_Haptic* opened) : handle(opened)
{
    effectIds.fill(kNoEffect);
}

ForceDevice::~ForceDevice()
{
    SDL_HapticClose(handle);
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

int ForceDevice::actuatorCount() const
{
    return SDL_HapticNumAxes(handle);
}

void ForceDevice::play(int channel, const ForceEffect& effect)
{
    int& id = effectIds[channel];
    if (effect.magnitude == 0) {
        if (id >= 0)
            SDL_HapticStopEffect(handle, id);
        return;
    }
    SDL_HapticEffect described = describe(effect);
    // An update cannot change the type of an effect, hence the rule of one shape to a channel.
    if (id < 0)
        id = SDL_HapticNewEffect(handle, &described);
    else
        SDL_HapticUpdateEffect(handle, id, &described);
    // A failed upload leaves the id negative, so the next play() on this channel tries to create
    // the effect again.
    if (id >= 0)
        SDL_HapticRunEffect(handle, id, 1);
}

void ForceDevice::stopAll()
{
    SDL_HapticStopAll(handle);
}

} // namespace platform
