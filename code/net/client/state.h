#pragma once

// What the parts of the client share. client_Reset clears it. Times are tick counts.

#include "net/connection.h"
#include "net/messages/session_messages.h"
#include "net/messages/to_server.h"

// The last status message's account of the local player.
struct LocalStatus {
    int health = 0;
    int condition = 0;
    int respawnWait = 0;
    int deadValue = 0;
    int startCountdown = 0;
    int underwaterPumps = 0;
};

struct ClockCheck {
    std::uint32_t tick = 0;
    std::int64_t second = 0;
};

// The answer that a weapon drop waits for.
struct PendingDrop {
    int category = 0;
    std::uint32_t token = 0;
};

// A word's length, and then its characters under a mask.
struct CommandWordRow {
    int command = 0;
    std::array<std::uint8_t, 9> maskedWord{};

    std::size_t length() const { return maskedWord[0]; }
};

struct ClientState {
    NetConnection connection;
    int framesSinceSend = 0;
    int framesSincePacket = 0;
    int bytesReceived = 0;
    std::uint32_t lastSendTime = 0;
    std::uint32_t lastReceiveTime = 0;
    std::uint32_t lastProbeTime = 0;

    to_server::JoinRequest joinRequest;
    std::uint32_t joinSendTime = 0;
    JoinResult joinAnswer = JoinResult::Pending;
    int ownSeat = 0;
    int rosterSize = 0;

    FixedText<32> gameTitle;
    bool missionInfoComplete = false;
    bool missionRefused = false;
    std::uint32_t transferBegunTick = 0; // These two are the server's. What died between them has to be asked for.
    std::uint32_t transferEndedTick = 0;

    bool awaitingSpawn = false;
    FixedVec3 spawnPoint;
    LocalStatus status;
    std::optional<ClockCheck> clockCheck;
    PendingDrop pendingDrop;
    std::array<Flags<to_server::MuteFlag>, kMaxSeats> mutes{};
    std::array<CommandWordRow, 16> commandWords{};

    // The server may say these, though the client has no use for them.
    int fireMissionsLeft = 0;
    int startTime = 0; // Sixteenths of a second.
    Bytes keptRecords;
};

extern ClientState client_State;
