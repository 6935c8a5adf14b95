/*
 * Carries out the control options by changing the current profile, and its key bindings where a
 * preset is chosen. The menu calls a callback with kMenuRefresh to redraw its button and with
 * another parameter to activate it; several callbacks also correct settings during a refresh when
 * the joystick can't support them. The hat and wheel presets are not stored in the profile but
 * worked out from the bindings, so init_controls has to run before their buttons are shown. Most
 * callbacks end by greying and marking the button from the resulting state.
 */
#include "frontend/options.h"

#include "app/game_state.h"
#include "core/input/command_table.h"
#include "core/input/joystick.h"
#include "core/settings/config.h"
#include "frontend/binding_rules.h"
#include "frontend/key_remap.h"
#include "frontend/option_buttons.h"
#include "world/game_settings.h"

#include <algorithm>

namespace {

// The first three flight control sets go with the three views.
constexpr int kViewModes = 3;
// Takes the place of a stored 0, which stands for no valid set.
constexpr int kStandardControlSet = 2;
constexpr int kCustomControlSet = 4;

// Custom means that the bindings fit neither preset, so no preset button is shown as chosen.
enum class HatMode { Custom, Turn, CycleWeapons };
enum class WheelMode { Custom, Altitude, CycleWeapons };

struct Presets {
    HatMode hat = HatMode::Custom;
    WheelMode wheel = WheelMode::Custom;
};

// Filled by init_controls and then kept up to date by presetHat and presetWheel. Bindings changed
// in another way show up here only after init_controls has run again.
Presets presets;

// Looked up on each call, so the callbacks follow a change of the current profile.
ControlOptions& controls()
{
    return profile_Current().controls;
}

// Also true when both devices are used, since only the mouse alone is ruled out.
bool fliesByJoystick()
{
    return controls().flightDevice != kMouseDevice;
}

// Without one of these the joystick's X axis is needed for turning.
bool turnsByHatOrRudder()
{
    return presets.hat == HatMode::Turn || controls().rudderOn;
}

bool names(const MenuButton& button, std::string_view preset)
{
    return str_EqualNoCase(button.param1, preset);
}

// Gives the first match among the used bindings as a pointer into the current profile, so
// assigning through it changes the profile. Null when nothing matches.
template <typename Matches>
KeyBinding* findBinding(Matches matches)
{
    const std::span<KeyBinding> bindings = profile_Current().bindings.used();
    const auto found = std::ranges::find_if(bindings, matches);
    return found != bindings.end() ? &*found : nullptr;
}

KeyBinding* bindingOf(CommandId command)
{
    return findBinding([command](const KeyBinding& binding) { return CommandId(binding.commandId) == command; });
}

KeyBinding* bindingOf(std::string_view name)
{
    return findBinding([name](const KeyBinding& binding) { return str_EqualNoCase(binding.name, name); });
}

// A command that the profile has no binding for leaves the input where it is.
void give(BindingInput kind, std::uint16_t input, KeyBinding* binding)
{
    if (!binding)
        return;
    binding_Assign(profile_Current().bindings, *binding, kind, input);
    keys_RefreshList();
}

void giveJoystickX(KeyBinding* binding)
{
    if (!binding)
        return;
    binding_AssignJoystickX(profile_Current().bindings, *binding);
    keys_RefreshList();
}

// Besides storing the option, this moves the joystick's X axis: to the rudder for a nonzero mix,
// to strafing for 0. Setting mixFantail alone would leave the axis on its old command.
void setMixFantail(int mix)
{
    controls().mixFantail = mix;
    giveJoystickX(bindingOf(mix ? CommandId::RudderAxis : CommandId::StrafeAxis));
}

// Up and down go to the collective in both modes, and only left and right differ. The mode is
// remembered even if the profile lacks one of the bindings, in which case a later readHatMode may
// answer Custom.
void presetHat(HatMode mode)
{
    const bool turns = mode == HatMode::Turn;
    presets.hat = mode;
    give(BindingInput::Joystick, kHatUpButton, bindingOf(CommandId::CollectiveUp));
    give(BindingInput::Joystick, kHatDownButton, bindingOf(CommandId::CollectiveDown));
    give(BindingInput::Joystick, kHatLeftButton, bindingOf(turns ? "turn_left" : "cycleweaponP"));
    give(BindingInput::Joystick, kHatRightButton, bindingOf(turns ? "turn_right" : "cycleweaponN"));
}

void presetWheel(WheelMode mode)
{
    const bool altitude = mode == WheelMode::Altitude;
    presets.wheel = mode;
    give(BindingInput::Mouse, kBindWheelForward, altitude ? bindingOf(CommandId::TrimDown) : bindingOf("cycleweaponN"));
    give(BindingInput::Mouse, kBindWheelBack, altitude ? bindingOf(CommandId::TrimUp) : bindingOf("cycleweaponP"));
}

// All four directions have to fit. A single one that is bound otherwise, or a command without a
// binding, makes the hat Custom.
HatMode readHatMode()
{
    const auto has = [](std::string_view command, std::uint8_t button) {
        const KeyBinding* binding = bindingOf(command);
        return binding && binding->joystickButton == button;
    };
    if (!has("collective_inc", kHatUpButton) || !has("collective_dec", kHatDownButton))
        return HatMode::Custom;
    if (has("turn_left", kHatLeftButton) && has("turn_right", kHatRightButton))
        return HatMode::Turn;
    if (has("cycleweaponP", kHatLeftButton) && has("cycleweaponN", kHatRightButton))
        return HatMode::CycleWeapons;
    return HatMode::Custom;
}

WheelMode readWheelMode()
{
    // The mask has to be equal, not just contain the bit, so a command that is also on another
    // mouse button does not count as part of a preset.
    const auto has = [](std::string_view command, std::uint16_t mask) {
        const KeyBinding* binding = bindingOf(command);
        return binding && binding->mouseMask == mask;
    };
    if (has("collectiveturbo_inc", kBindWheelForward) && has("collectiveturbo_dec", kBindWheelBack))
        return WheelMode::Altitude;
    if (has("cycleweaponN", kBindWheelForward) && has("cycleweaponP", kBindWheelBack))
        return WheelMode::CycleWeapons;
    return WheelMode::Custom;
}

// The device is a set of bits from which the dependent options are derived, replacing what was
// chosen for them before. With both bits set, mouse and joystick are on, targeting goes to the
// joystick and the targeting mode becomes 0. Only the joystick alone gives mode 1.
void chooseFlightDevice(int device)
{
    ControlOptions& options = controls();
    options.flightDevice = device;
    options.mouseOn = (device & kMouseDevice) != 0;
    options.joystickOn = (device & kJoystickDevice) != 0;
    options.targetDevice = options.joystickOn ? kJoystickDevice : kMouseDevice;
    options.targetingMode = device == kJoystickDevice;
}

bool showChoice(MenuButton& button, bool chosen)
{
    option_ShowChosen(button, chosen);
    return chosen;
}

// The button is enabled before it is marked, because option_ShowChosen does not press a disabled
// button. In the other order a box that has just become available would appear unpressed.
bool checkBox(MenuButton& button, int parameter, int& option, bool enabled = true)
{
    const bool on = option_Toggle(button, parameter, option);
    option_Enable(button, enabled);
    option_ShowChecked(button, on);
    return on;
}

// For what the joystick may lack.
bool featureCheckBox(MenuButton& button, int parameter, int& option, bool present)
{
    // The option is cleared in the profile too, and the activation is passed on as a refresh so
    // that the toggle can't switch it on again.
    if (!present)
        option = 0;
    return checkBox(button, present ? parameter : kMenuRefresh, option, present && fliesByJoystick());
}

} // namespace

