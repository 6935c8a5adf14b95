/*
 * Runs the game's entry point in a coroutine and passes control between it and the test. The
 * scripted platform calls back whenever the game begins a pass or sleeps, and that callback yields
 * to the test; waitUntil resumes the game until its condition holds, the game ends or the scripted
 * time is up. Input is queued as messages, which the game reads once it is resumed, so the methods
 * that end in settle give it the frames to react.
 */
#include "tests/support/scenario.h"

#include "app/game_state.h"
#include "app/shell.h"
#include "core/base/format.h"
#include "core/base/strings.h"
#include "frontend/front_end.h"
#include "mission/cinematic/cinematic.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/gpu/device.h"
#include "tests/support/coroutine.h"
#include "tests/support/folders.h"
#include "world/game_settings.h"
#include "world/play_state.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using platform::MessageType;

namespace {

// A text in which each key stands over the character it types, and the same with Shift held.
constexpr std::string_view kTypingKeys = "0123456789\xBA\xBB\xBC\xBD\xBE\xBF\xC0\xDB\xDC\xDD\xDE \r\b\t\x1B";
// Both character tables must keep the length and order of kTypingKeys, since one index serves all
// three: index 11 is key 0xBB, which types '=' or, with Shift, '+'.
constexpr std::string_view kPlainCharacters = "0123456789;=,-./`[\\]' \r\b\t\x1B";
constexpr std::string_view kShiftedCharacters = ")!@#$%^&*(:+<_>?~{|}\" \r\b\t\x1B";

struct Keystroke {
    int key;
    bool shifted;
};

// Letter keys have the codes of capital letters, so 'W' gives 'w' without Shift. A key that types
// nothing, such as Shift itself, gives zero, and keyDown then queues no character message.
char characterOf(std::uint8_t key, bool shifted)
{
    if (key >= 'A' && key <= 'Z')
        return shifted ? char(key) : str_LowerChar(char(key));
    const std::size_t index = kTypingKeys.find(char(key));
    return index == kTypingKeys.npos ? '\0' : (shifted ? kShiftedCharacters : kPlainCharacters)[index];
}

// Tries every key without Shift first, so a space, which is in both tables, needs none, while '%'
// is found as key '5' with Shift. An unknown character fails the test but still returns a key, so
// typing goes on.
Keystroke keystrokeFor(char character)
{
    for (bool shifted : {false, true})
        for (int key = 1; key < VirtualKey::kCount; ++key)
            if (characterOf(key, shifted) == character)
                return {key, shifted};
    ADD_FAILURE() << "no key types " << character;
    return {VirtualKey::Space, false};
}

MessageType messageFor(MouseButton button, bool down)
{
    switch (button) {
    case MouseButton::Right: return down ? MessageType::RightDown : MessageType::RightUp;
    case MouseButton::Middle: return down ? MessageType::MiddleDown : MessageType::MiddleUp;
    default: return down ? MessageType::LeftDown : MessageType::LeftUp;
    }
}

} // namespace

void installSampleData()
{
    if (fs::exists("earlyerr.txt"))
        return;
    // Files already in the folder are kept, so what a test has changed beforehand survives the
    // copy that the constructor makes.
    fs::copy(sampleDataFolder(), ".", fs::copy_options::recursive | fs::copy_options::skip_existing);
}

void presetSetting(std::string_view key, std::string_view value)
{
    installSampleData();
    // The override works by coming last; an earlier line for the same key stays in the file.
    platform::appendToFile("zql.cfg", str_Format("%s = %s\n", key, value));
}

// The coroutine holds a pointer to this object, so it must stay at one address, which the
// Scenario's unique_ptr gives it.
struct Scenario::Game {
    void run()
    {
        // The arguments after the program's name point into switches, which must not change while
        // the game runs.
        std::vector<const char*> arguments = {"korvane"};
        for (const std::string& word : switches)
            arguments.push_back(word.c_str());
        exitCode = WinMain(arguments);
    }

    std::vector<std::string> switches;
    Coroutine program{[this] { run(); }};
    // Stays at -1 until WinMain has returned.
    int exitCode = -1;
    int frameTime = 16;
    bool shiftHeld = false;
};

Scenario::Scenario(std::vector<std::string> switches) : game(new Game{std::move(switches)})
{
    installSampleData();
    // The pace and the callback must be in place before waitUntil resumes the game, which without
    // the callback would not hand control back at its next pass.
    scripted::setPassTime(game->frameTime);
    scripted::onWaiting([this] { game->program.yield(); });
    if (waitUntil([] { return state_GetCurrent() != nullptr; }))
        settle();
}

Scenario::~Scenario()
{
    // Errors are counted before quitting and again after it, so that those of the shutdown fail
    // the test too.
    const int errorsInPlay = gpu::takeErrorCount();
    quit();
    // The callback holds a pointer to this Scenario and must not outlive it.
    scripted::onWaiting(nullptr);
    EXPECT_EQ(errorsInPlay + gpu::takeErrorCount(), 0) << "OpenGL errors";
}

void Scenario::setFrameTime(int milliseconds)
{
    game->frameTime = milliseconds;
    scripted::setPassTime(milliseconds);

    // The loop would otherwise take dozens of frames to believe the new pace.
    state_AdjustFrameTime(0);
}

