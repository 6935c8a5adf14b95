#pragma once

// The pictures that the HUD draws. Places and sizes are on the virtual screen.

#include <cstdint>
#include <string_view>

class GMaterial;

struct HudPicture {
    GMaterial* material = nullptr; // Null when there is no picture.
    int width = 0;
    int height = 0;
};

// A TGA picture, or a PCX one as a mask. Any other file, or none, leaves the picture as it was.
void hud_LoadTexture(std::string_view fileName, HudPicture& picture);

// From its top left corner. A null material draws nothing.
void hud_DrawTexturedRect(int x, int y, int textureWidth, int textureHeight, int width, int height,
                          const GMaterial* material, std::uint32_t colour);

// A picture that would leave the screen is moved back onto it, and turns orange.
void hud_DrawCenteredPicture(int x, int y, int width, int height, const GMaterial* material, std::uint32_t colour);

// Both at the picture's own size.
void hud_DrawPicture(int x, int y, const HudPicture& picture, std::uint32_t colour);
void hud_DrawCenteredPicture(int x, int y, const HudPicture& picture, std::uint32_t colour);
