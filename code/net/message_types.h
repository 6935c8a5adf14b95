#pragma once

// The messages between the host and its clients.

#include <cstdint>

// From a client to the host.
enum class ClientMessage : std::uint8_t {
    ObjectState = 10,
    RequestObject = 13,
    PartState = 26,
    Attach = 38,
    Detach = 39,
};

// From the host to its clients.
enum class ServerMessage : std::uint8_t {
    PartState = 52,
    Attached = 71,
    Detached = 72,
};

// A numbered message is handled once, however often it arrives.
enum class Delivery { Unnumbered = 0, Numbered = 1 };

constexpr int kRepeatUntilAcknowledged = -1;
