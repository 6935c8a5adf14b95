/*
 * Owns the program's single window, its message queue and the game's view of cursor, buttons and
 * lock keys. Input is pulled in by takeMessage, which updates that state through complete, stamps
 * it on each message and queues it behind whatever other threads have posted. Cursor positions are
 * in pixels of the picture, which fitPicture centres in the real window. Only the queue is locked,
 * so the rest belongs to the window's thread.
 */
#include "platform/window.h"

#include "platform/input_source.h"
#include "platform/sdl_window.h"

#include <SDL.h>
#include <algorithm>
#include <bitset>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <unistd.h>

namespace platform {

struct Window {
    SDL_Window* native = nullptr;
    Point picture;
    Point cursor;
    // The size of the allowed area, set only while the cursor is confined.
    std::optional<Point> confinement;
    // Holds Shift and Control as well as the mouse buttons.
    std::uint32_t buttons = 0;
};

namespace {

Window theWindow;
// Kept apart from theWindow so that the states outlast destroyWindow.
std::bitset<VirtualKey::kCount> lockKeys;

std::mutex queueMutex;
std::deque<Message> queue;

void setButton(std::uint32_t button, bool held)
{
    theWindow.buttons = held ? theWindow.buttons | button : theWindow.buttons & ~button;
}

void trackKey(const Message& message)
{
    const bool down = message.type == MessageType::KeyDown;
    switch (message.key) {
    case VirtualKey::Shift: setButton(kShiftHeld, down); break;
    case VirtualKey::Control: setButton(kControlHeld, down); break;
    case VirtualKey::CapsLock:
    case VirtualKey::NumLock:
    case VirtualKey::ScrollLock:
        // A held key sends repeated presses, which would flip the lock back and forth.
        if (down && !message.repeat)
            lockKeys.flip(message.key);
        break;
    }
}

void trackCursor(const Message& move)
{
    // A confined mouse reports only motion that counts, so it is added up and clamped: in an area
    // 640 wide, a cursor at 630 moved by 25 stops at 639.
    if (const auto& area = theWindow.confinement)
        theWindow.cursor = {std::clamp(theWindow.cursor.x + move.motion.x, 0, area->x - 1),
                            std::clamp(theWindow.cursor.y + move.motion.y, 0, area->y - 1)};
    else
        theWindow.cursor = move.position;
}

void complete(Message& message)
{
    switch (message.type) {
    case MessageType::KeyDown:
    case MessageType::KeyUp: trackKey(message); break;
    // Releases made while another window has the focus may never arrive, so nothing is left held.
    case MessageType::KillFocus: theWindow.buttons = 0; break;
    case MessageType::MouseMove: trackCursor(message); break;
    case MessageType::LeftDown: setButton(kLeftButton, true); break;
    case MessageType::LeftUp: setButton(kLeftButton, false); break;
    case MessageType::RightDown: setButton(kRightButton, true); break;
    case MessageType::RightUp: setButton(kRightButton, false); break;
    case MessageType::MiddleDown: setButton(kMiddleButton, true); break;
    case MessageType::MiddleUp: setButton(kMiddleButton, false); break;
    default: break;
    }
    // Stamped after the state has changed, so a press includes its own button and a release no
    // longer does. Messages other than moves get the cursor's last known position in place of
    // their own.
    message.position = theWindow.cursor;
    message.buttons = theWindow.buttons;
}

bool takeMessage(Message& message, bool mouseOnly)
{
    // All input is queued before the lock is taken, since postMessage takes the same mutex and
    // would deadlock. Each round starts from an empty message so that no field carries over.
    for (Message input; readInput(input); input = {}) {
        complete(input);
        postMessage(input);
    }

    const std::lock_guard lock(queueMutex);
    // Messages passed over in a search for mouse input stay queued in their order.
    const auto found = std::ranges::find_if(queue, [&](const Message& m) { return !mouseOnly || m.isMouse(); });
    if (found == queue.end())
        return false;
    message = *found;
    queue.erase(found);
    return true;
}

// The software renderer starts a thread for each processor unless told otherwise, and waits for all of them at the end
// of every frame, change of target and flush. When the machine has other work, one of them is often waiting for a
// processor, and the frame with it: a campaign frame took three times as long with fifteen threads as with four on a
// busy machine. A few threads keep up with the rest of the frame on a quiet one. The user's own choice stands. It is
// read when the driver is loaded, which the window's creation does.
void chooseRendererThreads()
{
    constexpr long kMostRendererThreads = 4;
    if (std::getenv("LP_NUM_THREADS"))
        return;
    // A failed query gives -1 and so one thread, 2 processors give two, and 16 give four.
    const long processors = std::clamp(sysconf(_SC_NPROCESSORS_ONLN), 1L, kMostRendererThreads);
    setenv("LP_NUM_THREADS", std::to_string(processors).c_str(), 0);
}

} // namespace

Window* createWindow(std::string_view title, int width, int height)
{
    destroyWindow();
    chooseRendererThreads();
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // SDL counts its starts, so the video system is started only when it is not running. The
    // single quit in closeWindowSystem then suffices.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return nullptr;

    const std::string name(title);
    // The 3-D device draws into the window's own buffers where it can, which then need alpha, depth and stencil; where
    // the window cannot have them, the device draws into buffers of its own and copies the picture here.
    const struct {
        Uint32 flags;
        int alphaBits, depthBits, stencilBits;
    } attempts[] = {{SDL_WINDOW_OPENGL, 8, 24, 8}, {SDL_WINDOW_OPENGL, 0, 0, 0}, {0, 0, 0, 0}};
    for (const auto& [flags, alphaBits, depthBits, stencilBits] : attempts) {
        // SDL reads these when it creates the window, so each attempt has to set them beforehand.
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, alphaBits);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, stencilBits);
        theWindow.native =
            SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (theWindow.native) {
            theWindow.picture = {width, height};
            return &theWindow;
        }
    }
    return nullptr;
}

