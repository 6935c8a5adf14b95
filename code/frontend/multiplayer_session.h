#pragma once

// Opens a multiplayer session with the settings that the screens have left, as its host or as a guest.

#include "world/session.h"

namespace pellix {
struct Session;
}

enum class HostResult { Hosted = 0, NoConnection = 1, NoSession = 2, NoPlayer = 3, NoGate = 4 };

HostResult mp_HostSession();

// Sets the host's side of the network mode up.
bool mp_OpenConnection();

// Among the sessions that the provider has found.
void mp_SetJoinSessionIndex(int index);

// True once the local player exists in the session. Otherwise pregame_Status says why.
bool mp_JoinSession();

// As its host has published it.
GameType mp_GameTypeOf(const pellix::Session& session);
