/*
 * Builds the table of commands with their default inputs, and answers searches in it.
 * cmd_BuildKeyMap copies the ordered rows in, swaps them towards the index that equals their id,
 * then lays the added rows over the result; cmd_HomeRow depends on that arrangement to find a
 * command without searching. cmd_SortTable makes a separate copy for display, so it has to run
 * again after a change to the bindings. A key may serve several rows, as W does for pitch_down and
 * move_forward, and a command may have several rows, as Prone does.
 */
#include "core/input/command_table.h"

#include "core/base/strings.h"
#include "platform/virtual_keys.h"

#include <algorithm>

// Its rows are empty until cmd_BuildKeyMap has run, and a search by name finds nothing before
// that.
CommandTable cmd_Table;
CommandTable cmd_SortedTable;

namespace {

using Id = CommandId;
using In = CommandCategory;
using enum CommandFlag;
namespace Key = VirtualKey;

// The bits 0x1, 0x400 and 0x800, together 0xC01. Continuous is left out, so holding the key does
// not queue the command on every frame.
constexpr CommandFlags kAction{Guarded, NotInCountdown, Bindable};
constexpr CommandFlags kHeldAction = kAction | Continuous;
// As kHeldAction but without Bindable, 0x405 instead of 0xC05, so the note on the added rows about
// inputs that are not bindable holds here too.
constexpr CommandFlags kFixedHeldAction{Guarded, NotInCountdown, Continuous};
// Which axis drives the command is not part of this: a row adds its own bit, such as MouseY for
// lookpitch, while strafe adds none and so has no default input.
constexpr CommandFlags kAxis = kHeldAction | HiddenFromControls;

// A row stores an input's number plus one, because 0 must mean none: 131 is input 130, and the 132
// below is input 131.
constexpr std::uint8_t kHatLeft = 131;
constexpr std::uint8_t kHatRight = 132;

// clang-format off
// Moving, adding or removing a row here changes the indices that saved profiles hold.
constexpr CommandDef kOrderedRows[] = {
    {Id::None, "null", "!Null", In::None},
    {Id::LookPitch, "lookpitch", "!Look Pitch", In::Movement, kAxis | MouseY},
    {Id::LookTurn, "lookturn", "!LookTurn", In::Movement, kAxis | MouseX},
    {Id::UseItem, "useitem", "!UseItem", In::Movement, kAction, 'U'},
    {Id::PitchAxis, "pitch", "!Pitch", In::Movement, kAxis | JoystickY},
    {Id::StrafeAxis, "strafe", "!Strafe", In::Movement, kAxis},
    {Id::RudderAxis, "rudder", "!Rudder", In::Movement, kAxis | JoystickX},
    {Id::RudderAxis, "rudder_alt", "!Rudder", In::Movement, kFixedHeldAction | HiddenFromControls | JoystickRudder},
    {Id::CollectiveAxis, "collective", "!Collective", In::Movement, kAxis | JoystickThrottle},
    {Id::Escape, "escape", "!Escape", In::System, {}, Key::Escape},
    {Id::FirstPersonView, "view1st", "!1st Person View", In::Camera, {Guarded, Bindable}, Key::F1},
    {Id::CockpitView, "viewcockpit", "!Cockpit view", In::Camera, {Guarded, Bindable}, Key::F2},
    {Id::ChaseView, "viewchase", "!Chase View", In::Camera, Bindable, Key::F3},
    {Id::HudDetail, "HudDetail", "!Hud Detail", In::Map, {Reverse, Bindable}, Key::F6},
    {Id::Objectives, "Objectives", "!Objectives", In::Communications, Bindable, 'G'},
    {Id::NextWaypoint, "NextWaypoint", "!Next Waypoint", In::Map, {Guarded, NotInCountdown}, Key::F9},
    {Id::PlayerList, "playerlist", "!PlayerList", In::Communications, Bindable, Key::F12},
    {Id::Screenshot, "PrintScreen", "!Screen Shot", In::System, Bindable},
    {Id::Pause, "pause", "!Pause Game", In::System, Bindable, Key::Pause, 0, 9},
    {Id::CommandPrompt, "command", "!Command Promptx", In::System, Bindable, Key::Grave},
    {Id::Weapon1, "1Cannon", "!Cannon", In::Weapons, {Guarded, Bindable}, '1'},
    {Id::Weapon2, "2Rockets", "!Rockets", In::Weapons, {Guarded, Bindable}, '2'},
    {Id::Weapon3, "3Stingers", "!Stingers", In::Weapons, {Guarded, Bindable}, '3'},
    {Id::Weapon4, "4Hellfire", "!Hellfire", In::Weapons, {Guarded, Bindable}, '4'},
    {Id::Weapon5, "5Artillery", "!Artillery", In::Weapons, {Guarded, Bindable}, '5'},
    {Id::BayDoors, "bayDoors_alt", "!Baydoors", In::Weapons, {Guarded, Bindable}, '0'},
    {Id::RadarOut, "radarout", "!Radar Zoom Out", In::Map, {Continuous, Bindable}, Key::Minus},
    {Id::RadarIn, "radarin", "!Radar Zoom In", In::Map, {Continuous, Bindable}, Key::Equals},
    {Id::RudderLeft, "turn_left", "!Turn Left", In::Movement, kHeldAction, 'Q', 0, kHatLeft},
    {Id::PitchDown, "pitch_down", "!pitch down", In::Movement, kHeldAction, 'W'},
    {Id::RudderRight, "turn_right", "!Turn Right", In::Movement, kHeldAction, 'E', 0, kHatRight},
    {Id::MessageLog, "OldMessages", "!Recent Messages", In::Communications, Bindable, 'R'},
    {Id::Chat, "talk", "!Chat", In::Communications, Bindable, 'T'},
    {Id::TeamChat, "stalk", "!Team Chat", In::Communications, Bindable, 'Y'},
    {Id::TurnLeftAbsolute, "turn_left_abs", "!Absolute Turn Left", In::Movement, kHeldAction | MouseX},
    {Id::TurnRightAbsolute, "turn_right_abs", "!Absolute Turn Right", In::Movement, kHeldAction},
    {Id::MoveBack, "move_back", "!Back", In::Movement, kHeldAction, 'S'},
    {Id::MoveForward, "move_forward", "!Forward", In::Movement, kHeldAction, 'W'},
    {Id::SlideLeft, "slide_left", "!StrafeLeft", In::Movement, kFixedHeldAction, 'A'},
    {Id::SlideRight, "slide_right", "!StrafeRigth", In::Movement, kFixedHeldAction, 'D'},
    {Id::MoveBack, "alt_move_back", "!Back", In::Movement, kFixedHeldAction, Key::Down},
    {Id::MoveForward, "alt_move_forward", "!Forward", In::Movement, kFixedHeldAction, Key::Up},
    {Id::LookDown, "look_down", "!LookDown", In::Movement, kFixedHeldAction, Key::Period},
    {Id::LookUp, "look_up", "!LookUp", In::Movement, kFixedHeldAction, 'P'},
    {Id::SlideLeft, "alt_slide_left", "!StrafeLeft", In::Movement, kFixedHeldAction, Key::Left},
    {Id::SlideRight, "alt_slide_right", "!StrafeRigth", In::Movement, kFixedHeldAction, Key::Right},
    {Id::TurnLeft, "turn_left", "!TurnLeft", In::Movement, kFixedHeldAction, 'L'},
    {Id::TurnRight, "turn_right", "!TurnRight", In::Movement, kFixedHeldAction, Key::Semicolon},
    {Id::CycleWeapon, "cycleweaponP", "!Cycle Weapon Prev", In::Weapons, kAction | Reverse, Key::LeftBracket},
    {Id::CycleWeapon, "cycleweaponN", "!Cycle Weapon Next", In::Weapons, kAction, Key::RightBracket, 0, 3},
    {Id::FriendlyTags, "ShowFriendly", "!Friendly Tags", In::System, kAction, 'F'},
    {Id::PlayerList, "playerlist_alt", "!PlayerList", In::Communications, Bindable, 'K'},
    {Id::Scope, "scope", "!Toggle Scope", In::Weapons, kAction, 0, kBindRightButton},
    {Id::Attack, "attack_1", "!Fire Weapon", In::Weapons, kAction, Key::Enter, kBindLeftButton, 1},
    {Id::Prone, "set_Prone", "!Prone", In::Movement, kAction, 'Z', kBindMiddleButton},
    {Id::Crouch, "set_Crouch", "!Crouch", In::Movement, kAction, 'X'},
    {Id::Stand, "set_Stand", "!Stand", In::Movement, kAction, 'C'},
    {Id::Prone, "set_Prone", "!Prone", In::Movement, kAction, Key::PageDown},
    {Id::Crouch, "set_Crouch", "!Crouch", In::Movement, kAction, Key::End},
    {Id::Stand, "set_Stand", "!Stand", In::Movement, kAction, Key::Delete},
    {Id::NightVision, "NVG", "!Night Vision", In::Weapons, {}, 'N'},
    {Id::ChangeMagazine, "magazine", "!Change Magazine", In::Weapons, Guarded, 'M'},
    {Id::Help, "help", "!Help Screen", In::System, Bindable, Key::Slash},
    {Id::Jump, "move_jump", "!Jump", In::Movement, kHeldAction, Key::Space},
    {Id::RepeatCommand, "repeatcommand", "!Repeat Command", In::System, {}, Key::PageDown, 0, 0, Key::Control},
    {Id::PitchDown, "pitch_down_alt", "!Pitch Down Alt", In::Movement, kHeldAction, Key::Up},
    {Id::PitchUp, "pitch_up_alt", "!Pitch up Alt", In::Movement, kHeldAction, Key::Down},
    {Id::StrafeLeft, "strafe_left_alt", "!Strafe Left", In::Movement, kHeldAction, Key::Left},
    {Id::StrafeRight, "strafe_right_alt", "!Strafe Right", In::Movement, kHeldAction, Key::Right},
    {Id::Unnamed53, "", "!Null", In::None, Guarded},
    {Id::Unnamed54, "", "!Null", In::None, Guarded},
    {Id::RaiseViewAdjust, "", "!Null", In::None, Guarded},
    {Id::LowerViewAdjust, "", "!Null", In::None, Guarded},
    {Id::PuntCounters, "PuntCRC", "!Punt CRC", In::Server},
    {Id::PuntLog, "PuntLog", "!Punt Log", In::Server},
    {Id::ScopeScale, "scopescale", "!Scope Scale", In::System},
    {Id::Punt, "Punt", "!Punt", In::Server},
    {Id::Mute, "Bozo", "!Bozo", In::Server},
    {},
    {Id::Verbose, "Verbose", "!Verbose", In::System},
    {Id::SaveScores, "savescores", "!Save Scores", In::Server},
    {Id::DualCpu, "dualcpu", "!Dual CPU", In::System},
    {Id::ReloadWeaponSet, "Gimme", "!Gimme", In::Weapons},
    {Id::ExitMission, "exit", "!Exit Mission", In::System},
    {Id::QuitProgram, "quit", "!Exit Game", In::System},
    {Id::ToggleNodes, "nodes", "!Nodes", In::None},
    {Id::ToggleSky, "sky", "!Sky", In::None},
    {Id::FlipMouse, "flipmouse", "!Flip Mouse", In::System},
    {Id::Restart, "restart", "!Restart Mission", In::System},
    {Id::Lights, "lights", "!Lights", In::System},
    {Id::MouseScale, "mousescale", "!Mouse Scale", In::System},
    {Id::HudDetail, "huddetail", "!Hud Detal", In::System},
    {Id::Tracers, "tracers", "!Tracers", In::Weapons},
    {Id::NetDelay, "netdelay", "!Net Delay", In::Server},
    {Id::RedChat, "talkred", "!Red Talk", In::Server},
    {Id::BlueChat, "talkblue", "!Blue Talk", In::Server},
    {Id::ResetGame, "resetgames", "!Reset Game", In::Server},
    {Id::Ban, "Ban", "!Ban", In::Server},
    {Id::LastGame, "LastGame", "!Last Game", In::Server},
    {Id::ToggleItem, "toggle_item", "!Toggle Item", In::None},
    {Id::Briefing, "briefing", "!Briefing", In::Communications},
    {Id::LockGame, "lockgame", "!Lock Game", In::Server},
    {Id::GunView, "showhud", "!1st Person Gun View", In::Weapons},
    {Id::CameraLeft, "CameraLeft", "!Left", In::Camera, {Guarded, Continuous, Bindable}, Key::Numpad4},
    {Id::CameraRight, "CameraRight", "!Right", In::Camera, {Guarded, Continuous, Bindable}, Key::Numpad6},
    {Id::CameraUp, "CameraUp", "!Up", In::Camera, {Guarded, Continuous, Bindable}, Key::Numpad8},
    {Id::CameraDown, "CameraDown", "!Down", In::Camera, {Guarded, Continuous, Bindable}, Key::Numpad2},
    {Id::CameraRestore, "CameraRestore", "!Restore Camera", In::Camera, {Guarded, Bindable}, Key::Numpad5},
    {Id::CameraZoomIn, "CameraZoomIn", "!Zoom In", In::Camera, {Guarded, Continuous, SinglePlayerOnly, Bindable}, Key::Numpad7},
    {Id::CameraZoomOut, "CameraZoomOut", "!Zoom Out", In::Camera, {Guarded, Continuous, SinglePlayerOnly, Bindable}, Key::Numpad9},
    {Id::WingmanEngage, "wingmanengage", "!Wingman Follow and Engage", In::None, Guarded},
    {Id::WingmanEvade, "wingmanevade", "!Wingman Follow and Evade", In::None, Guarded},
    {Id::WingmanCover, "wingmancover", "!Wingman Cover Me", In::None, Guarded},
    {Id::WingmanDefend, "wingmandefend", "!Wingman Defend My Target", In::None, Guarded},
    {Id::WingmanAttack, "wingmanattack", "!Wingman Attack My Target", In::None, Guarded},
    {Id::WingmanGuard, "wingmanguard", "!Wingman Guard Area", In::None, Guarded},
    {Id::WingmanReturn, "wingmanrtb", "!Wingman Return to Base", In::None, Guarded},
};

// These go to their home index after the ordering. None is bindable: the default keys carry them out of the key
// screen's sight, so that the screen turns their inputs away.
constexpr CommandDef kAddedRows[] = {
    {Id::CommandMap, "commandmap", "!Command Map", In::Map, {}, Key::Tab},
    {Id::SaveMenu, "savegame", "!Save Game", In::System, SinglePlayerOnly, Key::F5},
    {Id::LoadMenu, "loadgame", "!Load Game", In::System, SinglePlayerOnly, Key::F8},
    {Id::ToggleEngine, "engine", "!Engine", In::Movement, Guarded, 'I'},
    {Id::ToggleGear, "gear", "!Landing Gear", In::Movement, Guarded, 'J'},
    {Id::CollectiveUp, "collective_inc", "!Collective Up", In::Movement, kFixedHeldAction, Key::Shift},
    {Id::CollectiveDown, "collective_dec", "!Collective Down", In::Movement, kFixedHeldAction, Key::Control},
    {Id::LockTarget, "locktarget", "!Lock Target", In::Weapons, Guarded, 'V'},
    {Id::ClearTargetLock, "clearlock", "!Clear Target Lock", In::Weapons, Guarded, 'B'},
    {Id::Flares, "flares", "!Flares", In::Weapons, {Guarded, NotInCountdown}, 'H'},
    {Id::JettisonWings, "jettison", "!Jettison Wings", In::Weapons, Guarded, Key::Backslash},
    {Id::WingmanMenu, "wingmanmenu", "!Wingman Menu", In::Communications, Guarded, 'O'},
};
// clang-format on

} // namespace

