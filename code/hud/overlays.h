#pragma once

// The notices and boxed screens that lie over a running game. Places are on the virtual screen unless they are said to
// be pixels.

#include "graphics/hud2d.h"

#include <optional>
#include <span>
#include <string_view>

struct MessageLine;

void overlay_LevelInit();
void overlay_Free();
void overlay_Draw(const Screen2D& screen);

// Stays for five seconds.
void overlay_SetMessage(std::string_view text);

// The lower edge of the timed message's box while it is on the screen.
std::optional<int> overlay_MessageBoxBottom();

// For the panel at the mission's end. Unless the mode is 0 it is dropped when the mission is lost.
void overlay_SetCaption(std::string_view text, int mode);

// 0 goes back to the first page.
void overlay_StepBriefingPage(int step);
void overlay_SetScorePage(int page);

// In pixels. Entries 1 and 2 are the left and right edge of the message lines.
int overlay_GetMessageWidth(int index);

// In the small font.
void overlay_DrawTextAligned(int x, int y, std::string_view text, std::uint32_t colour, Hud2dAlign align);

// Downward from a pixel, the oldest first.
void overlay_DrawNewestLines(std::span<const MessageLine> lines, int x, int y);

// The mission's objectives, with their right edge at x.
void overlay_DrawConditions(int x, int y);

enum class SlotPanel { Save, Load };
void overlay_DrawSaveSlots(const Screen2D& screen, SlotPanel panel);

// The panels that the server's status screen shows too.
void overlay_DrawEndGame();
void overlay_DrawQuitConfirm(const Screen2D& screen);
void overlay_DrawTextEntry(const Screen2D& screen, int x, int y);
void overlay_DrawMessageLog(const Screen2D& screen);
void overlay_DrawLines(const Screen2D& screen, int x, int y);
