#pragma once

// The two kinds of box that the in-game panels draw behind their text. Corners are on the virtual screen.

struct Screen2D;

void ui_CreateBoxes();
void ui_FreeBoxes();

// A box in the "stdbox" skin, or else a plain one.
void ui_DrawStdBox(const Screen2D& screen, int x1, int y1, int x2, int y2, bool skinned);

// A dark panel that fades out over its last four pixels. An alpha of 255 darkens by half.
void ui_DrawPlainBox(const Screen2D& screen, int x1, int y1, int x2, int y2, int alpha = 255);
