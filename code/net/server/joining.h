#pragma once

// Lets a player in: checks the join request, then sends the mission and the world a little at a time.

#include "net/messages/to_server.h"

struct PlayerSlot;

// The start of the description that a player hands to the provider.
//
//     char password[12], u8 appearance (bit 7: female), u8 team, 4 spare, u16 class, 8 spare
struct JoinData {
    FixedText<12> password;
    int appearance = 0;
    bool female = false;
    int requestedTeam = 0;
    int characterClass = 5;
};

// A description that is too short gives the defaults.
JoinData server_ReadJoinData(ByteSpan description);

// Players are of class 1 or 5.
constexpr int server_ValidClass(int characterClass)
{
    return characterClass == 1 ? 1 : 5;
}

void server_HandleJoin(PlayerSlot& seat, const to_server::JoinRequest& request);
void server_HandleMissionRequest(PlayerSlot& seat, const to_server::MissionInfoRequest& request);
void server_HandleObjectStateRequest(PlayerSlot& seat, const to_server::ObjectStateRequest& request);
void server_HandleReady(PlayerSlot& seat, const to_server::Ready& message);

// One step of whichever transfer the seat is in.
void server_ServeJoiningPlayer(PlayerSlot& seat);
