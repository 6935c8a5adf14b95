#pragma once

// Chooses what each client hears about the other players, the shots and the moving objects. An update should stay
// within one packet, so the nearest come first and the rest take turns.

#include "net/messages/object_messages.h"

struct PlayerSlot;

struct UpdateBudget {
    int players = 0;
    int rounds = 0;
};

UpdateBudget server_ComputeBudget(int playersInGame, int roundsFired);

// The shots since the last serving pass.
void server_RecordFiredRound(const to_client::RoundFired& round);
int server_CountFiredRounds();
void server_ClearFiredRounds();

void server_UpdateClient(PlayerSlot& seat, const UpdateBudget& budget);
void server_FreeSortList();

// Sends the map symbols of a quarter of the objects, chosen by the seat's phase.
void server_SendBlips(const PlayerSlot& seat);
