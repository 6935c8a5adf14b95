#pragma once

// The handlers of the messages about weapons: shots, reloads, and what players drop and pick up.

#include "net/messages/to_server.h"

struct PlayerSlot;

void server_HandleFire(PlayerSlot& sender, const to_server::Fire& shot);
void server_HandleReload(PlayerSlot& sender, const to_server::Reload& message);
void server_HandleWeaponSet(PlayerSlot& sender, const to_server::ReloadWeaponSet& message);
void server_HandleDetonate(PlayerSlot& sender, const to_server::DetonateCharges& message);
void server_HandleDropItem(PlayerSlot& sender, const to_server::DropItem& message);
void server_HandleDropWeapon(PlayerSlot& sender, const to_server::DropWeapon& message);
void server_HandlePickUp(PlayerSlot& sender, const to_server::PickUpWeapon& message);

// Whether the seat is in the game with a character that is alive.
bool server_IsPlaying(const PlayerSlot& seat);
