#pragma once

// The keys that are down now, and the presses waiting to be read, each with the character it typed.

#include "core/base/flags.h"
#include "platform/virtual_keys.h"

#include <cstdint>

enum class KeyFlag : std::uint16_t {
    Repeat = 0x80,
    Extended = 0x100,
    Shift = 0x200,
    Control = 0x800,
};

struct KeyEvent {
    std::uint8_t key = 0;       // A virtual key.
    std::uint8_t character = 0; // 0 when the key types nothing.
    Flags<KeyFlag> flags;

    explicit operator bool() const { return key != 0; }
};

void kbd_Init();

// The flags tell whether the key is extended or repeating; Shift and Control are added here.
void kbd_OnKeyDown(std::uint8_t key, Flags<KeyFlag> flags = {});
void kbd_OnKeyUp(std::uint8_t key);

// Completes the most recent press.
void kbd_OnChar(std::uint8_t character);

// The oldest press, or an event that tests false when there is none.
KeyEvent kbd_PopKey();
void kbd_FlushQueue();

// While the queue is off, presses only mark their key as held.
void kbd_SetQueueOff(bool off);

// Only the code's low byte counts.
bool kbd_IsDown(int key);
void kbd_ClearKeysDown();

bool kbd_GetScrollLock();
bool kbd_GetCapsLock();
bool kbd_GetNumLock();
void kbd_SetScrollLock(bool on);
void kbd_SetCapsLock(bool on);
void kbd_SetNumLock(bool on);
void kbd_SetLockKey(std::uint8_t key, bool on);
