#pragma once

// The game messages and chat lines that the HUD and the overlays show.

#include "core/base/fixed_text.h"
#include "graphics/text.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

constexpr int kMessageLines = 40;
constexpr int kMessageDisplayPumps = 3720;
constexpr std::uint32_t kDefaultMessageColour = 0xFFFFFFFF;

struct MessageLine {
    FixedText<120> text;
    std::uint32_t colour = 0;
    int pumpsLeft = 0;
};

// Newest first.
using MessageList = std::array<MessageLine, kMessageLines>;

// A history has one line for each text. A display has them wrapped, every piece with its text's time.
struct MessageLists {
    MessageList chatHistory;
    MessageList messageHistory;
    MessageList chatDisplay;
    MessageList messageDisplay;
};

extern MessageLists msg_Lists;

void msg_AddLine(std::string_view text, std::uint32_t colour = kDefaultMessageColour);
void msg_AddChatLine(std::string_view text, std::uint32_t colour = kDefaultMessageColour);

// Once per pump.
void msg_UpdateTimers();
// The newest lines of a list, at most that many, that still have time left: a line that has gone stays gone.
std::span<const MessageLine> msg_ShownLines(const MessageList& list, int most);
void msg_ClearAll();

// The lines of a display wrap in that font to that width in pixels. The font is read when a line comes, so it may be
// loaded and freed meanwhile.
void msg_SetWrapping(const FontHandle& font, int (*width)());