void Scenario::wait(int milliseconds)
{
    (void)waitUntil([] { return false; }, milliseconds);
}

// The condition is asked before the first resume, so one that already holds costs no frame. The
// limit can be overshot by part of a pass: 20 ms with passes of 16 resumes twice and ends at 32.
bool Scenario::waitUntil(const std::function<bool()>& condition, int limitMilliseconds)
{
    const std::uint32_t start = platform::tickCount();
    while (!condition()) {
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // is 32 ms.
        if (!running() || int(platform::tickCount() - start) >= limitMilliseconds)
            return false;
        game->program.resume();
    }
    return true;
}

// Input can take a frame to be read, one to act and one to show.
void Scenario::settle()
{
    // Three frames, and at least 48 ms: a frame time of 5 still waits 48, one of 100 waits 300.
    wait(3 * std::max(game->frameTime, 16));
}

void Scenario::keyDown(int key)
{
    // Shift is noted before the character is looked up, so keys pressed from now until its release
    // type their shifted characters.
    game->shiftHeld |= key == VirtualKey::Shift;
    scripted::queueInput({.type = MessageType::KeyDown, .key = std::uint8_t(key)});
    if (const char character = characterOf(key, game->shiftHeld))
        scripted::queueInput({.type = MessageType::Character, .character = std::uint8_t(character)});
}

void Scenario::keyUp(int key)
{
    game->shiftHeld &= key != VirtualKey::Shift;
    scripted::queueInput({.type = MessageType::KeyUp, .key = std::uint8_t(key)});
}

void Scenario::buttonDown(MouseButton button)
{
    scripted::queueInput({messageFor(button, true)});
}

void Scenario::buttonUp(MouseButton button)
{
    scripted::queueInput({messageFor(button, false)});
}

void Scenario::press(int key)
{
    // Two passes at the initial pace.
    hold(key, 32);
}

void Scenario::hold(int key, int milliseconds)
{
    keyDown(key);
    wait(milliseconds);
    keyUp(key);
    settle();
}

// The menus take one key in each pump.
void Scenario::type(std::string_view text)
{
    for (char character : text) {
        const auto [key, shifted] = keystrokeFor(character);
        if (shifted)
            keyDown(VirtualKey::Shift);
        // Down and up are queued together, and the wait below gives the game time to take them
        // before the next character.
        keyDown(key);
        keyUp(key);
        if (shifted)
            keyUp(VirtualKey::Shift);
        wait(16);
    }
    settle();
}

void Scenario::moveMouseTo(int x, int y)
{
    // Works from the position the game last recorded, so mouse moves still in the queue would make
    // the distance wrong; moveMouseBy settles for that reason.
    moveMouseBy(x - mouse_State.x, y - mouse_State.y);
}

void Scenario::moveMouseBy(int dx, int dy)
{
    scripted::queueInput(
        {.type = MessageType::MouseMove, .position = {mouse_State.x + dx, mouse_State.y + dy}, .motion = {dx, dy}});
    settle();
}

void Scenario::click(MouseButton button)
{
    buttonDown(button);
    // Lets the game see the button held for some frames before it is released.
    settle();
    buttonUp(button);
    settle();
}

void Scenario::clickAt(int x, int y, MouseButton button)
{
    moveMouseTo(x, y);
    click(button);
}

void Scenario::turnWheel(int notches)
{
    scripted::queueInput({.type = MessageType::MouseWheel, .wheel = notches * platform::kWheelNotch});
    settle();
}

void Scenario::setFocus(bool focused)
{
    scripted::queueInput({focused ? MessageType::SetFocus : MessageType::KillFocus});
    settle();
}

bool Scenario::startMission(std::string_view missionFile, Opening opening)
{
    // The front end's steps below start from the main menu, so any other state is refused at once.
    if (state_GetCurrent() != &kMainMenuState)
        return false;
    game_Settings.missionFile = missionFile;
    frontend_ChooseSinglePlayer();
    frontend_PrepareGame();
    frontend_LeaveForGame();

    const std::uint32_t framesBefore = gameloop_State.renderFrame;
    // Two frames must have been rendered since the call: from 120, this holds at 122.
    const auto playing = [&] { return gameloop_State.renderFrame - framesBefore >= 2; };
    const auto backInMenus = [] { return state_GetCurrent() == &kMainMenuState && !state_GetPending(); };
    // Asked after every frame, so the opening is shut down as soon as the game loop is the current
    // state, and again if it is still waiting for frames.
    const auto settled = [&] {
        if (opening == Opening::CutShort && state_GetCurrent() == &kGameLoopState)
            cine_Shutdown();
        return playing() || backInMenus();
    };
    // The wait also ends when the game falls back to the main menu, so playing is asked once more
    // to tell success from a mission that did not start.
    return waitUntil(settled) && playing();
}

std::string_view Scenario::stateName() const
{
    return state_GetCurrent() ? state_GetCurrent()->name : "";
}

bool Scenario::running() const
{
    return !game->program.finished();
}

// Can be called again after the game has ended, when it only returns the exit code; the destructor
// counts on this.
int Scenario::quit()
{
    if (running()) {
        scripted::queueInput({MessageType::Close});
        EXPECT_TRUE(waitUntil([this] { return !running(); })) << "the game did not end";
    }
    return game->exitCode;
}
