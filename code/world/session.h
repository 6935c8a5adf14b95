#pragma once

// What kind of game is being played, and this process's role in it. The front end sets it when a game is opened.

#include <cstdint>

enum class NetworkMode : int {
    None = 0,
    OnlineService = 1,
    LocalNetwork = 2,
    Ipx = 3,
    Internet = 4,
    Modem = 5,
    SerialLink = 6,
};

enum class GameType : int {
    Deathmatch = 0,
    TeamDeathmatch = 1,
    Cooperative = 2, // Single player too.
    TeamKingOfTheHill = 3,
    KingOfTheHill = 4,
    SearchAndDestroy = 5,
    AttackAndDefend = 6,
    CaptureTheFlag = 7,
    Flagball = 8,
    Unknown = 9,
    Flagmatch = 10,
};

struct Session {
    bool multiplayer = false;
    bool hosting = false;   // This process runs the server, as it also does in single player.
    bool hostPlays = false; // This process has a player of its own: false only on a dedicated server.
    NetworkMode networkMode = NetworkMode::None;
    GameType gameType = GameType::Deathmatch;
    int updateRate = 1;     // The server serves its seats once in this many pumps.
    int characterClass = 5; // The local player's.

    bool isNetworkClient() const { return multiplayer && !hosting; }
    bool isMultiplayerHost() const { return multiplayer && hosting; }
    bool isDedicated() const { return isMultiplayerHost() && !hostPlays; }
};

extern Session net_Session;
