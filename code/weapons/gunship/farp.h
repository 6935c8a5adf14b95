#pragma once

// Forward arming and refuelling points.

void farp_LoadModel();

int farp_LoadPositions();
void farp_LoadIcons();

struct Command;

// True when the open menu took the command.
bool farp_HandleInput(const Command& command);

// Whether the player's gunship stands on a pad and is being serviced.
bool farp_IsServicingPlayer();

struct WorldObject;

// False while the menu is closed.
bool farp_DrawMenu();
bool farp_IsFarpObject(const WorldObject& object);
