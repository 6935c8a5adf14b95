// The desktop's input, through SDL.

#include "platform/input_source.h"

#include "platform/sdl_window.h"

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <deque>
#include <pthread.h>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

// A key of 0 means that the scancode has no counterpart, and the event is then dropped.
struct KeyRow {
    SDL_Scancode scancode;
    std::uint8_t key;
    bool extended = false;
    char character = 0; // For the keys whose character SDL does not report as text.
};

// Two keys can share a code and differ in the extended flag alone, as the two Enter keys do; the
// two Shift keys cannot be told apart. The zeros stand here because SDL places 0 after 9, while
// the key codes place it before 1.
constexpr KeyRow kKeys[] = {
    {SDL_SCANCODE_BACKSPACE, VirtualKey::Backspace, false, 8},
    {SDL_SCANCODE_TAB, VirtualKey::Tab, false, 9},
    {SDL_SCANCODE_RETURN, VirtualKey::Enter, false, 13},
    {SDL_SCANCODE_KP_ENTER, VirtualKey::Enter, true, 13},
    {SDL_SCANCODE_ESCAPE, VirtualKey::Escape, false, 27},
    {SDL_SCANCODE_LSHIFT, VirtualKey::Shift},
    {SDL_SCANCODE_RSHIFT, VirtualKey::Shift},
    {SDL_SCANCODE_LCTRL, VirtualKey::Control},
    {SDL_SCANCODE_RCTRL, VirtualKey::Control, true},
    {SDL_SCANCODE_LALT, VirtualKey::Alt},
    {SDL_SCANCODE_RALT, VirtualKey::Alt, true},
    {SDL_SCANCODE_PAUSE, VirtualKey::Pause},
    {SDL_SCANCODE_CAPSLOCK, VirtualKey::CapsLock},
    {SDL_SCANCODE_SPACE, VirtualKey::Space},
    {SDL_SCANCODE_PAGEUP, VirtualKey::PageUp, true},
    {SDL_SCANCODE_PAGEDOWN, VirtualKey::PageDown, true},
    {SDL_SCANCODE_END, VirtualKey::End, true},
    {SDL_SCANCODE_HOME, VirtualKey::Home, true},
    {SDL_SCANCODE_LEFT, VirtualKey::Left, true},
    {SDL_SCANCODE_UP, VirtualKey::Up, true},
    {SDL_SCANCODE_RIGHT, VirtualKey::Right, true},
    {SDL_SCANCODE_DOWN, VirtualKey::Down, true},
    {SDL_SCANCODE_PRINTSCREEN, VirtualKey::PrintScreen, true},
    {SDL_SCANCODE_INSERT, VirtualKey::Insert, true},
    {SDL_SCANCODE_DELETE, VirtualKey::Delete, true},
    {SDL_SCANCODE_LGUI, VirtualKey::LeftSystem, true},
    {SDL_SCANCODE_RGUI, VirtualKey::RightSystem, true},
    {SDL_SCANCODE_APPLICATION, VirtualKey::Menu, true},
    {SDL_SCANCODE_0, '0'},
    {SDL_SCANCODE_KP_0, VirtualKey::Numpad0},
    {SDL_SCANCODE_KP_MULTIPLY, VirtualKey::Multiply},
    {SDL_SCANCODE_KP_PLUS, VirtualKey::Add},
    {SDL_SCANCODE_KP_MINUS, VirtualKey::Subtract},
    {SDL_SCANCODE_KP_PERIOD, VirtualKey::Decimal},
    {SDL_SCANCODE_KP_DIVIDE, VirtualKey::Divide, true},
    {SDL_SCANCODE_NUMLOCKCLEAR, VirtualKey::NumLock, true},
    {SDL_SCANCODE_SCROLLLOCK, VirtualKey::ScrollLock},
    {SDL_SCANCODE_SEMICOLON, VirtualKey::Semicolon},
    {SDL_SCANCODE_EQUALS, VirtualKey::Equals},
    {SDL_SCANCODE_COMMA, VirtualKey::Comma},
    {SDL_SCANCODE_MINUS, VirtualKey::Minus},
    {SDL_SCANCODE_PERIOD, VirtualKey::Period},
    {SDL_SCANCODE_SLASH, VirtualKey::Slash},
    {SDL_SCANCODE_GRAVE, VirtualKey::Grave},
    {SDL_SCANCODE_LEFTBRACKET, VirtualKey::LeftBracket},
    {SDL_SCANCODE_BACKSLASH, VirtualKey::Backslash},
    {SDL_SCANCODE_RIGHTBRACKET, VirtualKey::RightBracket},
    {SDL_SCANCODE_APOSTROPHE, VirtualKey::Apostrophe},
};

// A run in which scancodes and key codes rise together, both ends included. F5 is four past the
// first scancode, so it becomes VirtualKey::F1 + 4.
struct KeyRange {
    SDL_Scancode first;
    SDL_Scancode last;
    std::uint8_t firstKey;
};

