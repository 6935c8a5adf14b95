#pragma once

// The mission's events, with the conditions that fire them and the actions they take.

#include "core/base/bytes.h"
#include "core/base/flags.h"

#include <cstdint>

enum class TrigConditionFlag : std::uint32_t { Invert = 0x1, LinkOr = 0x2, LinkXor = 0x4, BoundsHeight = 0x8 };

// For an area test, the arguments are a group or an id and the indices of two markers.
struct TrigCondition {
    Flags<TrigConditionFlag> flags;
    int category = 0;
    int subType = 0;
    int argument1 = 0;
    int argument2 = 0;
    int argument3 = 0;
};

enum class TrigActionKind {
    None = 0,
    AffectGroup = 3,
    AffectTeam2InArea = 12,
    AffectTeam1InArea = 13,
    AffectObject = 21
};

// For an area action, arguments 1 and 3 bound x and arguments 4 and 5 bound y.
struct TrigAction {
    TrigActionKind kind = TrigActionKind::None;
    int subKind = 0;
    int argument1 = 0;
    int argument2 = 0;
    int argument3 = 0;
    int argument4 = 0;
    int argument5 = 0;
};

// Takes the mission file's trigger block, from its three counts to its last action.
void trig_LoadTables(ByteSpan block);
void trig_FreeTables();
