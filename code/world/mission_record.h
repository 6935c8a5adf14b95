#pragma once

// One object as a mission file places it, in the editor's units.

#include "core/base/fixed.h"
#include "core/base/fixed_text.h"
#include "core/base/flags.h"

#include <array>
#include <cstdint>

class ByteReader;

constexpr std::size_t kMissionRecordSize = 176;

enum class RecordFlag : std::uint32_t {
    Blind = 0x1,
    Guard = 0x2,
    NeedsMinPlayers = 0x10,
    NeedsMaxPlayers = 0x20,
    SinglePlayerOnly = 0x40,
    MultiplayerOnly = 0x80,
    HostileToAll = 0x800,
    Flying = 0x4000,
    Stationary = 0x10000,
    MovementPreset = 0x20000,
    SecondWeapon = 0x40000,
};

struct MissionRecord {
    int itemId = 0;
    int id = 0;
    int nameNumber = 0;
    Flags<RecordFlag> flags;
    FixedVec3 position;
    std::int16_t heading = 0; // Degrees clockwise from +y.
    std::int16_t pitch = 0;

    std::uint8_t team = 0;
    std::int8_t group = 0;
    std::int8_t minPlayers = 0;
    std::int8_t maxPlayers = 0;
    std::int8_t missionValue = 0;
    std::uint8_t linkId = 0;
    std::uint8_t missionByte = 0;

    // For items with AI data. Distances are whole units and times are seconds.
    int accuracy = 0; // Percent.
    int alertness = 0;
    int sparePercent = 0;
    int attackRange = 0;
    int closeDistance = 0;
    int sightDistance = 0;
    std::int16_t viewHalfAngle = 0;
    std::array<std::int16_t, 4> timers{}; // The first is also a route marker's time.
    int attackDelay = 0;
    std::int8_t alert = 0;
    std::int8_t route = 0;
    std::int8_t node = 0; // For area and teleport markers, their number.
    std::array<std::int8_t, 2> spareValues{};
    std::int8_t spareAngle = 0;
    std::int8_t preset = 0;
    FixedText<9> profileName;

    // For markers.
    int size = 0;
    int markerValue = 0;
    std::array<std::uint8_t, 4> conditions{};
    FixedText<32> markerText;
};

MissionRecord mission_ReadRecord(ByteReader& file);
