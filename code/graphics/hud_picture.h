#pragma once

// The pictures that the HUD draws. Places and sizes are on the virtual screen.

#include "graphics/brelk/screen_types.h"

#include <cstdint>
#include <string_view>

class GMaterial;

struct HudPicture {
    GMaterial* material = nullptr; // Null when there is no picture.
    int width = 0;
    int height = 0;
    // The part of the texture that can show, as fractions of its size. Drawing leaves out the rest, which would only
    // blend nothing into the screen.
    GhwRectF shown = kWholeTexture;
};

// A TGA picture, or a PCX one as a mask. Any other file, or none, leaves the picture as it was.
void hud_LoadTexture(std::string_view fileName, HudPicture& picture);

// From its top left corner. A null material draws nothing. At the texture's own size, only the part of the texture
// within `shown` is drawn.
void hud_DrawTexturedRect(int x, int y, int textureWidth, int textureHeight, int width, int height,
                          const GMaterial* material, std::uint32_t colour, const GhwRectF& shown = kWholeTexture);

// A picture that would leave the screen is moved back onto it, and turns orange.
void hud_DrawCenteredPicture(int x, int y, int width, int height, const GMaterial* material, std::uint32_t colour,
                             const GhwRectF& shown = kWholeTexture);

// Both at the picture's own size.
void hud_DrawPicture(int x, int y, const HudPicture& picture, std::uint32_t colour);
void hud_DrawCenteredPicture(int x, int y, const HudPicture& picture, std::uint32_t colour);
