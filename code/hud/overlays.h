#pragma once

// The screens that lie over a running game.

struct Screen2D;

void overlay_LevelInit();
void overlay_Free();
void overlay_SetScorePage(int page);
void overlay_Draw(const Screen2D& screen);
