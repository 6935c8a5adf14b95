#pragma once

// What is shown while a mission loads: a picture, with a meter and the percentage.

#include <cstdint>

// Loads the current mission's picture, and lets it go again.
void loading_Begin();
void loading_End();

bool loading_IsUp();

// Makes the next redraw happen at once.
void loading_ResetThrottle();

// Reports progress, but only between loading_Begin and loading_End.
void loading_Step(int percent);

// Redraws and presents the screen, when the percentage has changed or half a second has passed.
void loading_SetText(int percent);

int loading_GetPercent();

// Keeps the players of a network game served between two steps of the loading.
void loading_ServeNetwork();

// In pixels from the viewport's top left corner. The frame adds 6 to the width and the height.
void loading_DrawProgress(int x, int y, int width, int height, int percent, std::uint32_t color);

// Lists the critical errors over the picture.
void loading_ShowCriticalErrors();

// The picture that stands on the screen while the menus are loaded again.
void loading_ShowReload();
