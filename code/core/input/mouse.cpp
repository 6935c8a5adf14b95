/*
 * Turns the platform's mouse messages into mouse_State and into calls of the registered handlers.
 * mouse_Dispatch handles one message and adds up its motion, and mouse_ReadRelative drains the
 * waiting messages, publishes the sum as dx and dy and starts a new one. The remaining functions
 * place, confine, show or hide the cursor.
 */
#include "core/input/mouse.h"

#include "core/settings/program.h"
#include "platform/window.h"

#include <algorithm>
#include <vector>

MouseState mouse_State;

namespace {

using platform::MessageType;

struct MouseTracking {
    std::vector<MouseHandler> handlers; // A slot may be empty.
    platform::Point motion;             // Since the last relative read.
    int wheel = 0;                      // Turning that has not yet made a notch.
    int displayCount = 0;               // The cursor shows while this is not negative.
} mouse;

MouseEvent eventOf(MessageType type)
{
    switch (type) {
    case MessageType::MouseMove: return MouseEvent::Move;
    case MessageType::LeftDown: return MouseEvent::LeftDown;
    case MessageType::LeftUp: return MouseEvent::LeftUp;
    case MessageType::RightDown: return MouseEvent::RightDown;
    case MessageType::RightUp: return MouseEvent::RightUp;
    case MessageType::MiddleDown: return MouseEvent::MiddleDown;
    case MessageType::MiddleUp: return MouseEvent::MiddleUp;
    // A type without a case is passed on under its own number.
    default: return MouseEvent(type);
    }
}

void turnWheel(MouseHandler handler, int amount)
{
    // Turning adds up over messages, and what is short of a notch waits for the next one. One and
    // a half notches forward give one event and keep a half, which half a notch back then cancels.
    for (mouse.wheel += amount; mouse.wheel >= platform::kWheelNotch; mouse.wheel -= platform::kWheelNotch)
        handler(MouseEvent::WheelForward, mouse_State.buttons);
    for (; mouse.wheel <= -platform::kWheelNotch; mouse.wheel += platform::kWheelNotch)
        handler(MouseEvent::WheelBack, mouse_State.buttons);
}

void placeCursor(int x, int y)
{
    platform::moveCursor({x, y});
    // The state follows at once, without waiting for a message about the move.
    mouse_State.x = x;
    mouse_State.y = y;
}

void setDisplayCount(int count)
{
    mouse.displayCount = count;
    platform::showCursor(count >= 0);
}

} // namespace

void mouse_Init()
{
    // The handlers and the cursor's display count are left as they are.
    mouse_State = {};
    mouse.motion = {};
    mouse.wheel = 0;
}

void mouse_FreeHandlers()
{
    mouse.handlers.clear();
}

void mouse_SetHandler(MouseHandler handler)
{
    mouse.handlers.assign(handler ? 1 : 0, handler);
}

void mouse_AddHandler(MouseHandler handler, int* slot)
{
    if (!handler) {
        // The slot is emptied but not erased, since erasing it would shift the slot numbers that
        // other callers hold.
        if (slot && *slot >= 0 && *slot < std::ssize(mouse.handlers))
            mouse.handlers[*slot] = nullptr;
        return;
    }
    // An empty slot is used again before the list grows: with A, empty, B the new handler gets
    // slot 1.
    auto free = std::ranges::find(mouse.handlers, nullptr);
    // Growing may move the whole list, so the iterator has to be taken anew from emplace.
    if (free == mouse.handlers.end())
        free = mouse.handlers.emplace(free);
    *free = handler;
    if (slot)
        *slot = int(free - mouse.handlers.begin());
}

void mouse_Dispatch(const platform::Message& message)
{
    const bool isWheel = message.type == MessageType::MouseWheel;
    if (!isWheel) {
        mouse_State.x = message.position.x;
        mouse_State.y = message.position.y;
        mouse.motion.x += message.motion.x;
        mouse.motion.y += message.motion.y;
    }
    mouse_State.buttons = Flags<MouseButton>(message.buttons);

    // A handler may change the list.
    for (std::size_t i = 0; i < mouse.handlers.size(); ++i) {
        const MouseHandler handler = mouse.handlers[i];
        // Only the first handler hears of the wheel. Turning is added to one shared sum, so
        // passing the message on would count it twice.
        if (handler && isWheel)
            return turnWheel(handler, message.wheel);
        if (handler)
            handler(eventOf(message.type), mouse_State.buttons);
    }
}

void mouse_ReadRelative()
{
    // Waiting messages come first, so that their motion still belongs to this read.
    for (platform::Message message; platform::nextMouseMessage(message);)
        mouse_Dispatch(message);
    mouse_State.dx = mouse.motion.x;
    mouse_State.dy = mouse.motion.y;
    mouse.motion = {};
    placeCursor(kMouseAreaWidth / 2, kMouseAreaHeight / 2);
}

bool mouse_IsOwned()
{
    return sys_Block.active && !sys_Block.windowed;
}

void mouse_ClipCursor(int width, int height)
{
    platform::confineCursor(width, height);
}

void mouse_ReleaseClip()
{
    platform::releaseCursor();
}

void mouse_CenterCursor()
{
    const platform::Point size = platform::pictureSize();
    placeCursor(size.x / 2, size.y / 2);
}

void mouse_HideCursor()
{
    // Sets the count outright, so hiding twice is still undone by one mouse_ShowCursorOnce, which
    // brings -1 back to 0.
    setDisplayCount(-1);
}

void mouse_ShowCursor()
{
    setDisplayCount(0);
}

void mouse_ShowCursorOnce()
{
    setDisplayCount(mouse.displayCount + 1);
}
