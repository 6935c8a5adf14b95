#pragma once

// The screens that lie over a running game.

#include <string_view>

struct Screen2D;

void overlay_LevelInit();
void overlay_Free();
void overlay_SetScorePage(int page);
void overlay_Draw(const Screen2D& screen);

// 0 goes back to the first page.
void overlay_StepBriefingPage(int step);
// In pixels. Entries 1 and 2 are the left and right edge of the message lines.
int overlay_GetMessageWidth(int index);

// The panels that the server's status screen shows too.
void overlay_DrawEndGame();
void overlay_DrawQuitConfirm(const Screen2D& screen);
void overlay_DrawTextEntry(const Screen2D& screen, int x, int y);
void overlay_DrawMessageLog(const Screen2D& screen);
void overlay_DrawLines(const Screen2D& screen, int x, int y);

void overlay_SetMessage(std::string_view text);

// For the panel at the mission's end. Unless the mode is 0 it is dropped when the mission is lost.
void overlay_SetCaption(std::string_view text, int mode);
