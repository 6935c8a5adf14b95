#pragma once

// From the world to the HUD: points are pulled onto the view's edge when they lie outside it, and lines are drawn over
// everything.

#include "core/base/fixed_matrix.h"

#include <cstdint>
#include <string_view>

struct WeaponDef;

// Takes the current view. What lies outside it is pulled toward this point of the world.
void hud_SetProjection(const FixedVec3& clipOrigin);

// From view space to screen pixels in x and y. True when the point had to be moved, or is too near to be projected at
// all and stays as it is.
bool hud_ProjectToScreen(FixedVec3& point);

struct ScreenMark {
    int x = 0;
    int y = 0;
    bool offView = false;
};

ScreenMark hud_ProjectWorldPoint(const FixedVec3& position);

// Centred on the mark.
void hud_DrawBoxedLabel(const ScreenMark& mark, std::string_view text, std::uint32_t boxColour,
                        std::uint32_t textColour);

// A range of 0 draws plain lines, up to 255 ever fainter ones, and beyond that none. Each tells whether it drew; the
// circle, which is level, how many of its 8 segments.
bool hud_DrawWorldLine(const FixedVec3& from, const FixedVec3& to, std::uint32_t colour, int range);
bool hud_DrawWorldArrow(const FixedVec3& from, const FixedVec3& to, std::uint32_t colour, int range);
int hud_DrawWorldCircle(const FixedVec3& centre, Fixed radius, std::uint32_t colour, int range);

// Outlines how far a mounted weapon can turn.
void hud_DrawFireArcBox(const FixedMatrix& viewer, const WeaponDef& weapon);
