#pragma once

// Skinned boxes for the in-game panels. A style is made of three pictures: a border of four by four cells, a tile that
// is laid across the screen and tints the border, and a monogram that glows faintly in the middle of the box.

#include "graphics/brelk/screen_types.h"

#include <cstdint>
#include <string_view>

struct BoxStyle;

// Null when the table is full.
BoxStyle* stdbox_AddStyle(std::string_view name);
BoxStyle* stdbox_FindStyle(std::string_view name);

// From TGA files. Without the border or the tile picture the style stays as it was.
void stdbox_BuildStyle(BoxStyle* style, std::string_view borderFile, std::string_view tileFile,
                       std::string_view monogramFile);

// The box is in pixels, and so is the width of the tab on its top edge, which 0 leaves out. The scale applies to the
// border's cells and margins. A style that is null or not built draws nothing.
void stdbox_DrawBox(const BoxStyle* style, const GhwRect& box, int tabWidth, float scale);

void stdbox_DrawPiece(const GhwRectF& texture, const GhwRectF& screen, float tileWidth, float tileHeight,
                      std::uint32_t color);
void stdbox_FreeAll();
