#pragma once

// Game controllers and their force feedback.

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// NOLINTBEGIN(bugprone-reserved-identifier): the library's own names, declared here to keep its header out.
struct _SDL_Joystick;
struct _SDL_Haptic;
// NOLINTEND(bugprone-reserved-identifier)

namespace platform {

constexpr int kJoystickButtons = 128;
constexpr int kJoystickHats = 4;
constexpr std::uint16_t kAxisCentre = 0x8000;
constexpr std::uint32_t kHatCentred = 0xFFFF;

struct JoystickInfo {
    bool usable = false;
    bool hasThrottle = false;
    bool hasRudder = false;
    std::array<bool, kJoystickHats> hasHat{};
    bool hasForceFeedback = false;
    std::string name;
    std::array<std::uint8_t, 16> identifier{};
};

// What a device does not have stays at rest.
struct JoystickReading {
    // X, Y, throttle, rudder, X rotation and Y rotation.
    std::array<std::uint16_t, 6> axes{kAxisCentre, kAxisCentre, kAxisCentre, kAxisCentre, kAxisCentre, kAxisCentre};
    std::array<std::int16_t, 2> extraAxes{};

    // Hundredths of a degree, clockwise from forward.
    std::array<std::uint32_t, kJoystickHats> hats{kHatCentred, kHatCentred, kHatCentred, kHatCentred};
    std::bitset<kJoystickButtons> buttons;
};

// Close every device before stopping.
bool startJoysticks();
void stopJoysticks();
int joystickCount();

class Joystick {
public:
    static std::unique_ptr<Joystick> open(int index);
    ~Joystick();
    Joystick(const Joystick&) = delete;
    Joystick& operator=(const Joystick&) = delete;

    const JoystickInfo& info() const { return description; }

    // Nothing once it is unplugged.
    std::optional<JoystickReading> read();

private:
    friend class ForceDevice;
    explicit Joystick(_SDL_Joystick* opened);

    _SDL_Joystick* handle;
    JoystickInfo description;
};

constexpr int kFullForce = 10000;

struct ForceEffect {
    enum class Shape { Constant, Square, Sine };

    Shape shape = Shape::Constant;
    int magnitude = 0;
    int x = 1; // The direction.
    int y = 0;
    int periodMicroseconds = 0;
    int durationMicroseconds = -1; // Negative is for ever.
    bool fades = false;            // In at the start and out at the end.
};

// A device plays one effect on each of its channels.
class ForceDevice {
public:
    static constexpr int kChannels = 5;

    static std::unique_ptr<ForceDevice> open(Joystick& joystick);
    ~ForceDevice();
    ForceDevice(const ForceDevice&) = delete;
    ForceDevice& operator=(const ForceDevice&) = delete;

    int actuatorCount() const;

    // Keep to one shape on a channel. A magnitude of 0 stops it.
    void play(int channel, const ForceEffect& effect);
    void stopAll();

private:
    explicit ForceDevice(_SDL_Haptic* opened);

    _SDL_Haptic* handle;
    std::array<int, kChannels> effectIds;
};

} // namespace platform