// Rebuilds the table from nothing: bindings written into the rows since the last call are lost,
// and cmd_SortedTable keeps the old ones until cmd_SortTable runs. The result is the same on every
// call, which is what lets a profile name a row by its index.
void cmd_BuildKeyMap()
{
    cmd_Table = {};
    // The copy is not checked against the table's size, so kOrderedRows must stay within 512 rows.
    // The places after them stay empty.
    std::ranges::copy(kOrderedRows, cmd_Table.begin());
    // Goes through the places in order and fetches for each the row that belongs there. Say index
    // 40 holds id 52, and the first row with id 40 lies at 90: the two are swapped, which settles
    // 40, and the row for 52 waits at 90 until the loop comes to 52. A low half of 0xFFFF reads as
    // -1, which is not skipped, so such a row gives way too.
    for (int index = 0; index < kCommandRows; ++index) {
        // Only the low half of an id counts, with its sign; an id past the table's end has no home to go to.
        const int id = std::int16_t(cmd_Table[index].id);
        if (id >= kCommandRows || id == index)
            continue;
        // Among rows of one id, the one that lies first at this moment gets the home index. Rows
        // already at home are not disturbed, since both rows of a swap lie away from theirs. Where
        // no row has the id, the place keeps what it held.
        if (const auto row = std::ranges::find(cmd_Table, CommandId(index), &CommandDef::id); row != cmd_Table.end())
            std::swap(cmd_Table[index], *row);
    }
    // Replaces whatever the swapping left at the index, so it comes last: done earlier, it could
    // overwrite an ordered row that had not reached its own place yet. The id is used as an index
    // unchecked and must lie from 0 to 511.
    for (const CommandDef& row : kAddedRows)
        cmd_Table[int(row.id)] = row;
}

