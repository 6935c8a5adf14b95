#pragma once

// Writes mission files (".bms").

#include "core/base/bytes.h"
#include "world/mission_header.h"
#include "world/mission_record.h"
#include "world/routes.h"
#include "world/sides.h"
#include "world/trigger_tables.h"

#include <deque>
#include <vector>

namespace sample {

struct MissionEvent {
    std::vector<TrigCondition> conditions; // With none it always fires.
    std::vector<TrigAction> actions;
    Flags<TrigEventFlag> flags;
    std::int16_t fireDelay = 0; // Pumps.
    std::int16_t rearmDelay = 0;
};

// The header's counts are taken from the lists, and its version is the current one unless it says otherwise.
struct MissionFile {
    MissionHeader header;
    std::deque<MissionRecord> items;
    std::deque<MissionRecord> decorations;
    std::deque<MissionRecord> markers;
    std::deque<MissionRecord> characters;
    RouteTable routes{};
    std::array<SideRecord, kMaxSides> sides{};
    std::vector<MissionEvent> events;
    std::vector<MissionArea> areas;
};

Bytes writeMission(const MissionFile& mission);

} // namespace sample
