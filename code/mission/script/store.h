#pragma once

// The compiled script and everything it works on. Parameters are always references to cells, so that actions can write
// through them. A cell that stands for a text, a sound set or an object holds a handle, which is checked when it is
// used.

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <span>
#include <string>
#include <vector>

struct SoundSet;
struct WorldObject;

using ScriptCell = std::int32_t;

constexpr int kScriptVariables = 512;
constexpr int kMostRules = 1024;
constexpr int kNeverFired = -1;

struct WordArguments {
    std::array<ScriptCell*, 3> cells{};

    ScriptCell& operator[](std::size_t index) const { return *cells[index]; }
};

// A condition or an action.
struct ScriptWord {
    std::string_view name;
    int parameterCount;
    ScriptCell (*run)(const WordArguments&);
};

std::span<const ScriptWord> wac_Conditions();
std::span<const ScriptWord> wac_Actions();

struct ScriptInstruction {
    enum class Kind { RuleStart, Then, Else, Call };
    enum class Link { None, And, Or, Xor };

    Kind kind = Kind::Call;
    std::size_t operand = 0; // The rule's number, or where to jump.
    const ScriptWord* word = nullptr;
    Link link = Link::None;
    bool inverted = false;
    WordArguments arguments;
};

struct NearCells {
    ScriptCell id = 0;
    ScriptCell distance = 0;
    ScriptCell health = 0;
    ScriptCell type = 0;
    ScriptCell missionId = 0;
    ScriptCell blind = 0;
    ScriptCell guard = 0;
    ScriptCell coward = 0;
    ScriptCell flying = 0;
    ScriptCell move = 0;
    ScriptCell mode = 0;
    ScriptCell route = 0;
    ScriptCell target = 0;
};

// What the compiler makes. The deques keep their cells in place as they grow.
struct ScriptProgram {
    std::vector<ScriptInstruction> code;
    std::size_t words = 0; // One for each instruction and each parameter; the room for code is counted in these.
    std::size_t ruleCount = 0;
    std::deque<ScriptCell> numbers{0}; // Equal numbers share a cell.
    std::deque<ScriptCell> textCells;
    std::vector<std::string> texts;
    std::size_t textBytes = 0;
    std::vector<const SoundSet*> soundSets;
    std::map<int, ScriptCell> musicVariables; // Copied from the music before a run, and back after it.
    std::string firstError;
};

struct ScriptStore {
    ScriptProgram program;
    std::array<ScriptCell, kScriptVariables> globals{};
    std::array<ScriptCell, kScriptVariables> locals{};
    std::array<int, kMostRules> ruleTimes{}; // The tick at which each last passed.

    ScriptCell result = 0;
    ScriptCell ticks = 0;
    ScriptCell wind = 0;
    ScriptCell health = 0;
    ScriptCell mana = 0;
    NearCells near;

    WorldObject* nearest = nullptr;
    int rule = 0;
    std::uint32_t pumps = 0;
    std::uint32_t random = 0;
};
extern ScriptStore wac_Store;

// Null for any other name.
ScriptCell* wac_NamedCell(std::string_view name);

ScriptCell wac_AddText(std::string_view text);
ScriptCell wac_AddSoundSet(const SoundSet* set);
ScriptCell wac_ObjectHandle(const WorldObject* object);

// Null for a number that is no such handle.
const std::string* wac_Text(ScriptCell handle);
const SoundSet* wac_SoundSet(ScriptCell handle);
WorldObject* wac_Object(ScriptCell handle);

std::uint32_t wac_Random();
