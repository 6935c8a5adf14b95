#pragma once

// The callbacks of the video options, and the change of display mode that accepting them can bring.

#include "frontend/mnulib/primitives.h"

// Destroys the menus, sets the mode and enters "MainMenu" again on the same screen.
void frontend_ApplyVideoMode();

int Gamma_slider(MenuScrollbar& scrollbar, int position);

bool CB_Vidretest(MenuButton& button, int parameter);
bool CB_Resolution(MenuButton& button, int parameter);
bool CB_FSAntiAlias(MenuButton& button, int parameter);
bool CB_BitDepth(MenuButton& button, int parameter);
bool CB_Gamma(MenuButton& button, int parameter);
bool CB_TerrainDetail(MenuButton& button, int parameter);
bool CB_ObjectDetail(MenuButton& button, int parameter);
bool CB_TextureQuality(MenuButton& button, int parameter);
bool CB_WaterQuality(MenuButton& button, int parameter);
bool CB_ShadowQuality(MenuButton& button, int parameter);
bool CB_ParticleDensity(MenuButton& button, int parameter);
