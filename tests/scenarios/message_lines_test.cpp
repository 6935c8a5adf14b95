#include "core/input/message_lines.h"
#include "graphics/ui_palette.h"
#include "tests/support/hud_scenario.h"

namespace {

using MessageLines = HudScenario;

// The message lines' corner at the top right and the chat lines' at the bottom left.
constexpr GhwRect kMessageCorner{524, 0, 1024, 90};
constexpr GhwRect kChatCorner{12, 690, 524, 768};
// Past the minute that a line is shown for.
constexpr int kLongerThanALine = 62'000;

TEST_P(MessageLines, ALineThatHasGoneStaysGone)
{
    start();
    msg_AddLine("The bridge is down.", kUiMagenta);
    msg_AddChatLine("Harlan: I see them.", kUiMagenta);
    game->wait(2000);
    EXPECT_GT(count(shot("lines_fresh"), kMessageCorner, kUiMagenta), 20);
    game->wait(kLongerThanALine);
    EXPECT_EQ(count(shot("lines_gone"), kMessageCorner, kUiMagenta), 0);

    const struct {
        const char* why;
        void (*add)();
    } cases[] = {
        {"a new message", [] { msg_AddLine("The depot is burning.", kUiYellow); }},
        {"a new chat line", [] { msg_AddChatLine("Harlan: Moving up.", kUiYellow); }},
    };
    for (const auto& [why, add] : cases) {
        add();
        game->wait(500);
        const Frame frame = shot("lines_after_new");
        EXPECT_EQ(count(frame, kMessageCorner, kUiMagenta), 0) << why;
        EXPECT_EQ(count(frame, kChatCorner, kUiMagenta), 0) << why;
        EXPECT_GT(count(frame, kMessageCorner, kUiYellow) + count(frame, kChatCorner, kUiYellow), 20) << why;
    }
}

// Every piece of a wrapped message is shown for as long as the message is.
TEST_P(MessageLines, AWrappedMessageShowsWholeAndGoesWhole)
{
    start();
    std::string text;
    for (int word = 0; word < 16; ++word)
        text += "Harlan ";
    msg_AddLine(text, kUiMagenta);
    game->wait(30'000);
    const Frame frame = shot("lines_wrapped");
    int rows = 0;
    for (int row = 0; row < 3; ++row) {
        const int top = 6 + row * 192 / 10;
        rows += count(frame, {524, top, 1024, top + 16}, kUiMagenta) > 10;
    }
    EXPECT_GE(rows, 2);
    game->wait(kLongerThanALine);
    EXPECT_EQ(count(shot("lines_wrapped_gone"), kMessageCorner, kUiMagenta), 0);
}

INSTANTIATE_TEST_SUITE_P(, MessageLines, testing::Values(kMode1024x768), HudScenario::modeName);

} // namespace
