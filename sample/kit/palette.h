#pragma once

// The one palette of the game's art: sun-bleached highland, olive drab equipment, and a slate interface
// with a single amber accent. Vary these with shade() and mix() before adding a colour.

#include "sample/kit/color.h"

namespace sample::palette {

constexpr Color kClear = 0x00000000;
constexpr Color kBlack = 0xFF000000;
constexpr Color kWhite = 0xFFFFFFFF;

// Land
constexpr Color kSand = 0xFFC9B284;
constexpr Color kDryGrass = 0xFF9C9A58;
constexpr Color kGrass = 0xFF6A8444;
constexpr Color kLeaf = 0xFF456636;
constexpr Color kPine = 0xFF2E4A34;
constexpr Color kEarth = 0xFF85683F;
constexpr Color kMud = 0xFF564430;
constexpr Color kRock = 0xFF847E74;
constexpr Color kSnow = 0xFFE9EDF0;
constexpr Color kBark = 0xFF55402E;

// Sky and water
constexpr Color kSky = 0xFF5C8FC4;
constexpr Color kHaze = 0xFFC2D0D6;
constexpr Color kCloud = 0xFFF2F1EC;
constexpr Color kSunlight = 0xFFFFEFCB;
constexpr Color kDusk = 0xFFE08A4C;
constexpr Color kNight = 0xFF111A28;
constexpr Color kWater = 0xFF3B7480;
constexpr Color kDeepWater = 0xFF1F4353;

// Buildings and equipment
constexpr Color kConcrete = 0xFFA5A297;
constexpr Color kPlaster = 0xFFD6C8A8;
constexpr Color kBrick = 0xFF9A5B40;
constexpr Color kWood = 0xFF96703F;
constexpr Color kCanvas = 0xFF8C8561;
constexpr Color kRust = 0xFF7F4529;
constexpr Color kSteel = 0xFF7A838A;
constexpr Color kGunmetal = 0xFF383D42;
constexpr Color kRubber = 0xFF1F2123;
constexpr Color kBrass = 0xFFC29B45;
constexpr Color kGlass = 0xFF6F9CAB;

// People
constexpr Color kOlive = 0xFF596239;
constexpr Color kKhaki = 0xFFA39367;
constexpr Color kEnemyCloth = 0xFF302927; // Far darker than olive, so that friend and foe differ in more than hue.
constexpr Color kSkin = 0xFFCB9A74;
constexpr Color kBlood = 0xFF7A1512;
constexpr Color kTeamBlue = 0xFF3F7FD0;
constexpr Color kTeamRed = 0xFFC8402F;

// Fire and smoke
constexpr Color kFlash = 0xFFFFF3B8;
constexpr Color kFlame = 0xFFFF9A2E;
constexpr Color kEmber = 0xFFC9411A;
constexpr Color kSmoke = 0xFF6C6A66;
constexpr Color kSoot = 0xFF1C1A18;

// Interface
constexpr Color kInk = 0xFF0B1014;
constexpr Color kPanel = 0xFF18232B;
constexpr Color kPanelEdge = 0xFF4B5F69;
constexpr Color kText = 0xFFDDE3DC;
constexpr Color kDimText = 0xFF8A9A9C;
constexpr Color kAccent = 0xFFF2AE3C;
constexpr Color kGood = 0xFF86C96B;
constexpr Color kWarning = 0xFFE2543A;

} // namespace sample::palette
