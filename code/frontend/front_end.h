#pragma once

// The front end: the "MainMenu" state, which runs the menus until the player starts a game or quits, and what its
// screens share.

#include "core/base/fixed_text.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

struct TextTable;

struct FrontEndState {
    bool started = false; // The menu system is up
    bool entered = false; // Entering "MainMenu" need not start it
    bool quitMenu = false;

    // The next entry into "MainMenu" shows the screen at this place of the history instead of "Startup".
    bool returnToRecorded = false;
    int recordedHistoryIndex = 0;

    int screenItemCount = 0; // What the next screen that is shown has to scroll over
    bool introAvailable = false;
    bool updaterRunning = false;
    std::string pendingWebPage; // Opened after the shutdown
    TextTable* texts = nullptr; // "game.bin"
};

extern FrontEndState frontend_State;

// What the menus' texts show. Screens write here, or through menu_SetText.
struct FrontEndTexts {
    FixedText<4> mainVolume;
    FixedText<4> effectsVolume;
    FixedText<4> musicVolume;
    FixedText<4> dialogueVolume;
    FixedText<4> rotorVolume;
    FixedText<4> scopeSensitivity;
    FixedText<128> pilotLine;
    FixedText<128> hostStatus;
    FixedText<8> playerLimit;
    FixedText<32> timeLimit;
    FixedText<8> scoreLimit;
    FixedText<128> searchStatus;
};

extern FrontEndTexts frontend_Texts;

// The menu file that the menus start from; it may load others.
constexpr std::string_view kFrontendMenuFile = "zqldemo.mnu";

void mainmenu_Enter();
bool mainmenu_Pump();
void mainmenu_Render();
void mainmenu_Exit();

// Brings the menu system up unless it is, then loads the profiles and plays the intro if that is due.
void frontend_StartMenus();

// Only brings the menu system up.
bool frontend_RestartMenus();
void frontend_StopMenus();

// Notes the present screen as the one to come back to; setting returnToRecorded does the rest.
void frontend_RecordReturnMenu();

// After frontend_StopMenus: starts the menus afresh, on the screen that the player was on.
void frontend_ReenterMenus();

// "??key??" when the table has no such text.
std::string frontend_TextOrMissing(const TextTable* table, std::string_view section, std::string_view key);

// Takes the settings of the coming game from the configuration and the current profile.
void frontend_PrepareGame();

// Makes the coming game a single-player one.
void frontend_ChooseSinglePlayer();

// Makes "Game Loop" the next state and lets "MainMenu" end.
void frontend_LeaveForGame();

// Shows the files that the game found missing, damaged or unwritable since it last told the player, in one box; `then`
// ends the text when there is one. False when there was nothing to tell.
bool frontend_TellDamagedFiles(std::string_view then = "");

// False when it does not start. While it waits, window messages are pumped, and a quit request ends the wait.
bool frontend_RunProgram(std::span<const std::string> arguments, bool wait, int* exitCode, std::string_view outputFile);
