#pragma once

// The cursor's position, the held buttons, the motion of one pump, and the handlers that hear of each mouse event.

#include "core/base/flags.h"

#include <cstdint>

namespace platform {
struct Message;
}

enum class MouseButton : std::uint32_t {
    Left = 0x1,
    Right = 0x2,
    Shift = 0x4,
    Control = 0x8,
    Middle = 0x10,
};

enum class MouseEvent : std::uint32_t {
    Move = 0x1,
    LeftDown = 0x2,
    LeftUp = 0x4,
    RightDown = 0x8,
    RightUp = 0x10,
    MiddleDown = 0x20,
    MiddleUp = 0x40,
    WheelForward = 0x100,
    WheelBack = 0x200,
};

using MouseHandler = void (*)(MouseEvent event, Flags<MouseButton> buttons);

// During a mission the cursor lives in an area of this size, whatever the video mode. The command map
// gives it the whole screen.
constexpr int kMouseAreaWidth = 640;
constexpr int kMouseAreaHeight = 480;

struct MouseState {
    int x = 0; // Screen pixels.
    int y = 0;
    Flags<MouseButton> buttons;
    int dx = 0; // What the last mouse_ReadRelative measured.
    int dy = 0;
};

extern MouseState mouse_State;

void mouse_Init();
void mouse_FreeHandlers();

// Makes this the only handler; null leaves none.
void mouse_SetHandler(MouseHandler handler);

// Adds a handler and stores its slot in *slot. With a null handler it empties the slot that *slot names.
void mouse_AddHandler(MouseHandler handler, int* slot);

void mouse_Dispatch(const platform::Message& message);

// Handles the waiting mouse messages, measures the motion since the last call and puts the cursor back at (320, 240).
void mouse_ReadRelative();

// Whether the window is active and the mouse is the game's to read.
bool mouse_IsOwned();

// Takes the mouse from the desktop for a mission, and gives it back.
void mouse_ClipCursor(int width = kMouseAreaWidth, int height = kMouseAreaHeight);
void mouse_ReleaseClip();

void mouse_CenterCursor();
void mouse_HideCursor();
void mouse_ShowCursor();

// Undoes one hiding.
void mouse_ShowCursorOnce();
