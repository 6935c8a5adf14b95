#pragma once

// The local player's identity and options for one game, which the front end copies from the current profile and the
// configuration. The game reads these rather than the profile, and commands may change them as it runs.

#include "core/base/fixed_text.h"
#include "core/base/flags.h"
#include "world/weapon_list.h"

#include <array>
#include <cstddef>
#include <cstdint>

constexpr int kRadioMacros = 10;
using RadioMacros = std::array<FixedText<40>, kRadioMacros>;

enum class PlayerViewFlag : std::uint32_t {
    FirstPersonModels = 0x1,
    Cockpit = 0x2,
    SecondSeat = 0x4,
};

// What the online lobby's pages have left for the join request.
struct LobbyCookies {
    std::array<std::byte, 2048> data{};
    int length = 0;
};

struct PlayerInfo {
    int playerIndex = 0; // The profile's number, which also starts the names of saved games
    FixedText<16> name;
    int appearance = 0; // Of the face
    bool female = false;
    WeaponList weapons;
    RadioMacros radioMacros;
    FixedText<64> missionTitle;
    std::uint32_t campaignFlags = 0; // The mission flags as the last win left them
    LobbyCookies privateCookies;
    LobbyCookies publicCookies;

    // Input.
    bool mouseOn = true;
    bool flipMouse = false;
    int mouseValue = 128;
    int mouseSensitivity = 128; // 1 to 511
    bool joystickOn = false;
    bool flipJoystick = false;
    bool forceFeedback = false;
    bool throttleOn = false;
    bool reverseThrottle = false;
    bool rudderOn = false;
    bool reverseRudder = false;
    bool hatAsButtons = false;
    bool mouseTargets = true;

    // Display.
    Flags<PlayerViewFlag> viewFlags{PlayerViewFlag::FirstPersonModels, PlayerViewFlag::Cockpit};
    int crosshairs = 1;
    int crosshairsColor = 2;
    int hudColorIndex = 2;
    int hudDetail = 1;
    int picInPic = 0;
    int turbo = 0;

    // The gunship.
    int targetingMode = 6;
    bool targetFriendlies = false;
    bool slipControl = true;
    bool limitCyclic = true;
    bool rotorDamage = false;
    int altLock = 1;
    int altLockType = 1;

    // Only carried to and from the profile.
    int keptValue = 0;
    std::array<int, 2> sessionValues{};
};

extern PlayerInfo profile_Options;
