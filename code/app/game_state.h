#pragma once

// The main loop. It runs one game state at a time in fixed steps of 4 ms: a tick every step, a pump every fourth step
// and one render per pass. It also remembers the menu screens shown, for going back.

#include "world/main_loop_flags.h"

#include <cstdint>
#include <string_view>

struct GameState {
    std::string_view name;
    void (*enter)() = nullptr;
    bool (*pump)() = nullptr; // True ends the state.
    void (*tick)() = nullptr;
    void (*render)() = nullptr;
    void (*exit)() = nullptr;
    std::string_view menu;
};

extern const GameState kGameLoopState;
extern const GameState kMainMenuState;
extern const GameState kPostMenuState;
extern const GameState kPreMenuState;

// Returns when a state ends with none pending, or the window is closed.
void state_MainLoop(const GameState& first);

// The state that follows when the current one ends; null ends the main loop then.
void state_Push(const GameState* state);
const GameState* state_GetPending();
const GameState* state_GetCurrent();

// The milliseconds spent working since the last call.
std::uint32_t state_TakePumpTime();

// Scales the remembered frame time against which the next pass is smoothed.
void state_AdjustFrameTime(float factor);

void state_SwitchWithMenu(std::string_view menu);

// Both go to the screen before the named one, or one screen back when the name is empty.
void state_Back(std::string_view menu = {});
void state_PopTo(std::string_view menu = {});

constexpr int kMenuHistorySize = 50;

int state_GetHistoryTop();
void state_SetHistoryTop(int index);
std::string_view state_GetHistoryMenu(int index);