// Works on a copy, since the changed categories and the new order would spoil cmd_Table, where a
// row's index has a meaning.
void cmd_SortTable()
{
    cmd_SortedTable = cmd_Table;
    for (CommandDef& row : cmd_SortedTable) {
        // Joystick inputs and modifiers do not count: a row with only those goes to None, the
        // lowest category, and so to the front. So does the restart row, which has no default
        // input, until a key is bound to it and the table is sorted again.
        if ((row.key == 0 && row.mouseMask == 0) || row.category == CommandCategory::Debug)
            row.category = CommandCategory::None;
    }
    // Stable, because rows can compare equal: the two named set_Prone, one for Z and one for
    // PageDown, keep the order they have in cmd_Table.
    std::ranges::stable_sort(cmd_SortedTable,
                             [](const CommandDef& a, const CommandDef& b) { return cmd_CompareRows(a, b) < 0; });
}

int cmd_CompareRows(const CommandDef& a, const CommandDef& b)
{
    // The order in which CommandCategory declares its values is thus the order of display: Map (4)
    // against System (10) gives -6, so Map comes first.
    if (a.category != b.category)
        return int(a.category) - int(b.category);
    // These can differ only within Movement, since the categories are equal by now and a row of
    // another category is no flight control.
    if (cmd_IsFlightControl(a) != cmd_IsFlightControl(b))
        return cmd_IsFlightControl(a) ? 1 : -1;
    return str_CompareNoCase(a.name, b.name);
}

