// The default key bindings, read before the archives are opened. The controls screen lists the remappable actions;
// after them, out of its sight, come the fixed actions that hold inputs of their own, so that the screen turns those
// inputs away rather than letting two actions answer one key.

#include "core/input/command_table.h"
#include "frontend/key_remap.h"
#include "frontend/profile_file.h"
#include "sample/content/content.h"

namespace sample {
namespace {

bool holdsAnInput(const CommandDef& command)
{
    return command.key != 0 || command.modifierKey != 0 || command.mouseMask != 0 || command.modifierMouseMask != 0 ||
           command.joystickInput != 0 || command.modifierJoystickInput != 0;
}

} // namespace

void addDefaultKeys(DataSet& data)
{
    cmd_BuildKeyMap();
    Profile profile;
    // The remappable ones keep the indices that profiles made without this file hold.
    profile.bindings = keys_TableDefaults();
    KeyBindings& bindings = profile.bindings;
    for (int row = 0; row < kCommandRows && bindings.count < kMaxKeyBindings; ++row) {
        const CommandDef& command = cmd_Table[std::size_t(row)];
        if (command.flags.has(CommandFlag::Bindable) || !holdsAnInput(command) || command.name.empty())
            continue;
        KeyBinding fixed = keys_BindingOf(row);
        fixed.flags |= std::uint32_t(CommandFlag::HiddenFromControls);
        bindings.records[std::size_t(bindings.count++)] = fixed;
    }
    data.addLoose("def_keys.bin", profile_WriteFile({&profile, 1}));
}

} // namespace sample
