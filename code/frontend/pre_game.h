#pragma once

// The "PreMenu" state, which opens a multiplayer session, and the screen that shows its progress. The menus are down
// while the state runs, so the two take turns and leave word for each other here.

#include "frontend/mnulib/primitives.h"

enum class PreGameCommand { None = 0, CloseAndReturn = 1, EnterGame = 4, EnterPreMenu = 7, Return = 8 };
enum class PreGameError { None = 0, PasswordMissing = 1, JoinFailed = 2, HostingFailedOrAbandoned = 3 };
enum class PreGameStage { Start = 0, Host = 1, Join = 2, AwaitAnswer = 4, Connected = 5 };

// What a host publishes about its session.
enum class SessionFlag : std::uint32_t {
    TeamChoice = 0x4,
    GamePassword = 0x8,
    RedPassword = 0x10,
    BluePassword = 0x20,
    YellowPassword = 0x40,
    VioletPassword = 0x80,
    LocalNetwork = 0x100,
    Internet = 0x200,
    OnlineService = 0x400,
};

struct PreGameStatus {
    bool screenSetUp = false; // For this attempt
    PreGameCommand command = PreGameCommand::None;
    PreGameError error = PreGameError::None;
    PreGameStage stage = PreGameStage::Start;

    int joinIndex = 0; // Among the sessions found
    Flags<SessionFlag> sessionFlags;
    bool needTeamPreference = false;
    bool needGamePassword = false;
    bool needTeamPassword = false;

    FixedText<128> label;
    FixedText<128> status;
};

extern PreGameStatus pregame_Status;

// Shows a text of the section "MP Errors"; the state's next pump then returns to the menus.
void pregame_Fail(PreGameError error, std::string_view key);

// Serves the window for a wait inside a pump. True when the player has pressed Escape or closed the window.
bool pregame_PumpCancelled();

void premenu_Enter();
bool premenu_Pump();

void initPreGame(const MenuScreenItem& item);
void pumpPreGame();
bool preAccept(MenuButton& button, int parameter);
