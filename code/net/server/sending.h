#pragma once

// Everything that the server sends.

#include "core/base/bytes.h"
#include "core/base/fixed.h"
#include "core/base/flags.h"
#include "net/connection.h"

struct PlayerSlot;
struct WorldObject;

// A seat receives a message when it passes every test that is set.
enum class SeatFilter : std::uint32_t {
    OnlySeat = 0x1,
    NotSeat = 0x2,
    InGame = 0x4,
    NotHost = 0x8,
    OnlyTeam = 0x10,
    NotMuted = 0x20,
};

struct Recipients {
    Flags<SeatFilter> filter;
    const PlayerSlot* seat = nullptr;
    int team = 0;
    int senderIndex = 0;
    std::uint8_t muteMask = 0;
};

constexpr Recipients kEveryoneInGame{SeatFilter::InGame};
constexpr Recipients kClientsInGame{{SeatFilter::InGame, SeatFilter::NotHost}};

void server_SendToPlayers(const Recipients& to, ToClient type, Delivery delivery, ByteSpan payload);

template <typename Message>
void server_SendToPlayers(const Recipients& to, const Message& message, Delivery delivery = kReliable)
{
    const PayloadWriter writer(message);
    if (writer.payload())
        server_SendToPlayers(to, Message::kType, delivery, *writer.payload());
}

// Tells the clients, and deletes the object.
void server_RemoveObject(WorldObject& object);

// A flag is taken, or returned to that place.
void server_ItemEvent20(WorldObject& character, WorldObject& flag);
void server_ItemEvent21(WorldObject& character, const FixedVec3& position);
