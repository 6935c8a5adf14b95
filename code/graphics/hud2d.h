#pragma once

// Clipped lines, outline shapes and text for the HUD and the in-game screens, which lay themselves out on a virtual
// screen of 1024 x 768 whatever the resolution. Coordinates are pixels unless a comment says virtual.

#include "graphics/text.h"

#include <cstdint>
#include <string_view>

constexpr int kVirtualScreenWidth = 1024;
constexpr int kVirtualScreenHeight = 768;

struct Screen2D {
    int width = 0;
    int height = 0;

    // All four edges belong to the clip rectangle.
    int clipLeft = 0;
    int clipTop = 0;
    int clipRight = 0;
    int clipBottom = 0;
};

// The display. Placing the window sets it.
extern Screen2D hud2d_Screen;

enum class Hud2dAlign { Left = 0, Right = 1, Center = 2 };

// A colour of 0 leaves that part out.
struct Hud2dCircle {
    int x = 0;
    int y = 0;
    int radius = 0;
    std::uint32_t outline = 0;
    std::uint32_t fill = 0;
};

// From virtual units to pixels, and back.
void hud2d_ToScreen(const Screen2D& screen, int& x, int& y);
void hud2d_FromScreen(const Screen2D& screen, int& x, int& y);

void hud2d_ResetClip(Screen2D& screen);
void hud2d_SetClip(Screen2D& screen, int x1, int y1, int x2, int y2);

// An opaque line between virtual points.
void hud2d_DrawLinePrim(const Screen2D& screen, int x1, int y1, int x2, int y2, std::uint32_t color);

// A line in the graphics library's draw material and at its draw depth.
void hud2d_DrawLine(const Screen2D& screen, int x1, int y1, int x2, int y2, std::uint32_t color);

// A line blended by an alpha of 0..255.
void hud2d_DrawLineList(const Screen2D& screen, int x1, int y1, int x2, int y2, std::uint32_t color, int alpha);

// At a virtual point.
void hud2d_DrawText(const Screen2D& screen, int x, int y, std::string_view text, const FontHandle& font,
                    std::uint32_t color, Hud2dAlign align = Hud2dAlign::Left);
void hud2d_DrawTextAt(int x, int y, std::string_view text, const FontHandle& font, std::uint32_t color,
                      Hud2dAlign align = Hud2dAlign::Left);

void hud2d_DrawBox(const Screen2D& screen, int x1, int y1, int x2, int y2, std::uint32_t color);
void hud2d_FillBox(const Screen2D& screen, int x1, int y1, int x2, int y2, std::uint32_t color);
void hud2d_DrawFilledBox(const Screen2D& screen, int x1, int y1, int x2, int y2, std::uint32_t outline,
                         std::uint32_t fill);
void hud2d_DrawCircle(const Screen2D& screen, const Hud2dCircle& circle);

// Markers that reach `size` pixels from their centre.
void hud2d_DrawDiamond(const Screen2D& screen, int x, int y, int size, std::uint32_t color);
void hud2d_DrawOctagon(const Screen2D& screen, int x, int y, int size, std::uint32_t color);
void hud2d_DrawTriangle(const Screen2D& screen, int x, int y, int size, std::uint32_t color);
void hud2d_DrawPlus(const Screen2D& screen, int x, int y, int size, std::uint32_t color);
void hud2d_DrawCross(const Screen2D& screen, int x, int y, int size, std::uint32_t color);
