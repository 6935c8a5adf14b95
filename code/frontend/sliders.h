#pragma once

// The sliders of the volumes and the mouse sensitivity. Each writes its value into the text that its bar button names.

#include "frontend/mnulib/primitives.h"

int MainVol_slider(MenuScrollbar& scrollbar, int position);
int FxVol_slider(MenuScrollbar& scrollbar, int position);
int MusVol_slider(MenuScrollbar& scrollbar, int position);
int DialVol_slider(MenuScrollbar& scrollbar, int position);
int RotorVol_slider(MenuScrollbar& scrollbar, int position);
int SMSense_slider(MenuScrollbar& scrollbar, int position);

// Their arrows, which step by PARAM1.
bool options_StepMainVolume(MenuButton& button, int parameter);
bool options_StepEffectsVolume(MenuButton& button, int parameter);
bool options_StepMusicVolume(MenuButton& button, int parameter);
bool options_StepDialogueVolume(MenuButton& button, int parameter);
bool options_StepRotorVolume(MenuButton& button, int parameter);
bool options_StepSensitivity(MenuButton& button, int parameter);
