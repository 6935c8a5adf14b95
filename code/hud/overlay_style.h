#pragma once

// What the overlay screens draw with.

#include "core/files/text_lookup.h"
#include "graphics/brelk/screen_types.h"
#include "graphics/hud2d.h"
#include "graphics/ui_boxes.h"
#include "graphics/ui_palette.h"
#include "mission/game_fonts.h"

constexpr int kOverlayMiddle = kVirtualScreenWidth / 2;
constexpr int kSlotsPerMission = 3;

inline const char* overlay_Text(std::string_view key)
{
    return text_Get("Overlays", key);
}

inline void overlay_DrawCentred(const FontHandle& font, int y, std::string_view text, std::uint32_t colour)
{
    text_DrawCenteredVirtual(font, kOverlayMiddle, y, text, colour);
}

// The height of the text on the virtual screen.
inline int overlay_TextHeight(const FontHandle& font, std::string_view text)
{
    TextSize size = text_GetSize(text, font);
    hud2d_FromScreen(hud2d_Screen, size.width, size.height);
    return size.height;
}

// A skinned box with its title on the top edge.
void overlay_DrawTitledBox(const Screen2D& screen, int x1, int y1, int x2, int y2, std::string_view title);

void overlay_DrawAudioMacros(const Screen2D& screen);
void overlay_DrawPrompt(const Screen2D& screen);
