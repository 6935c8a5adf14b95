/*
 * Keeps a table of held keys and a ring of waiting presses, both fed by the window's key events. A
 * key-down marks its key and queues an event, a following character completes that event, and
 * kbd_PopKey takes events out in order. The lock keys are not tracked here but read and set
 * through the platform.
 */
#include "core/input/keyboard.h"

#include "platform/window.h"

#include <array>

namespace {

// One slot always stays free, because equal indices mean an empty queue. So at most 127 presses
// can wait.
constexpr int kQueueSize = 128;

struct KeyboardState {
    std::array<bool, VirtualKey::kCount> down{};
    std::array<KeyEvent, kQueueSize> queue;
    int readIndex = 0;
    int writeIndex = 0;
    bool queueOff = false;
    // The slot that the next character goes to, or null when the latest press was dropped.
    KeyEvent* lastEvent = nullptr;
} keyboard;

} // namespace

void kbd_Init()
{
    keyboard = {};
}

void kbd_OnKeyDown(std::uint8_t key, Flags<KeyFlag> flags)
{
    // Marked before the queue is looked at, so a dropped press still counts as held. It also means
    // that pressing Shift itself gives an event with the Shift flag.
    keyboard.down[key] = true;

    // A press that is dropped must not lend its character to an earlier one.
    const int next = (keyboard.writeIndex + 1) % kQueueSize;
    if (keyboard.queueOff || next == keyboard.readIndex) {
        keyboard.lastEvent = nullptr;
        return;
    }
    flags.set(KeyFlag::Control, keyboard.down[VirtualKey::Control]);
    flags.set(KeyFlag::Shift, keyboard.down[VirtualKey::Shift]);
    keyboard.lastEvent = &keyboard.queue[keyboard.writeIndex];
    *keyboard.lastEvent = {.key = key, .flags = flags};
    keyboard.writeIndex = next;
}

void kbd_OnKeyUp(std::uint8_t key)
{
    keyboard.down[key] = false;
}

void kbd_OnChar(std::uint8_t character)
{
    if (keyboard.lastEvent)
        keyboard.lastEvent->character = character;
}

KeyEvent kbd_PopKey()
{
    if (keyboard.readIndex == keyboard.writeIndex)
        return {};
    // The reader gets a copy, so a character that arrives after this no longer reaches it.
    const KeyEvent event = keyboard.queue[keyboard.readIndex];
    keyboard.readIndex = (keyboard.readIndex + 1) % kQueueSize;
    return event;
}

void kbd_FlushQueue()
{
    keyboard.readIndex = 0;
    keyboard.writeIndex = 0;
}

void kbd_SetQueueOff(bool off)
{
    keyboard.queueOff = off;
}

bool kbd_IsDown(int key)
{
    return keyboard.down[std::uint8_t(key)];
}

void kbd_ClearKeysDown()
{
    // A key that is still held reads as up until its next key-down event.
    keyboard.down = {};
}

bool kbd_GetScrollLock()
{
    return platform::lockKeyState(VirtualKey::ScrollLock);
}

bool kbd_GetCapsLock()
{
    return platform::lockKeyState(VirtualKey::CapsLock);
}

bool kbd_GetNumLock()
{
    return platform::lockKeyState(VirtualKey::NumLock);
}

void kbd_SetScrollLock(bool on)
{
    kbd_SetLockKey(VirtualKey::ScrollLock, on);
}

void kbd_SetCapsLock(bool on)
{
    kbd_SetLockKey(VirtualKey::CapsLock, on);
}

void kbd_SetNumLock(bool on)
{
    kbd_SetLockKey(VirtualKey::NumLock, on);
}

void kbd_SetLockKey(std::uint8_t key, bool on)
{
    platform::setLockKeyState(key, on);
}
