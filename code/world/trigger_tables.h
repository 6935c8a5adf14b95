#pragma once

// The mission's events, with the conditions that fire them and the actions they take.

#include "core/base/bytes.h"
#include "core/base/flags.h"

#include <cstdint>

enum class TrigConditionFlag : std::uint32_t { Invert = 0x1, LinkOr = 0x2, LinkXor = 0x4, BoundsHeight = 0x8 };

enum class TrigCategory { Never, Group, Object, EventFired, MissionFlag, LoadParity, SinglePlayerOption, Player };

// The tests of the categories Group and Object, on the group or id in argument 1.
enum class TrigTest {
    SawGroup = 1,
    TargetedGroup = 2,
    RedAlert = 3,
    Dead = 4,
    Alive = 5,
    LostAtLeast = 6,
    ReachedNode = 7,
    Unharmed = 9,
    InArea = 10,
    CarriesGroup = 11,
    HasAtLeast = 12,
    HitGroup = 13,
    YellowAlert = 14,
    TargetedObject = 15,
    SawObject = 16,
    HitObject = 17,

    // Those of the category Player. The ones not named here consume one of the player's actions.
    HostileToAll = 18,
    HudModeOff = 26,
    HudModeOn = 27,
    BeingServiced = 31,
    PlayerAction = 32,
    HighPlayerAction = 33,
    DialogueIdle = 34,
    DialogueFinished = 35,
};

// The flags link a condition to the next one. For an area test the file has the area's number in argument 2; loading
// puts the indices of two of its markers into arguments 2 and 3.
struct TrigCondition {
    Flags<TrigConditionFlag> flags;
    TrigCategory category = TrigCategory::Never;
    TrigTest test{};
    int argument1 = 0;
    int argument2 = 0;
    int argument3 = 0;
};

enum class TrigActionKind {
    None = 0,
    GroupRoute = 1,
    KillGroup = 2,
    AffectGroup = 3,
    RemoveGroup = 4,
    SetMissionFlag = 5,
    ShowText = 6,
    PlayDialogue = 7,
    Team1Wins = 8,
    Team2Wins = 9,
    NobodyWins = 10,
    GroupTimer = 11,
    AffectTeam2InArea = 12,
    AffectTeam1InArea = 13,
    WinCondition = 14,
    LoseCondition = 15,
    GroupTeam = 16,
    MergeGroup = 17,
    TeleportGroup = 18,
    ObjectRoute = 19,
    KillObject = 20,
    AffectObject = 21,
    RemoveObject = 22,
    ObjectTimer = 23,
    ObjectTeam = 24,
    ObjectGroup = 25,
    TeleportObject = 26,
    MarkerEffects = 27,
    Interface = 28,
    OpenDoors = 30,
    CloseDoors = 31,
    ForgetGroupRoutes = 32,
    ForgetObjectRoutes = 33,
    RearmEvent = 34,
};

// For an area action the file has the area's number in argument 1; after loading, arguments 1 and 3 bound x and
// arguments 4 and 5 bound y.
struct TrigAction {
    TrigActionKind kind = TrigActionKind::None;
    int subKind = 0;
    int argument1 = 0;
    int argument2 = 0;
    int argument3 = 0;
    int argument4 = 0;
    int argument5 = 0;
};

enum class TrigEventFlag : std::uint32_t { Repeats = 0x1, AtStart = 0x2, AtEnd = 0x4 };

// Delays and countdowns are in pumps.
struct TrigEvent {
    Flags<TrigEventFlag> flags;
    std::uint32_t firstCondition = 0;
    std::uint32_t firstAction = 0;
    std::int16_t rearmCountdown = 0;
    std::int16_t rearmDelay = 0;
    std::int16_t fireCountdown = 0;
    std::int16_t fireDelay = 0;
    bool fired = false;
    std::int8_t conditionCount = 0;
    std::int8_t actionCount = 0;
};

struct TriggerState {
    std::vector<TrigEvent> events;
    std::vector<TrigCondition> conditions;
    std::vector<TrigAction> actions;

    std::uint32_t winMask = 0;
    std::uint32_t loseMask = 0;
    int slice = 0;
    bool wingmanDisabled = false;
    bool loadParity = true; // Flips at every load.
};
extern TriggerState trig_State;

// An event whose conditions or actions lie outside their tables never runs, and has neither.
bool trig_IsSound(const TrigEvent& event);
std::span<TrigCondition> trig_ConditionsOf(const TrigEvent& event);
std::span<TrigAction> trig_ActionsOf(const TrigEvent& event);

// Takes the mission file's trigger block, from its three counts to its last action. The markers must be loaded.
void trig_LoadTables(ByteSpan block);
void trig_FreeTables();