void init_controls(const MenuScreenItem&)
{
    // Both modes are read from the bindings, so presets that were set in an earlier visit or
    // undone by remapping keys are recognized.
    presets = {readHatMode(), readWheelMode()};
    if (controls().flightControlSet == 0)
        controls().flightControlSet = kStandardControlSet;
}

bool qs1_accept(MenuButton& button, int parameter)
{
    if (parameter == kMenuRefresh)
        return false;
    // Flying by the mouse alone, with the mouse switched on: a profile set up for the joystick would have neither.
    if (!joy_Current.usable)
        chooseFlightDevice(kMouseDevice);
    state_SwitchWithMenu(joy_Current.usable ? button.param1 : button.param2);
    return false;
}

// Leads on only from a single device. With both chosen, or none, activating the button leaves the
// screen as it is.
bool qs2_accept(MenuButton& button, int parameter)
{
    const int device = controls().flightDevice;
    if (parameter != kMenuRefresh && (device == kJoystickDevice || device == kMouseDevice))
        state_SwitchWithMenu(device == kJoystickDevice ? button.param1 : button.param2);
    return false;
}

bool joyHat(MenuButton& button, int parameter)
{
    // Any name other than TURN is taken as cycling weapons.
    const HatMode mode = names(button, "TURN") ? HatMode::Turn : HatMode::CycleWeapons;
    if (parameter != kMenuRefresh)
        presetHat(mode);
    option_Enable(button, fliesByJoystick());
    return showChoice(button, presets.hat == mode);
}

