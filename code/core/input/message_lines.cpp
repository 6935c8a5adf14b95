/*
 * Keeps game messages and chat in lists of fixed size, each as a history of whole texts and a
 * display of wrapped pieces. Adding a text pushes it on the front of both, and msg_UpdateTimers
 * counts every line down until msg_ShownLines leaves it out.
 */
#include "core/input/message_lines.h"

#include "graphics/text.h"

#include <algorithm>
#include <string>

MessageLists msg_Lists;

namespace {

void pushLine(MessageList& list, const MessageLine& line)
{
    // The oldest line falls off the end.
    std::shift_right(list.begin(), list.end(), 1);
    list.front() = line;
}

// The font and the width that long lines wrap to; without a font they stay whole.
struct Wrapping {
    const FontHandle* font = nullptr;
    int (*width)() = nullptr;
};

Wrapping wrapping;

void addText(MessageList& history, MessageList& display, std::string_view text, std::uint32_t colour)
{
    pushLine(history, {text, colour, kMessageDisplayPumps});

    // Taken back from the history, so the display wraps exactly the text that was kept there.
    std::string pieces(history.front().text.view());
    if (wrapping.font)
        text_CountWrappedLines(*wrapping.font, pieces, wrapping.width(), 0);
    // Each piece ends at a zero character: "ab", zero, "cd" gives "ab" and then "  cd". Each is
    // pushed in front of the last, so the final piece ends up first in the list. An empty text
    // still makes one line.
    for (std::size_t start = 0; start <= pieces.size();) {
        const std::string_view piece = pieces.c_str() + start;
        MessageLine line{start == 0 ? "" : "  ", colour, kMessageDisplayPumps};
        line.text.append(piece);
        pushLine(display, line);
        start += piece.size() + 1;
    }
}

} // namespace

void msg_AddLine(std::string_view text, std::uint32_t colour)
{
    addText(msg_Lists.messageHistory, msg_Lists.messageDisplay, text, colour);
}

void msg_AddChatLine(std::string_view text, std::uint32_t colour)
{
    addText(msg_Lists.chatHistory, msg_Lists.chatDisplay, text, colour);
}

void msg_UpdateTimers()
{
    for (MessageList* list :
         {&msg_Lists.chatHistory, &msg_Lists.messageHistory, &msg_Lists.chatDisplay, &msg_Lists.messageDisplay}) {
        for (MessageLine& line : *list)
            line.pumpsLeft = std::max(line.pumpsLeft - 1, 0);
    }
}

std::span<const MessageLine> msg_ShownLines(const MessageList& list, int most)
{
    const auto newest = std::span(list).first(std::size_t(std::clamp(most, 0, kMessageLines)));
    // The list runs from new to old and all lines start with the same time, so everything behind
    // the first expired line has expired too.
    const auto gone = std::ranges::find_if(newest, [](const MessageLine& line) { return line.pumpsLeft <= 0; });
    return newest.first(std::size_t(gone - newest.begin()));
}

void msg_ClearAll()
{
    msg_Lists = {};
}

void msg_SetWrapping(const FontHandle& font, int (*width)())
{
    // Only the address is kept, so the handle itself must outlive the adding of lines.
    wrapping = {&font, width};
}
