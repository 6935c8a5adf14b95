#pragma once

// The program's one window: its messages, its cursor and the boxes shown over it.

#include "platform/virtual_keys.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

struct Window;

enum class MessageType : std::uint32_t {
    None = 0,
    Destroy = 0x2,
    SetFocus = 0x7,
    KillFocus = 0x8,
    Close = 0x10,
    Quit = 0x12,
    KeyDown = 0x100,
    KeyUp = 0x101,
    Character = 0x102,
    MouseMove = 0x200,
    LeftDown = 0x201,
    LeftUp = 0x202,
    RightDown = 0x204,
    RightUp = 0x205,
    MiddleDown = 0x207,
    MiddleUp = 0x208,
    MouseWheel = 0x20A,
    Call = 0x400,
};

// The bits of Message::buttons.
constexpr std::uint32_t kLeftButton = 0x1;
constexpr std::uint32_t kRightButton = 0x2;
constexpr std::uint32_t kShiftHeld = 0x4;
constexpr std::uint32_t kControlHeld = 0x8;
constexpr std::uint32_t kMiddleButton = 0x10;

constexpr int kWheelNotch = 120;

struct Point {
    int x = 0;
    int y = 0;
};

struct Message {
    MessageType type = MessageType::None;

    std::uint8_t key = 0;       // A virtual key.
    bool extended = false;      // The right-hand or navigation-block twin of a key.
    bool repeat = false;        // The key was already down.
    std::uint8_t character = 0; // Latin-1.

    Point position; // In pixels of the picture, however the window scales it.
    Point motion;
    std::uint32_t buttons = 0;
    int wheel = 0; // Forward is positive.

    void (*function)(void*) = nullptr;
    void* argument = nullptr;

    bool isMouse() const { return type >= MessageType::MouseMove && type <= MessageType::MouseWheel; }
};

// Shows a window centred on the desktop. Null on failure.
Window* createWindow(std::string_view title, int width, int height);
void destroyWindow();
// Also ends the window system, and with it the renderer's threads, once the 3-D device has been closed. A later
// createWindow starts it again.
void closeWindowSystem();

// Covers the desktop and shows a picture of the given size there, scaled to fit.
void placeFullScreen(int pictureWidth, int pictureHeight);
// Leaves the desktop around a window of the picture's own size.
void placeWindowed(int pictureWidth, int pictureHeight);
Point pictureSize();

void showWindow(bool visible);
void minimizeWindow();
void restoreWindow();
void allowScreenSaver(bool allowed);

// Each removes the oldest waiting message of its kind, and returns false when there is none.
bool nextMessage(Message& message);
bool nextMouseMessage(Message& message);

// These two may be called from any thread. A posted function runs on the window's thread when messages are pumped.
void postMessage(const Message& message);
void postCall(void (*function)(void*), void* argument);

void showCursor(bool visible);
bool isCursorVisible();
void moveCursor(Point position);

// While it is confined the mouse reports unbounded motion, and the cursor stays in (0, 0)-(width - 1, height - 1).
void confineCursor(int width, int height);
void releaseCursor();

// The game's own view of the three lock keys. The desktop's are never changed.
bool lockKeyState(std::uint8_t key);
void setLockKeyState(std::uint8_t key, bool on);

enum class BoxButtons { Ok, OkCancel, YesNo };
enum class BoxIcon { None, Warning, Stop };
enum class BoxAnswer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

// Boxes are modal and need no window. With no display they print to standard error and answer OK or No.
BoxAnswer messageBox(std::string_view text, std::string_view caption, BoxButtons buttons = BoxButtons::Ok,
                     BoxIcon icon = BoxIcon::None);

struct Box {
    std::string_view text;
    std::string_view caption;
    std::span<const std::string_view> buttons;
    BoxIcon icon = BoxIcon::None;
    int defaultButton = 0;    // Enter presses it.
    int cancelButton = 0;     // Escape presses it, and so does closing the box.
    int unattendedButton = 0; // The answer when nobody can be asked.
};

// The index of the button pressed.
int showBox(const Box& box);

} // namespace platform
