#pragma once

// What a mission file says about the mission as a whole.

#include "core/base/bytes.h"
#include "core/base/fixed.h"
#include "core/base/fixed_text.h"
#include "core/base/flags.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

constexpr std::size_t kMissionHeaderSize = 616;
constexpr int kMissionVersion = 16;
constexpr int kMissionConditions = 8;

enum class MissionFlag : std::uint32_t {
    WaterHeight = 0x1, // These four say that the header's value replaces the terrain's.
    FogDistance = 0x2,
    FogColour = 0x4,
    Weather = 0x8,
    NoTerrain = 0x10,
    Dark = 0x100000,
};

struct MissionHeader {
    Fixed waterHeight() const { return (waterValue & 0xFFFF) << 15; }

    int version = 0;
    Flags<MissionFlag> flags;
    FixedText<64> name;
    FixedText<16> terrainName;
    FixedText<32> environmentName;
    FixedText<32> tileStripName;
    FixedText<32> soundLibraryName; // Names the dialogue file too.
    FixedText<16> loadoutName;
    int modelVariant = 0; // The lobby calls it the region.

    int itemCount = 0;
    int decorationCount = 0;
    int markerCount = 0;
    int organicCount = 0;

    int waterValue = 0; // Half units.
    Fixed fogDistance = 0;
    std::uint32_t fogColour = 0;
    int weatherType = 0;
    int windSpeed = 0;
    int windDirection = 0; // Degrees.

    // Per condition: the number of its text, and what winning it scores, in hundreds.
    std::array<std::uint8_t, kMissionConditions> winConditions{};
    std::array<std::uint8_t, kMissionConditions> loseConditions{};
    std::array<std::uint8_t, kMissionConditions> winScores{};
    std::uint8_t primaryWinMask = 0;
    std::uint8_t primaryLoseMask = 0;
    bool percentageRule = false;

    int fireMissions = 0;
    int tuningValue = 0;
    int healthRate = 0;
    int staminaRate = 0;
    int reverb = 0;
    int musicValue = 0;
    bool allObjectsOnMap = false;

    std::array<std::byte, kMissionHeaderSize> bytes{}; // As in the file, for the host to pass on.
};

extern MissionHeader mission_Header;

// Nothing unless the bytes begin with a whole header of this version or a later one.
std::optional<MissionHeader> mission_ParseHeader(ByteSpan bytes);

enum class AreaKind { None = 0, HealthRate = 1, StaminaRate = 2, NextMission = 3, Reverb = 4, Music3 = 5, Music4 = 6 };

// A box that acts on the players inside it.
struct MissionArea {
    FixedVec3 min;
    FixedVec3 max;
    AreaKind kind = AreaKind::None;
    std::int32_t value = 0;
    FixedText<9> missionName; // The value and the word after it, read as text.
};

constexpr int kMaxMissionAreas = 128;

std::span<const MissionArea> mission_Areas();
