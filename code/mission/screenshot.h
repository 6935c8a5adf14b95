#pragma once

// Saves what is on the screen as a PCX or TGA file in the game's folder.

#include "core/base/bytes.h"

#include <cstdint>
#include <string_view>

// Under the first free name of "SS00000" upward, in the format that the player has chosen.
void screenshot_Take();

// A failure leaves no file.
bool screenshot_WritePCX(std::string_view fileName);
bool screenshot_WriteTGA(std::string_view fileName);

struct Snapshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0xAARRGGBB, top row first.
};

Bytes screenshot_EncodePCX(const Snapshot& picture);
Bytes screenshot_EncodeTGA(const Snapshot& picture);