void closeWindowSystem()
{
    destroyWindow();
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void destroyWindow()
{
    if (theWindow.native) {
        // Relative mouse mode belongs to SDL as a whole, not to this window, and would carry over
        // to the next one.
        releaseCursor();
        SDL_DestroyWindow(theWindow.native);
    }
    theWindow = {};
    const std::lock_guard lock(queueMutex);
    // Posted calls still waiting are dropped without being run.
    queue.clear();
}

SDL_Window* nativeWindow()
{
    return theWindow.native;
}

Area fitPicture(Point picture, Point window)
{
    if (picture.x <= 0 || picture.y <= 0)
        return {0, 0, window.x, window.y};
    // The tighter side sets the scale: a 640 by 480 picture in a 1920 by 1080 window gets
    // min(1920, 1440) by min(1080, 1440), so 1440 by 1080 at (240, 0).
    const int width = std::min(window.x, picture.x * window.y / picture.y);
    const int height = std::min(window.y, picture.y * window.x / picture.x);
    return {(window.x - width) / 2, (window.y - height) / 2, width, height};
}

void placeFullScreen(int pictureWidth, int pictureHeight)
{
    theWindow.picture = {pictureWidth, pictureHeight};
    SDL_Window* native = theWindow.native;
    // When the window already fills the screen, only the picture size changes. The flag tested is
    // also part of SDL_WINDOW_FULLSCREEN_DESKTOP.
    if (!native || SDL_GetWindowFlags(native) & SDL_WINDOW_FULLSCREEN)
        return;

    // Without a window manager the request for full screen goes unheard, so the window is sized by hand first.
    SDL_Rect desktop;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(native), &desktop) == 0) {
        SDL_SetWindowSize(native, desktop.w, desktop.h);
        SDL_SetWindowPosition(native, desktop.x, desktop.y);
    }
    SDL_SetWindowFullscreen(native, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void placeWindowed(int pictureWidth, int pictureHeight)
{
    theWindow.picture = {pictureWidth, pictureHeight};
    if (!theWindow.native)
        return;
    SDL_SetWindowFullscreen(theWindow.native, 0);
    // placeFullScreen may have stretched the window to the desktop, so leaving full screen is not
    // enough.
    SDL_SetWindowSize(theWindow.native, pictureWidth, pictureHeight);
}

Point pictureSize()
{
    return theWindow.picture;
}

void showWindow(bool visible)
{
    if (theWindow.native)
        (visible ? SDL_ShowWindow : SDL_HideWindow)(theWindow.native);
}

void minimizeWindow()
{
    if (theWindow.native)
        SDL_MinimizeWindow(theWindow.native);
}

void restoreWindow()
{
    if (theWindow.native)
        SDL_RestoreWindow(theWindow.native);
}

void allowScreenSaver(bool allowed)
{
    if (theWindow.native)
        (allowed ? SDL_EnableScreenSaver : SDL_DisableScreenSaver)();
}

bool nextMessage(Message& message)
{
    return takeMessage(message, false);
}

bool nextMouseMessage(Message& message)
{
    return takeMessage(message, true);
}

void postMessage(const Message& message)
{
    const std::lock_guard lock(queueMutex);
    queue.push_back(message);
}

void postCall(void (*function)(void*), void* argument)
{
    // The function runs only after the message has been taken, so the argument must stay valid
    // until then.
    postMessage({.type = MessageType::Call, .function = function, .argument = argument});
}

void showCursor(bool visible)
{
    if (theWindow.native)
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool isCursorVisible()
{
    return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

void moveCursor(Point position)
{
    theWindow.cursor = position;
    // The game's cursor has moved in any case. The real pointer stays put while confined, when
    // only motion counts, and while another window has the keyboard, whose user it would disturb.
    if (!theWindow.native || theWindow.confinement || SDL_GetKeyboardFocus() != theWindow.native)
        return;
    Point size;
    SDL_GetWindowSize(theWindow.native, &size.x, &size.y);
    const Area area = fitPicture(theWindow.picture, size);
    // Scales into the area that the picture covers: with 640 by 480 shown in 1920 by 1080, (320,
    // 240) goes to (240 + 720, 540). The lower bound of 1 avoids dividing by zero before a picture
    // size is set.
    SDL_WarpMouseInWindow(theWindow.native, area.x + position.x * area.width / std::max(theWindow.picture.x, 1),
                          area.y + position.y * area.height / std::max(theWindow.picture.y, 1));
}

void confineCursor(int width, int height)
{
    // Both sizes must be at least 1, or trackCursor would clamp to a range whose end lies before
    // its start.
    theWindow.confinement = Point{width, height};
    if (theWindow.native)
        SDL_SetRelativeMouseMode(SDL_TRUE);
}

void releaseCursor()
{
    theWindow.confinement.reset();
    if (theWindow.native)
        SDL_SetRelativeMouseMode(SDL_FALSE);
}

bool lockKeyState(std::uint8_t key)
{
    return lockKeys[key];
}

void setLockKeyState(std::uint8_t key, bool on)
{
    lockKeys[key] = on;
}

BoxAnswer messageBox(std::string_view text, std::string_view caption, BoxButtons buttons, BoxIcon icon)
{
    static constexpr std::string_view kOkCancel[] = {"OK", "Cancel"};
    static constexpr std::string_view kYesNo[] = {"Yes", "No"};
    switch (buttons) {
    case BoxButtons::OkCancel:
        // The last three numbers are the default, cancel and unattended buttons. With nobody to
        // ask, this box answers OK, while the one below answers No.
        return showBox({text, caption, kOkCancel, icon, 0, 1, 0}) == 0 ? BoxAnswer::Ok : BoxAnswer::Cancel;
    case BoxButtons::YesNo:
        return showBox({text, caption, kYesNo, icon, 0, 1, 1}) == 0 ? BoxAnswer::Yes : BoxAnswer::No;
    case BoxButtons::Ok: break;
    }
    showBox({text, caption, std::span(kOkCancel).first(1), icon});
    return BoxAnswer::Ok;
}

int showBox(const Box& box)
{
    return askUser(box);
}

} // namespace platform
