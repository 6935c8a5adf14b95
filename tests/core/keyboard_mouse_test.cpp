/*
 * Feeds scripted platform messages through sys_PumpMessages, or calls the keyboard functions
 * directly, and checks the queued key events, the mouse handlers and the cursor state.
 */
#include "core/input/keyboard.h"
#include "core/input/mouse.h"

#include "app/shell.h"
#include "tests/support/scripted.h"

#include <gtest/gtest.h>

namespace {

using platform::MessageType;

TEST(Keyboard, PressesCarryTheirModifiersAndCharacters)
{
    kbd_Init();
    scripted::queueInput({.type = MessageType::KeyDown, .key = VirtualKey::Control, .extended = true});
    scripted::queueInput({.type = MessageType::KeyDown, .key = VirtualKey::Shift});
    scripted::queueInput({.type = MessageType::KeyDown, .key = 'K', .repeat = true});
    scripted::queueInput({.type = MessageType::Character, .character = 'K'});
    scripted::queueInput({.type = MessageType::KeyUp, .key = VirtualKey::Shift});
    sys_PumpMessages();

    // Only presses are queued, so the release of Shift adds no event and three pops empty the
    // queue. The character message joins the latest press.
    EXPECT_EQ(kbd_PopKey().flags.bits, 0x900);
    EXPECT_EQ(kbd_PopKey().character, 0);
    const KeyEvent letter = kbd_PopKey();
    EXPECT_EQ(letter.character, 'K');
    EXPECT_EQ(letter.flags.bits, 0xA80);
    EXPECT_FALSE(kbd_PopKey());
    EXPECT_TRUE(kbd_IsDown('K'));
    EXPECT_FALSE(kbd_IsDown(VirtualKey::Shift));
}

TEST(Keyboard, AFullQueueDropsOnlyTheNewKeys)
{
    kbd_Init();
    for (int key = 1; key <= 130; ++key) {
        kbd_OnKeyDown(key);
        // 127 presses fit. The characters of presses 128 to 130 must be dropped with them, or the
        // last entry would lose its own.
        kbd_OnChar(key);
    }
    for (int key = 1; key <= 127; ++key)
        EXPECT_EQ(kbd_PopKey().character, key);
    EXPECT_FALSE(kbd_PopKey());
}

std::vector<MouseEvent> heard[2];

// A handler gets no context argument, so the template gives each listener its own function and its
// own list.
template <int listener>
void listen(MouseEvent event, Flags<MouseButton>)
{
    heard[listener].push_back(event);
}

TEST(Mouse, EveryHandlerHearsButtonsButOnlyTheFirstTheWheel)
{
    int slot = -1;
    mouse_SetHandler(listen<1>);
    mouse_AddHandler(listen<1>, &slot);
    slot = 0;
    // Clearing slot 0 lets listen<0> become the first handler, while listen<1> still hears the
    // buttons from another slot.
    mouse_AddHandler(nullptr, &slot);
    mouse_AddHandler(listen<0>, &slot);
    EXPECT_EQ(slot, 0);

    scripted::queueInput({MessageType::RightDown});
    for (int wheel : {60, 60, -240})
        scripted::queueInput({.type = MessageType::MouseWheel, .wheel = wheel});
    sys_PumpMessages();
    using enum MouseEvent;
    // The wheel counts in steps of 120: 60 and 60 make one WheelForward, and -240 makes two
    // WheelBack.
    EXPECT_EQ(heard[0], std::vector({RightDown, WheelForward, WheelBack, WheelBack}));
    EXPECT_EQ(heard[1], std::vector({RightDown}));
    EXPECT_TRUE(mouse_State.buttons.has(MouseButton::Right));
}

TEST(Mouse, MotionIsNotLimitedByTheConfinedCursor)
{
    mouse_ClipCursor();
    mouse_ReadRelative();
    scripted::queueInput({.type = MessageType::MouseMove, .motion = {900, -4}});
    sys_PumpMessages();
    EXPECT_EQ(std::pair(mouse_State.x, mouse_State.y), std::pair(639, 236));

    scripted::queueInput({.type = MessageType::MouseMove, .motion = {10, 0}});
    mouse_ReadRelative();
    // The cursor stopped at 639, but dx keeps the full motion, 900 + 10 = 910. The last 10 were
    // still queued, so mouse_ReadRelative must take in waiting messages itself before it puts the
    // cursor back at the centre.
    EXPECT_EQ(std::pair(mouse_State.dx, mouse_State.dy), std::pair(910, -4));
    EXPECT_EQ(std::pair(mouse_State.x, mouse_State.y), std::pair(320, 240));
}

} // namespace
