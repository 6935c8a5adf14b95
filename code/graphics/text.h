#pragma once

// The game's text drawing and measuring. A handle without a font draws nothing and measures as 0.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/fixed.h"

class GFont;

struct FontHandle {
    GFont* font = nullptr;
    float scaleX = 0;
    float scaleY = 0;
};

struct TextSize {
    int width = 0;
    int height = 0;
};

enum class TextDepth { Ignored, Tested };

enum class TextWrapMode { Left = 0, Centered = 4, Right = 5 };

void text_InitFont(FontHandle& handle);

// A missing or damaged file gives false and leaves the handle empty.
bool text_LoadFont(std::string_view fileName, FontHandle& handle, Fixed scale = kFixedOne);
void text_FreeFont(FontHandle& handle);

// At screen pixels. The colour's alpha is not used.
void text_DrawLeft(const FontHandle& font, int x, int y, std::string_view text, std::uint32_t color,
                   TextDepth depth = TextDepth::Ignored);
void text_DrawCentered(const FontHandle& font, int x, int y, std::string_view text, std::uint32_t color,
                       TextDepth depth = TextDepth::Ignored);
void text_DrawRight(const FontHandle& font, int x, int y, std::string_view text, std::uint32_t color,
                    TextDepth depth = TextDepth::Ignored);

// At a point of the virtual screen. The size of the letters does not follow the resolution.
void text_DrawLeftVirtual(const FontHandle& font, int x, int y, std::string_view text, std::uint32_t color,
                          TextDepth depth = TextDepth::Ignored);
void text_DrawCenteredVirtual(const FontHandle& font, int x, int y, std::string_view text, std::uint32_t color,
                              TextDepth depth = TextDepth::Ignored);
void text_DrawRightVirtual(const FontHandle& font, int x, int y, std::string_view text, std::uint32_t color,
                           TextDepth depth = TextDepth::Ignored);

// In screen pixels.
int text_GetWidth(std::string_view text, const FontHandle& font);
int text_GetCharHeight(char character, const FontHandle& font);
TextSize text_GetSize(std::string_view text, const FontHandle& font);

// Puts a zero character in place of each space where a line breaks, and returns the number of lines. The width and
// the first line's indent are in unscaled font units; later lines are indented by two spaces.
int text_CountWrappedLines(const FontHandle& font, std::string& text, int width, int indent);

// Draws word-wrapped text into a box of screen pixels, starting with its line number `firstLine`. Returns the number
// of the first line that no longer fitted, or 0 when the text ended. Nothing is drawn when x or y is 0.
int text_DrawWrapped(std::string_view text, const FontHandle& font, int x, int y, int right, int bottom,
                     TextWrapMode mode, std::uint32_t color, int firstLine);
