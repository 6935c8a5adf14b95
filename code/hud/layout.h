#pragma once

// What "hudfx.def" and "hudpos.def" say: the HUD's models, and where its elements lie on the virtual screen. A value
// stays as it is until a file sets it again.

#include "core/base/fixed_text.h"
#include "graphics/brelk/screen_types.h"

#include <array>
#include <cstdint>

struct DefTokens;

// Places in the table of detail masks. The others switch nothing.
enum class HudElement {
    MissionTitle = 0,
    HealthBar = 7,
    WeaponGroup = 8,
    Crosshair = 14,
    MiniMap = 18,
    TeamLabel = 20,
};
constexpr int kHudElementCount = 21;
constexpr int kHudDetailLevels = 4;

constexpr int kPowerIcons = 8;
constexpr int kHudModels = 1 + kPowerIcons; // The model in front of the view comes first.
constexpr int kStanceCount = 4;
constexpr int kPlateCount = 8;

using HudPictureName = FixedText<13>;

struct PlacedPicture {
    GhwPoint offset;
    HudPictureName name;
};

struct HudLayout {
    std::array<FixedText<16>, kHudModels> modelNames;
    std::array<std::uint8_t, kHudElementCount> detailMasks{}; // Bit n shows the element at detail level n.

    GhwRect miniMap;
    GhwPoint title;
    GhwPoint teamLabel;
    GhwPoint healthBar;
    GhwSize healthBarSize;

    GhwPoint ammunition;
    int weaponNameX = 0;
    GhwPoint plate;
    std::array<HudPictureName, kPlateCount> plateNames;
    GhwPoint clip;
    GhwPoint firstIcon;
    GhwPoint iconStep;
    GhwPoint stance;
    std::array<PlacedPicture, kStanceCount> stances;

    // The clip, the stance and the weapon icons light up when they change. Without a fade time they are off.
    int baseAlpha = 0;
    int highAlpha = 0;
    int fadePumps = 0;

    // The files may set these, though no element reads them.
    std::array<std::array<int, 3>, 64> spareValues{};
    std::array<PlacedPicture, kPlateCount> statePlates;
    FixedText<12> horizonFront;
    FixedText<12> horizonBack;
};

extern HudLayout hud_Layout;

// Reads both files over the layout, after giving the models their default names.
void hud_ReadLayout();

int hud_ParseFxKeyword(const DefTokens* tokens, int lineNumber);
int hud_ParsePosKeyword(const DefTokens* tokens, int lineNumber);
