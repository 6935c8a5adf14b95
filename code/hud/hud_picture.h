#pragma once

// A picture that the HUD draws.

#include <string_view>

class GMaterial;

struct HudPicture {
    GMaterial* material = nullptr; // Null when there is no picture.
    int width = 0;
    int height = 0;
};

// A missing file leaves the picture as it was.
void hud_LoadTexture(std::string_view fileName, HudPicture& picture);
