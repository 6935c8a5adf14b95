#pragma once

// The callbacks of the control, sound and game options.

#include "frontend/mnulib/primitives.h"

// Works out from the bindings which presets the hat and the wheel have.
void init_controls(const MenuScreenItem& item);

int SMSense_slider(MenuScrollbar& scrollbar, int position);
int MainVol_slider(MenuScrollbar& scrollbar, int position);
int FxVol_slider(MenuScrollbar& scrollbar, int position);
int MusVol_slider(MenuScrollbar& scrollbar, int position);
int DialVol_slider(MenuScrollbar& scrollbar, int position);
int RotorVol_slider(MenuScrollbar& scrollbar, int position);

bool options_StepSensitivity(MenuButton& button, int parameter);
bool options_StepMainVolume(MenuButton& button, int parameter);
bool options_StepEffectsVolume(MenuButton& button, int parameter);
bool options_StepMusicVolume(MenuButton& button, int parameter);
bool options_StepDialogueVolume(MenuButton& button, int parameter);
bool options_StepRotorVolume(MenuButton& button, int parameter);
bool qs1_accept(MenuButton& button, int parameter);
bool qs2_accept(MenuButton& button, int parameter);
bool joyHat(MenuButton& button, int parameter);
bool joyXaxis(MenuButton& button, int parameter);
bool mouse_wheel(MenuButton& button, int parameter);
bool flightctrl_set(MenuButton& button, int parameter);
bool view_set(MenuButton& button, int parameter);
bool targeting_set(MenuButton& button, int parameter);
bool flight_control(MenuButton& button, int parameter);
bool target_device(MenuButton& button, int parameter);
bool joyforcefeedback(MenuButton& button, int parameter);
bool slip_control(MenuButton& button, int parameter);
bool limit_cyclic(MenuButton& button, int parameter);
bool rotor_damage(MenuButton& button, int parameter);
bool options_StepDifficulty(MenuButton& button, int parameter);
bool mouseonoff(MenuButton& button, int parameter);
bool joystickonoff(MenuButton& button, int parameter);
bool flipmouse(MenuButton& button, int parameter);
bool flipjoystick(MenuButton& button, int parameter);
bool throttleonoff(MenuButton& button, int parameter);
bool rudderonoff(MenuButton& button, int parameter);
bool reverse_throttle(MenuButton& button, int parameter);
bool reverse_rudder(MenuButton& button, int parameter);
bool mix_fantail(MenuButton& button, int parameter);
bool hat_switch(MenuButton& button, int parameter);
bool altaslagl(MenuButton& button, int parameter);
bool altlckonoff(MenuButton& button, int parameter);
bool target_friendlies(MenuButton& button, int parameter);
