#pragma once

// The symbols that the server puts on the characters, for the HUD and the maps.

#include <cstdint>

struct PosAngles;

void blip_ClearAll();
void blip_SetFromPlayer(int character, int kind, std::uint8_t flags);
void blip_SetFromMessage(int character, int kind, std::uint8_t flags, const PosAngles& pose);

// For a teammate who is being drawn; the value is the radius on the screen, in 16.16 pixels.
void blip_SetState(int character, std::int32_t value);