constexpr KeyRange kKeyRanges[] = {
    {SDL_SCANCODE_A, SDL_SCANCODE_Z, 'A'},
    {SDL_SCANCODE_1, SDL_SCANCODE_9, '1'},
    {SDL_SCANCODE_F1, SDL_SCANCODE_F12, VirtualKey::F1},
    {SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_9, VirtualKey::Numpad1},
};

// One SDL event can make several messages.
std::deque<Message> translated;

// Latin letters follow the keyboard's layout; every other key goes by its place.
KeyRow identifyKey(const SDL_Keysym& symbol)
{
    // On a French layout the key in the place of Q gives SDLK_a and so becomes 'A'. This test has
    // to come before the ranges, whose A to Z row goes by place and would answer 'Q'. That row
    // serves keys whose symbol is not a Latin letter.
    if (symbol.sym >= SDLK_a && symbol.sym <= SDLK_z)
        return {symbol.scancode, std::uint8_t('A' + symbol.sym - SDLK_a)};
    for (const KeyRange& range : kKeyRanges)
        if (symbol.scancode >= range.first && symbol.scancode <= range.last)
            return {symbol.scancode, std::uint8_t(range.firstKey + symbol.scancode - range.first)};
    const auto row = std::ranges::find(kKeys, symbol.scancode, &KeyRow::scancode);
    return row != std::end(kKeys) ? *row : KeyRow{symbol.scancode, 0};
}

void addCharacter(int character)
{
    translated.push_back({.type = MessageType::Character, .character = std::uint8_t(character)});
}

void translateKey(const SDL_KeyboardEvent& event)
{
    const KeyRow row = identifyKey(event.keysym);
    if (row.key == 0)
        return;
    const bool down = event.state == SDL_PRESSED;
    translated.push_back({.type = down ? MessageType::KeyDown : MessageType::KeyUp,
                          .key = row.key,
                          .extended = row.extended,
                          .repeat = event.repeat != 0});
    // The character follows its KeyDown, and does so again for each repeat. Other characters
    // arrive separately as SDL_TEXTINPUT.
    if (down && row.character)
        addCharacter(row.character);
}

// UTF-8 to Latin-1; the game's fonts have nothing beyond it.
void translateText(const char* utf8)
{
    // Only the lead bytes 0xC2 and 0xC3 encode 0x80 to 0xFF: C3 A9 gives 0xC0 | 0x29 = 0xE9. The
    // second byte, from 0x80 to 0xBF, matches neither branch on the next turn and is passed over,
    // as are all bytes of characters beyond Latin-1.
    for (auto* byte = reinterpret_cast<const unsigned char*>(utf8); *byte; ++byte) {
        if (*byte < 0x80)
            addCharacter(*byte);
        else if (*byte == 0xC2 || *byte == 0xC3)
            addCharacter((byte[0] & 0x3) << 6 | (byte[1] & 0x3F));
    }
}

void translateMotion(const SDL_MouseMotionEvent& event)
{
    Point size;
    SDL_GetWindowSize(nativeWindow(), &size.x, &size.y);
    const Point picture = pictureSize();
    const Area area = fitPicture(picture, size);
    // An empty area would make the divisions below divide by zero, so the movement is dropped.
    if (area.width <= 0 || area.height <= 0)
        return;
    // From window to picture coordinates: with the area at x = 240 and 1440 wide, and a picture
    // 640 wide, x = 960 becomes 720 * 640 / 1440 = 320. A pointer outside the area is held at the
    // picture's nearest edge. The motion stays as SDL gives it, unscaled.
    const Point position = {std::clamp((event.x - area.x) * picture.x / area.width, 0, picture.x - 1),
                            std::clamp((event.y - area.y) * picture.y / area.height, 0, picture.y - 1)};
    translated.push_back({.type = MessageType::MouseMove, .position = position, .motion = {event.xrel, event.yrel}});
}

void translateButton(const SDL_MouseButtonEvent& event)
{
    const bool down = event.state == SDL_PRESSED;
    switch (event.button) {
    case SDL_BUTTON_LEFT: translated.push_back({down ? MessageType::LeftDown : MessageType::LeftUp}); break;
    case SDL_BUTTON_RIGHT: translated.push_back({down ? MessageType::RightDown : MessageType::RightUp}); break;
    case SDL_BUTTON_MIDDLE: translated.push_back({down ? MessageType::MiddleDown : MessageType::MiddleUp}); break;
    }
}

