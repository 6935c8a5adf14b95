#pragma once

// Asks the online service's gate where a hosted game is to be listed. The gate's host and the key that scrambles the
// exchange are settings; without a host the query fails at once.

#include "core/base/fixed_text.h"
#include "platform/socket.h"

struct GateState {
    bool developerHost = false;
    std::uint16_t port = 7597;
    std::uint32_t retryMilliseconds = 2000;
    std::uint32_t timeoutMilliseconds = 20000;

    // The answer: where to post, and how the record of an open game and of one with a password begins.
    platform::NetAddress postServer;
    FixedText<32> openHead;
    FixedText<32> privateHead;
};
extern GateState gate_State;

// Waits for the answer, at most until the time-out.
bool qjgate_QueryPostServer();