bool joyXaxis(MenuButton& button, int parameter)
{
    const bool strafes = names(button, "STRAFE");
    if (parameter != kMenuRefresh)
        setMixFantail(!strafes);
    // The button for turning needs no check, since it is the choice that works without hat or
    // rudder.
    if (!strafes)
        return showChoice(button, controls().mixFantail);

    option_Enable(button, turnsByHatOrRudder());
    // If neither hat nor rudder turns the craft, strafing on the X axis would leave the joystick
    // no way to turn. Even a refresh therefore gives the axis back to the rudder and stores the
    // change.
    if (!turnsByHatOrRudder() && !controls().mixFantail) {
        controls().mixFantail = 1;
        giveJoystickX(bindingOf("rudder"));
    }
    return showChoice(button, !controls().mixFantail);
}

bool mouse_wheel(MenuButton& button, int parameter)
{
    const WheelMode mode = names(button, "ALTITUDE") ? WheelMode::Altitude : WheelMode::CycleWeapons;
    if (parameter != kMenuRefresh)
        presetWheel(mode);
    option_Enable(button, controls().mouseOn);
    return showChoice(button, presets.wheel == mode);
}

bool flightctrl_set(MenuButton& button, int parameter)
{
    const int set = option_Number(button);
    if (parameter != kMenuRefresh) {
        // Sets 1 to 3 also choose views 0 to 2, so set 3 gives view 2. Set 4 leaves the view
        // alone, and a number outside 1 to 4 is stored as 0, which init_controls turns into the
        // standard set.
        controls().flightControlSet = set >= 1 && set <= kCustomControlSet ? set : 0;
        if (set >= 1 && set <= kViewModes)
            controls().viewMode = set - 1;
    }
    return showChoice(button, controls().flightControlSet == set);
}

// The counterpart of flightctrl_set: choosing a view selects the control set that goes with it.
// PARAM1 of 2 gives view 1 and set 2, which also ends a custom set.
bool view_set(MenuButton& button, int parameter)
{
    const int view = std::clamp(option_Number(button) - 1, 0, kViewModes - 1);
    if (parameter != kMenuRefresh) {
        controls().viewMode = view;
        controls().flightControlSet = view + 1;
    }
    return showChoice(button, controls().viewMode == view);
}

bool targeting_set(MenuButton& button, int parameter)
{
    // PARAM1 counts from 1 and the mode from 0, so 2 stands for mode 1.
    const int mode = std::clamp(option_Number(button) - 1, 0, 1);
    if (parameter != kMenuRefresh)
        controls().targetingMode = mode;
    return showChoice(button, controls().targetingMode == mode);
}

bool flight_control(MenuButton& button, int parameter)
{
    const int device = std::clamp(option_Number(button), kMouseDevice, kBothDevices);
    if (parameter != kMenuRefresh)
        chooseFlightDevice(device);

    // A profile that was set up for the joystick alone would otherwise be left without the mouse.
    if (!joy_Current.usable && fliesByJoystick())
        chooseFlightDevice(kMouseDevice);
    // Without a usable joystick only the choice of the mouse alone stays available.
    option_Enable(button, joy_Current.usable || !(device & kJoystickDevice));
    return showChoice(button, controls().flightDevice == device);
}

bool target_device(MenuButton& button, int parameter)
{
    ControlOptions& options = controls();
    // When flying by the mouse alone, the target device can't be changed here.
    if (parameter != kMenuRefresh && fliesByJoystick()) {
        option_Step(button, parameter, options.targetDevice, kMouseDevice, kJoystickDevice);
        // The mouse stays on if it is needed for flying. With the joystick alone it follows the
        // target device: on when the mouse aims, off again when the joystick does.
        options.mouseOn = options.targetDevice == kMouseDevice || (options.flightDevice & kMouseDevice) != 0;
    }
    button.value = options.targetDevice;
    option_ShowChecked(button, options.targetDevice == kMouseDevice);
    return button.checked;
}

