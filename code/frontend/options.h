#pragma once

// The callbacks of the control and game options. PARAM2 names a caption, which is greyed out with its button.

#include "frontend/mnulib/primitives.h"

// Works out from the bindings which presets the hat and the wheel have.
void init_controls(const MenuScreenItem& item);

// The two steps of the first-time setup, which lead to the screen in PARAM1 with a joystick and in PARAM2 without.
bool qs1_accept(MenuButton& button, int parameter);
bool qs2_accept(MenuButton& button, int parameter);

// Presets of bindings, named by PARAM1.
bool joyHat(MenuButton& button, int parameter);
bool joyXaxis(MenuButton& button, int parameter);
bool mouse_wheel(MenuButton& button, int parameter);

// Choices and steps, numbered by PARAM1.
bool flightctrl_set(MenuButton& button, int parameter);
bool view_set(MenuButton& button, int parameter);
bool targeting_set(MenuButton& button, int parameter);
bool flight_control(MenuButton& button, int parameter);
bool target_device(MenuButton& button, int parameter);
bool options_StepDifficulty(MenuButton& button, int parameter);
bool mix_fantail(MenuButton& button, int parameter);

// Switches.
bool mouseonoff(MenuButton& button, int parameter);
bool joystickonoff(MenuButton& button, int parameter);
bool flipmouse(MenuButton& button, int parameter);
bool flipjoystick(MenuButton& button, int parameter);
bool throttleonoff(MenuButton& button, int parameter);
bool reverse_throttle(MenuButton& button, int parameter);
bool rudderonoff(MenuButton& button, int parameter);
bool reverse_rudder(MenuButton& button, int parameter);
bool joyforcefeedback(MenuButton& button, int parameter);
bool hat_switch(MenuButton& button, int parameter);
bool target_friendlies(MenuButton& button, int parameter);
bool slip_control(MenuButton& button, int parameter);
bool limit_cyclic(MenuButton& button, int parameter);
bool rotor_damage(MenuButton& button, int parameter);
bool altaslagl(MenuButton& button, int parameter);
bool altlckonoff(MenuButton& button, int parameter);
