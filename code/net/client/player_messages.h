#pragma once

// The messages about the players' characters, of which the host applies one to itself.

#include "net/messages/player_messages.h"

// Brings a dead character back to life, with the default weapons.
void client_HandleRespawn(const to_client::Respawn& message);
