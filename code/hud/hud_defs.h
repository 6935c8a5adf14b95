#pragma once

// The HUD's layout and resources.

void hud_SetVisibleFlags(int flags);

void hud_Init();
void hud_CreateTargets();
void hud_LoadResources();
void hud_LoadMfdTextures();
void hud_FreeModels();
void hud_FreeTargets();
void hud_ResetState();

int hud_ToggleVisible();

void hud_SetDeclutterLevel(int level);

// For the mission's triggers: makes an element blink for that many pumps, and tells the HUD's mode.
void hud_SetElementState(int element, int blinkPumps);
int hud_ModeByte();