bool options_StepDifficulty(MenuButton& button, int parameter)
{
    return option_Step(button, parameter, profile_Current().game.difficulty, int(Difficulty::Easy),
                       int(Difficulty::Hard));
}

bool mix_fantail(MenuButton& button, int parameter)
{
    // An activation flips the mix by PARAM1, so 1 turns 0 into 1. A refresh does the same only
    // when the mix is off and nothing else turns the craft, which brings it back on.
    if (parameter != kMenuRefresh || (!controls().mixFantail && !turnsByHatOrRudder()))
        setMixFantail(controls().mixFantail ^ option_Number(button));
    // The option has been changed above, so the box gets a refresh. Passing the parameter on would
    // flip it a second time.
    return checkBox(button, kMenuRefresh, controls().mixFantail, fliesByJoystick());
}

bool mouseonoff(MenuButton& button, int parameter)
{
    return option_Toggle(button, parameter, controls().mouseOn);
}

// Without a usable joystick the option is cleared and an activation counts as a refresh, so it
// can't be switched on.
bool joystickonoff(MenuButton& button, int parameter)
{
    option_Enable(button, joy_Current.usable);
    if (!joy_Current.usable)
        controls().joystickOn = 0;
    return option_Toggle(button, joy_Current.usable ? parameter : kMenuRefresh, controls().joystickOn);
}

// Depends on what the mouse aims, not on the flight device: it is greyed out while the joystick is
// the target device.
bool flipmouse(MenuButton& button, int parameter)
{
    return checkBox(button, parameter, controls().flipMouse, controls().targetDevice == kMouseDevice);
}

bool flipjoystick(MenuButton& button, int parameter)
{
    return checkBox(button, parameter, controls().flipJoystick, fliesByJoystick());
}

bool throttleonoff(MenuButton& button, int parameter)
{
    return featureCheckBox(button, parameter, controls().throttleOn, joy_Current.hasThrottle);
}

// Has a meaning only while the throttle is on, so it is greyed out with it but keeps its setting.
bool reverse_throttle(MenuButton& button, int parameter)
{
    return checkBox(button, parameter, controls().reverseThrottle, fliesByJoystick() && controls().throttleOn);
}

bool rudderonoff(MenuButton& button, int parameter)
{
    return checkBox(button, parameter, controls().rudderOn, fliesByJoystick() && joy_Current.hasRudder);
}

bool reverse_rudder(MenuButton& button, int parameter)
{
    return checkBox(button, parameter, controls().reverseRudder, fliesByJoystick() && controls().rudderOn);
}

bool joyforcefeedback(MenuButton& button, int parameter)
{
    return featureCheckBox(button, parameter, controls().forceFeedback, joy_Current.hasForceFeedback);
}

bool hat_switch(MenuButton& button, int parameter)
{
    return checkBox(button, parameter, controls().hatSwitch, fliesByJoystick());
}

bool target_friendlies(MenuButton& button, int parameter)
{
    // Targeting mode 1 rules out friendlies. The option is cleared in the profile, so going back
    // to mode 0 does not restore it.
    const bool allowed = controls().targetingMode != 1;
    if (!allowed)
        controls().targetFriendlies = 0;
    return checkBox(button, allowed ? parameter : kMenuRefresh, controls().targetFriendlies, allowed);
}

bool slip_control(MenuButton& button, int parameter)
{
    return checkBox(button, parameter, controls().slipControl);
}

bool limit_cyclic(MenuButton& button, int parameter)
{
    return checkBox(button, parameter, controls().limitCyclic);
}

bool rotor_damage(MenuButton& button, int parameter)
{
    return checkBox(button, parameter, controls().rotorDamage);
}

// Unlike the options above, this and altlckonoff change the configuration, which does not belong
// to a profile.
bool altaslagl(MenuButton& button, int parameter)
{
    return option_Toggle(button, parameter, config_Values.altLockType);
}

bool altlckonoff(MenuButton& button, int parameter)
{
    return option_Toggle(button, parameter, config_Values.altLock);
}
