#pragma once

// Who else is in the game, by seat, as far as the server has told this client.

#include "net/messages/common.h"

#include <string>

struct WorldObject;

struct RosterEntry {
    bool inUse = false;
    int team = 0;
    int objectIndex = kNoObject;
    WorldObject* object = nullptr;
    PlayerName name;
    PlayerName tag;
};

struct TeamMember {
    WorldObject* object = nullptr; // Null while the seat has no character.
    int seat = 0;
};

struct ClientRoster {
    int size = 0; // 0 until it is created.
    std::array<RosterEntry, kMaxSeats> rows;
    std::optional<int> requestedRow; // While the rows are being fetched one after another.
    BoundedList<TeamMember, kMaxSeats> ownTeam;
};

extern ClientRoster client_Roster;

void roster_Create(int size);

// Null for a row that is not in use.
RosterEntry* roster_Get(int seat);

// An object's name, after its player's tag if there is one. The object may be null.
std::string roster_DisplayName(const WorldObject* object);
