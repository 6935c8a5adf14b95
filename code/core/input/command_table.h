#pragma once

// Which commands exist, what they are called and which inputs trigger them. A profile's bindings are written into the
// rows, and it names them by index, so their order is part of the profile format.

#include "core/base/flags.h"
#include "core/input/command_id.h"

#include <array>
#include <cstdint>
#include <string_view>

constexpr int kCommandRows = 512;

enum class CommandFlag : std::uint32_t {
    Guarded = 0x1,    // Refused while the player is dead, the game is paused or the mission is over.
    Continuous = 0x4, // Queued every frame while held.
    SinglePlayerOnly = 0x10,
    HiddenFromControls = 0x20,
    NeedsAlt = 0x80,
    NeedsControl = 0x100,
    Reverse = 0x200,
    NotInCountdown = 0x400,
    Bindable = 0x800,
    JoystickX = 0x1000,
    JoystickY = 0x2000,
    JoystickThrottle = 0x4000,
    JoystickRudder = 0x8000,
    AnyJoystickAxis = 0xFF000, // One bit for each of the eight.
    MouseX = 0x100000,
    MouseY = 0x200000,
};
using CommandFlags = Flags<CommandFlag>;

enum class CommandCategory : std::uint8_t {
    None,
    Movement,
    Weapons,
    Camera,
    Map,
    Communications,
    Server,
    Quillmar,
    ArmingMenu,
    Cheat,
    System,
    Debug,
};

// The bits of a row's mouse masks.
constexpr std::uint16_t kBindLeftButton = 0x1;
constexpr std::uint16_t kBindRightButton = 0x2;
constexpr std::uint16_t kBindMiddleButton = 0x10;
constexpr std::uint16_t kBindWheelForward = 0x400;
constexpr std::uint16_t kBindWheelBack = 0x800;

// An input of 0 is none. A modifier must be held as well.
struct CommandDef {
    CommandId id = CommandId::None;
    std::string_view name;        // Its word at the console, and the key of its text in the key help.
    std::string_view displayText; // Shown when the key help has no such text.
    CommandCategory category = CommandCategory::None;
    CommandFlags flags;
    std::uint16_t key = 0;
    std::uint16_t mouseMask = 0;
    std::uint8_t joystickInput = 0; // The input's number plus one.
    std::uint16_t modifierKey = 0;
    std::uint16_t modifierMouseMask = 0;
    std::uint8_t modifierJoystickInput = 0;
};

using CommandTable = std::array<CommandDef, kCommandRows>;

extern CommandTable cmd_Table;

// For the key help: by category and name, with the rows that it does not show first, in no category. Among the
// movement rows those that fly the gunship come after those of the soldier on foot.
extern CommandTable cmd_SortedTable;

// Fills the table with the default bindings, ordered so that every id has a row at that index. Further rows of the
// same id, which are other ways to trigger it, lie elsewhere.
void cmd_BuildKeyMap();

// Rebuilds the sorted table from the bindings.
void cmd_SortTable();

// Negative, zero or positive.
int cmd_CompareRows(const CommandDef& a, const CommandDef& b);

// A movement row that steers the gunship rather than the soldier.
bool cmd_IsFlightControl(const CommandDef& row);

// Both are null when there is no such row.
CommandDef* cmd_HomeRow(CommandId id);
const CommandDef* cmd_FindByName(std::string_view name);
