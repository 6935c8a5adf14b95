// The four states that the program can be in.

#include "app/game_state.h"

#include "frontend/front_end.h"
#include "frontend/post_game.h"
#include "frontend/pre_game.h"
#include "mission/frame_render.h"
#include "mission/game_loop.h"
#include "mission/mission_start.h"

// Alone among the four in having a tick handler. Handlers left out of a state keep the defaults
// GameState gives them, and those named must follow its order of declaration.
const GameState kGameLoopState = {.name = "Game Loop",
                                  .enter = gameloop_Enter,
                                  .pump = gameloop_Pump,
                                  .tick = gameloop_Tick,
                                  .render = gameloop_Render,
                                  .exit = gameloop_Exit,
                                  .menu = "no menu"};

const GameState kMainMenuState = {.name = "MainMenu",
                                  .enter = mainmenu_Enter,
                                  .pump = mainmenu_Pump,
                                  .render = mainmenu_Render,
                                  .exit = mainmenu_Exit,
                                  .menu = "startup"};

// Has neither enter nor exit, so the pump is its whole behaviour.
const GameState kPostMenuState = {.name = "Post Menu", .pump = postmenu_Pump, .menu = "no menu"};

// Names no menu, so that member keeps GameState's default and not the "no menu" of its neighbours.
const GameState kPreMenuState = {.name = "PreMenu", .enter = premenu_Enter, .pump = premenu_Pump};
