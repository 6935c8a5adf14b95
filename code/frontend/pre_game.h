#pragma once

// The "PreMenu" state, which opens a multiplayer session, and the screen that shows its progress.

#include "frontend/mnulib/primitives.h"

enum class PreGameCommand { None = 0, CloseAndReturn = 1, EnterGame = 4, EnterPreMenu = 7, Return = 8 };

struct PreGameStatus {
    PreGameCommand command = PreGameCommand::None;
    FixedText<128> label;
    FixedText<128> status;
};

extern PreGameStatus pregame_Status;

void premenu_Enter();
bool premenu_Pump();

void initPreGame(const MenuScreenItem& item);

void pumpPreGame();

bool preAccept(MenuButton& button, int parameter);
