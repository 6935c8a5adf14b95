#pragma once

// Artillery strikes that a player calls down on his own position, and may steer while they are on their way.

#include "net/messages/to_server.h"

struct PlayerSlot;

void server_ResetFireMissions(int count);
int server_GetFireMissionCount();
void server_UpdateFireMissions();

void server_HandleFireMission(PlayerSlot& sender, const to_server::FireMissionRequest& request);
void server_HandleArtilleryAim(PlayerSlot& sender, const to_server::ArtilleryAim& aim);
