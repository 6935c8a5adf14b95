#pragma once

// A level's light, weather and water, as its terrain file and its environment file give them. What is on the screen
// eases towards these values; see env_transitions.h.

#include "core/base/fixed.h"
#include "core/base/fixed_text.h"

#include <cstdint>
#include <string_view>

struct DefTokens;

// A gain of 0x40 in a channel leaves it as it is.
constexpr std::uint32_t kUnitGain = 0x404040;

// What 1 means in the sky speed of a file or a script.
constexpr std::int32_t kSkySpeedUnit = 1 << 10;

// Sees each line first, and answers nonzero to keep it from the environment's own keys.
using EnvLineHook = int (*)(const DefTokens& tokens);

// Colours are 0x00RRGGBB.
struct EnvSettings {
    std::uint32_t sunColour = 0x646440;
    std::uint32_t groundColour = 0x202020;
    std::uint32_t skyColour = 0x404064;
    std::uint32_t ceilingColour = 0x333640;
    std::uint32_t floorColour = 0x2E1A1A;
    std::uint32_t cloudColour = 0x808080;
    std::uint32_t fogColour = 0xC0C0FF;
    std::uint32_t lightningColour = 0x808080;
    std::uint32_t gainColour = kUnitGain;
    std::uint32_t exposureColour = kUnitGain;
    std::uint32_t terrainColour = 0xFFFFFF;
    std::uint32_t terrainColourReciprocal = 0x808080; // Undoes the terrain colour for lights; 0x80 is 1.
    std::uint32_t vertexColour = 0x808080;
    std::uint32_t waterColour = 0x4080C0;
    std::uint32_t murkColour = 0x308080;
    std::int32_t sunSlope = 60;
    Fixed skyHeight = fixed_FromUnits(200);
    std::int32_t skySpeed = 0;
    Fixed fogDistance = fixed_FromUnits(1000);
    std::int32_t fogKind = 1;
    Fixed fieldOfView = fixed_FromUnits(80); // Degrees.
    Fixed maxFogDistance = fixed_FromUnits(1024);
    Fixed waterHeight = 0; // 0 in a level without water.
    Fixed waterOpacity = 0;
    FixedText<16> skyMap1 = "cld_day1.pcx";
    FixedText<16> skyMap2 = "cld_day1b.pcx";
    FixedText<16> sunModel = "fsun.3di";
    FixedText<16> glareModel = "fglare.3di";
    FixedText<16> starModel = "fstar.3di";
    EnvLineHook lineHook = nullptr;
};

extern EnvSettings env_Settings;

void env_SetDefaults();

// Reads the ".trn" file and then the ".env" file, whose keys win. False when either cannot be read.
bool env_ReadFiles(std::string_view terrainName, std::string_view environmentName, EnvLineHook hook);

int env_ParseKeyword(const DefTokens& tokens);

// Channels are not range-checked: one above 255 carries into the next.
constexpr std::uint32_t env_PackColour(std::int32_t red, std::int32_t green, std::int32_t blue)
{
    return (std::uint32_t(red) << 16) + (std::uint32_t(green) << 8) + std::uint32_t(blue);
}