void translateWindowEvent(const SDL_WindowEvent& event)
{
    // Window messages are taken from the game's own window alone.
    if (event.windowID != SDL_GetWindowID(nativeWindow()))
        return;
    if (event.event == SDL_WINDOWEVENT_CLOSE)
        translated.push_back({MessageType::Close});
    else if (event.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        translated.push_back({MessageType::SetFocus});
    // A loss that is already over, as after a box or a change of size, must not minimise the game.
    else if (event.event == SDL_WINDOWEVENT_FOCUS_LOST && SDL_GetKeyboardFocus() != nativeWindow())
        translated.push_back({MessageType::KillFocus});
}

void translate(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: translateKey(event.key); break;
    case SDL_TEXTINPUT: translateText(event.text.text); break;
    case SDL_MOUSEMOTION: translateMotion(event.motion); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: translateButton(event.button); break;
    case SDL_MOUSEWHEEL:
        translated.push_back({.type = MessageType::MouseWheel, .wheel = event.wheel.y * kWheelNotch});
        break;
    case SDL_WINDOWEVENT: translateWindowEvent(event.window); break;
    // SDL by default also sends SDL_QUIT when the last window is closed, so one closing can
    // produce two Close messages.
    case SDL_QUIT: translated.push_back({MessageType::Close}); break;
    }
}

bool hasDisplay()
{
    // A variable that is set but empty counts as unset.
    const auto isSet = [](const char* name) { return SDL_getenv(name) && *SDL_getenv(name); };
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

std::string boxText(std::string_view latin1)
{
    std::string utf8;
    for (unsigned char c : latin1) {
        // Latin-1 to UTF-8 in two bytes: 0xE9 becomes 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
        // Carriage returns are dropped, which leaves a plain line feed of each CR LF pair, and
        // tabs become spaces.
        if (c >= 0x80)
            utf8 += {char(0xC0 | c >> 6), char(0x80 | (c & 0x3F))};
        else if (c != '\r')
            utf8 += c == '\t' ? ' ' : char(c);
    }
    return utf8;
}

// On X the box is drawn by a process of its own, forked for it. Were the game ended while the box is up, that process
// would stay on, box and all; it is made to end with the game.
std::atomic<bool> boxUp = false;
pid_t boxOwner = 0;

// Runs in the child after a fork. Forks made while no box is up are left alone.
void endWithOwner()
{
    if (!boxUp)
        return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The game may have ended between the fork and the prctl() above, and then no signal would
    // come. A changed parent shows this. _exit() leaves without running the exit handlers copied
    // from the game.
    if (getppid() != boxOwner)
        _exit(1);
}

class BoxScope {
public:
    BoxScope()
    {
        // A fork handler cannot be removed again, so it is registered once, with the first box.
        static const bool registered = pthread_atfork(nullptr, nullptr, endWithOwner) == 0;
        (void)registered;
        // The owner is stored before the flag is raised, so a child that sees the flag also has
        // the right owner to compare with.
        boxOwner = getpid();
        boxUp = true;
    }
    ~BoxScope() { boxUp = false; }
    BoxScope(const BoxScope&) = delete;
    BoxScope& operator=(const BoxScope&) = delete;
};

} // namespace

bool readInput(Message& message)
{
    // Queued messages go out before SDL is asked for more. Many events translate to nothing, so
    // polling goes on until one yields a message or SDL has none left. Without a window SDL is not
    // polled, but messages already queued are still delivered.
    for (SDL_Event event; translated.empty() && nativeWindow() && SDL_PollEvent(&event);)
        translate(event);
    if (translated.empty())
        return false;
    message = translated.front();
    translated.pop_front();
    return true;
}

int askUser(const Box& box)
{
    const std::string caption = boxText(box.caption);
    const std::string text = boxText(box.text);
    std::vector<std::string> labels;
    for (std::string_view label : box.buttons)
        labels.push_back(boxText(label));

    // The button data point into the labels, so all labels are in place first; a vector that grew
    // afterwards could move its strings and leave the pointers dangling.
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (int i = 0; i < std::ssize(labels); ++i) {
        const Uint32 keys = (i == box.defaultButton ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0) |
                            (i == box.cancelButton ? SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT : 0);
        // The index serves as the button's id, so SDL hands back the very number that the caller
        // expects.
        buttons.push_back({keys, i, labels[i].c_str()});
    }
    const Uint32 icon = box.icon == BoxIcon::Stop      ? SDL_MESSAGEBOX_ERROR
                        : box.icon == BoxIcon::Warning ? SDL_MESSAGEBOX_WARNING
                                                       : SDL_MESSAGEBOX_INFORMATION;
    const SDL_MessageBoxData data = {icon | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                     nativeWindow(),
                                     caption.c_str(),
                                     text.c_str(),
                                     int(buttons.size()),
                                     buttons.data(),
                                     nullptr};

    int pressed = -1;
    // Must be alive during SDL_ShowMessageBox(), since the fork handler acts only while the flag
    // is up.
    const BoxScope scope;
    // With no display, or when SDL cannot show the box, nobody can answer: the text goes to stderr
    // and the caller gets the answer meant for that case.
    if (!hasDisplay() || SDL_ShowMessageBox(&data, &pressed) != 0) {
        std::fprintf(stderr, "%s%s%s\n", caption.c_str(), caption.empty() ? "" : ":\n", text.c_str());
        return box.unattendedButton;
    }
    if (nativeWindow())
        SDL_RaiseWindow(nativeWindow());
    // SDL leaves a negative id when the box is closed without a button, which counts as
    // cancelling.
    return pressed >= 0 ? pressed : box.cancelButton;
}

} // namespace platform
