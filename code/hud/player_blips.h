#pragma once

// The symbols that the server puts on the characters: icons for the command map, and name tags for the HUD.

#include "core/base/fixed_matrix.h"
#include "core/base/flags.h"

#include <cstdint>
#include <span>

struct WorldObject;

enum class BlipFlag : std::uint8_t { HeadSlot = 0x40, BlueTag = 0x80 };

struct PlayerBlip {
    int key = 0; // The character's index plus 1; 0 in a free record.
    PosAngles pose;
    std::uint32_t colour = 0;
    int kind = 0;
    Flags<BlipFlag> flags;
    int life = 0;
    Fixed screenRadius = 0; // When it was last drawn.

    WorldObject* character() const;
};

// All but the head slot, which nothing shows. Some are free.
std::span<const PlayerBlip> blip_Table();

void blip_ClearAll();

// An index that names no character is dropped, and so is a new blip when the table is full.
void blip_SetFromPlayer(int character, int kind, std::uint8_t flags);
void blip_SetFromMessage(int character, int kind, std::uint8_t flags, const PosAngles& pose);

// For a teammate who is being drawn; the value is the radius on the screen, in 16.16 pixels.
void blip_SetState(int character, std::int32_t value);

void hud_DrawNameTags();