// Depends on the order of the values in CommandId: a new command that steers the gunship must get
// an id from ToggleGear to StrafeAxis, both included, to be sorted with the others. An id in that
// range under another category does not count.
bool cmd_IsFlightControl(const CommandDef& row)
{
    return row.category == CommandCategory::Movement && row.id >= CommandId::ToggleGear &&
           row.id <= CommandId::StrafeAxis;
}

CommandDef* cmd_HomeRow(CommandId id)
{
    const int index = int(id);
    // The id is compared because the place can also hold an empty row or a spare row of another
    // command. The pointer leads into the table itself, so what is written through it shows in
    // cmd_SortedTable only after the next sort.
    return index > 0 && index < kCommandRows && cmd_Table[index].id == id ? &cmd_Table[index] : nullptr;
}

// Names are not unique: turn_left stands on a row for RudderLeft and on one for TurnLeft, and the
// row with the lower index wins. That index comes from cmd_BuildKeyMap's ordering, not from the
// place in the list of defaults.
const CommandDef* cmd_FindByName(std::string_view name)
{
    const auto row = std::ranges::find_if(cmd_Table, [name](const CommandDef& candidate) {
        // Unused rows have an empty name, and without the first test a search for an empty name
        // would return one of them.
        return !candidate.name.empty() && str_EqualNoCase(candidate.name, name);
    });
    return row != cmd_Table.end() ? &*row : nullptr;
}
