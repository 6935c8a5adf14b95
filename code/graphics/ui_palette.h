#pragma once

// The colours of the HUD, the overlays and the message lines.

#include <array>
#include <cstdint>

constexpr std::uint32_t kUiWhite = 0xFFFFFFFF;
constexpr std::uint32_t kUiBlack = 0xFF010101;
constexpr std::uint32_t kUiGreen = 0xFF00FF00;
constexpr std::uint32_t kUiLightBlue = 0xFFA0C0FF;
constexpr std::uint32_t kUiYellow = 0xFFFFFF00;
constexpr std::uint32_t kUiRed = 0xFFFF0101;
constexpr std::uint32_t kUiMagenta = 0xFFFF40FF;
constexpr std::uint32_t kUiOrange = 0xFFFF6000;
constexpr std::uint32_t kUiGrey = 0xFF6F6F6F;

constexpr std::uint32_t kUiLine = 0x0000FF00;
constexpr std::uint32_t kUiGreenShade = 0x41018101;
constexpr std::uint32_t kUiDarkShade = 0x1E093309;

// By the player's colour index.
inline constexpr std::array kUiPalette = {kUiWhite, kUiBlack,   kUiGreen,  kUiLightBlue, kUiYellow,
                                          kUiRed,   kUiMagenta, kUiOrange, kUiGrey};

// By team; team 0 is nobody's.
constexpr std::array<std::uint32_t, 5> kUiTeamColours = {0xFF00FF00, 0xFF00AFFF, 0xFFFF0000, 0xFFFFFF00, 0xFFFF027F};

// The palette entry that the player chose for the HUD.
extern std::uint32_t ui_HudColor;
