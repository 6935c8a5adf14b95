#pragma once

// Plays the whole game, from its entry point, on the sample data. The game runs only while the test waits, and stops
// between two passes of its main loop, so a test reads from top to bottom and may look at any state in between:
//
//     Scenario game;
//     ASSERT_TRUE(game.startMission("C04M01.bms"));
//     game.hold('W', 2000);
//     const Frame frame = captureFrame("after_walking");
//     EXPECT_EQ(game.quit(), 0);
//
// Times are the game's milliseconds. Drawing is what costs real time; a longer frame time means fewer frames.

#include "core/input/mouse.h"
#include "platform/virtual_keys.h"
#include "tests/support/frame.h"
#include "tests/support/scripted.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Fills the current folder as a first run finds it. Call it yourself only to change a file before the game starts.
void installSampleData();

// Overrides one line of "zql.cfg" before the game starts.
void presetSetting(std::string_view key, std::string_view value);

class Scenario {
public:
    // Starts the game and lets it show its first frames.
    explicit Scenario(std::vector<std::string> switches = {});

    // Quits, if the test has not, and fails the test if OpenGL has reported any error.
    ~Scenario();

    // 16 ms to begin with, which is one pump for each frame. Up to 500.
    void setFrameTime(int milliseconds);

    void wait(int milliseconds);

    // Asks after every frame. False when the time runs out or the game ends first.
    [[nodiscard]] bool waitUntil(const std::function<bool()>& condition, int limitMilliseconds = 10'000);

    // These only queue their input; it arrives with the next wait. Keys are virtual keys: 'W', VirtualKey::Escape.
    void keyDown(int key);
    void keyUp(int key);
    void buttonDown(MouseButton button = MouseButton::Left);
    void buttonUp(MouseButton button = MouseButton::Left);

    // These also let the game run long enough to react.
    void press(int key);
    void hold(int key, int milliseconds);
    void type(std::string_view text); // '\r' is Enter.
    void moveMouseTo(int x, int y);   // Screen pixels.
    void moveMouseBy(int dx, int dy);
    void click(MouseButton button = MouseButton::Left);
    void clickAt(int x, int y, MouseButton button = MouseButton::Left);
    void turnWheel(int notches);
    void setFocus(bool focused);

    // Leaves the menus for a single-player mission as the campaign screen does, and waits until it is being played.
    enum class Opening { CutShort, Played };
    [[nodiscard]] bool startMission(std::string_view missionFile, Opening opening = Opening::CutShort);

    // "MainMenu", "Game Loop" and so on; empty outside the main loop.
    std::string_view stateName() const;

    bool running() const;

    // Closes the window, lets the game end and returns its exit code.
    int quit();

private:
    struct Game;

    void settle();

    std::unique_ptr<Game> game;
};
